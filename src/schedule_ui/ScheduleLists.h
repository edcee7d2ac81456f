#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "schedule_ui/BrowseSchedule.h"
#include "widgets/Chooser.h"

namespace agendix::schedule_ui {

// The schedule list's columns and the category range, shared by the schedule lists.
widgets::BrowseColumn<store::Schedule> scheduleColumn(const QString& title,
                                                      const store::Settings& settings);
// A range of the category key on one category, in any letter case.
void rangeOnCategory(widgets::BrowseOrder<store::Schedule>& order, const std::string* category);

// "Browse Schedule for <category>": the tasks of one category, opened from the category list.
class BrowseScheduleByCategory final : public QWidget, public widgets::ListNavigation {
    Q_OBJECT

  public:
    static constexpr const char* kSection = "BrowseSCH:KeyCategory";

    BrowseScheduleByCategory(ScheduleBrowserPorts ports, std::string category,
                             QWidget* parent = nullptr);
    ~BrowseScheduleByCategory() override;

    widgets::BrowseList& list() { return *list_; }
    widgets::PagedList<store::Schedule>& rows() { return *rows_; }
    QPushButton* button(const QString& caption) const;

    // While a task form is open the buttons move the form along the list.
    void navigate(widgets::Navigation navigation) override;
    bool canInsert() const override { return ports_.form != nullptr; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void updateButtons();
    void run(store::Request request);

    ScheduleBrowserPorts ports_;
    std::string category_;
    store::FileAccess::Use use_;
    std::unique_ptr<widgets::PagedList<store::Schedule>> rows_;
    widgets::BrowseList* list_ = nullptr;
    std::unique_ptr<TaskFormSession> forms_;
    std::vector<QPushButton*> buttons_;
};

// "Select Task": a pick list of every task by category and date; completes with the chosen task.
class SelectSchedule final : public widgets::Chooser<store::Schedule> {
  public:
    static constexpr const char* kSection = "SelectSchedule";

    SelectSchedule(store::FileAccess& access, store::Settings& settings, QWidget* parent = nullptr);

  private:
    SelectSchedule(store::FileAccess::Use use, store::Settings& settings, QWidget* parent);

    store::FileAccess::Use use_;
};

}  // namespace agendix::schedule_ui
