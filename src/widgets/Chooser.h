#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/IniFile.h"
#include "store/Table.h"
#include "widgets/BrowseList.h"
#include "widgets/PagedList.h"

class QPushButton;

namespace agendix::widgets {

// What a chooser shows: its caption, the caption of its choosing button, and the POSITION.INI
// section its place and column layout are kept under.
struct ChooserSetup {
    QString title;
    QString selectCaption = QStringLiteral("&Select");
    std::string section;
    QSize size{520, 380};
};

// The standard pick list ("Select a ..."): a page-loaded list with a choosing button and "Cl&ose".
// A double click, Ctrl+Enter or the button choose the highlighted record; closing chooses
// nothing. The window keeps its place and column layout.
class ChooserDialog : public QDialog {
    Q_OBJECT

  public:
    ChooserDialog(std::unique_ptr<PagedRows> rows, ChooserSetup setup, store::IniFile positions,
                  QWidget* parent);
    ~ChooserDialog() override;

    BrowseList& list() { return *list_; }
    QPushButton* selectButton() const { return select_; }

  protected:
    // Takes the highlighted record as it is stored now; false when it is gone meanwhile.
    virtual bool takeHighlighted() = 0;
    PagedRows& pagedRows() { return *rows_; }
    void done(int result) override;

  private:
    void chooseHighlighted();

    std::unique_ptr<PagedRows> rows_;
    ChooserSetup setup_;
    store::IniFile positions_;
    BrowseList* list_ = nullptr;
    QPushButton* select_ = nullptr;
};

template <class R>
class Chooser : public ChooserDialog {
  public:
    Chooser(store::StoredTable& table, std::vector<BrowseOrder<R>> orders,
            std::vector<BrowseColumn<R>> columns, ChooserSetup setup, store::IniFile positions,
            QWidget* parent = nullptr)
        : ChooserDialog(
              std::make_unique<PagedList<R>>(table, std::move(orders), std::move(columns)),
              std::move(setup), std::move(positions), parent),
          table_(table) {}

    PagedList<R>& rows() { return static_cast<PagedList<R>&>(pagedRows()); }
    // The record chosen when the window completed.
    const std::optional<R>& chosen() const { return chosen_; }

    // The select request: the chosen record, or nothing when the user closed the window.
    std::optional<R> choose() {
        chosen_.reset();
        return exec() == QDialog::Accepted ? chosen_ : std::nullopt;
    }

  protected:
    bool takeHighlighted() override {
        const R* shown = rows().currentRecord();
        if (shown == nullptr) {
            return false;
        }
        // Watched, so that a form the caller opens on it sees another station's later change.
        store::Table<R> cursor(table_);
        cursor.watch();
        R stored;
        if (!cursor.reget(shown->position, stored).ok()) {
            return false;
        }
        chosen_ = std::move(stored);
        return true;
    }

  private:
    store::StoredTable& table_;
    std::optional<R> chosen_;
};

}  // namespace agendix::widgets
