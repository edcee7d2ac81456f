/*
 * An Exceptions dialog that edits a task's exception fields in place. Each checkbox, time entry
 * and action option writes back to the referenced task as soon as it changes, so Close only
 * accepts and there is no separate save. applyRules keeps which controls are enabled in step with
 * the checkboxes, and runs before store whenever a box toggles. Times pass between the task's
 * integer form and QTime through toQTime and fromQTime. The window position is restored on
 * construction and saved on destruction.
 */
#include "schedule_ui/ScheduleExceptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "widgets/WindowPosition.h"

namespace agendix::schedule_ui {

namespace {

// These captions are also the stored ShiftType values: the constructor matches them exactly and
// store writes the checked one back.
constexpr const char* kActions[] = {"Skip (to Next Valid Day)", "Previous Day", "Next Day"};

// The stored time is hundredths of a second plus one, with zero or less meaning no time, shown as
// 00:00; 360001 gives 360000 hundredths, which is 01:00.
QTime toQTime(std::int32_t time) {
    return time <= 0 ? QTime(0, 0) : QTime(0, 0).addMSecs((time - 1) * 10);
}
// The inverse of toQTime: 01:00 is 3600000 ms, which gives 360000 hundredths and then 360001.
std::int32_t fromQTime(QTime time) {
    return time.msecsSinceStartOfDay() / 10 + 1;
}

}  // namespace

ScheduleExceptions::ScheduleExceptions(store::Schedule& task, store::IniFile positions,
                                       QWidget* parent)
    : QDialog(parent), task_(task), positions_(std::move(positions)) {
    setWindowTitle(QStringLiteral("Exceptions"));
    auto* layout = new QVBoxLayout(this);

    weekends_ = new QCheckBox(QStringLiteral("Except Weekends"), this);
    weekdays_ = new QCheckBox(QStringLiteral("Except Weekdays"), this);
    holidays_ = new QCheckBox(QStringLiteral("Except Holidays"), this);
    defineHolidays_ = new QPushButton(QStringLiteral("Define Holidays..."), this);
    // The holiday list is not part of the program yet.
    defineHolidays_->setEnabled(false);
    auto* holidayRow = new QHBoxLayout;
    holidayRow->addWidget(holidays_);
    holidayRow->addStretch();
    holidayRow->addWidget(defineHolidays_);
    layout->addWidget(weekends_);
    layout->addWidget(weekdays_);
    layout->addLayout(holidayRow);

    timeRange_ = new QCheckBox(QStringLiteral("Except Time Range"), this);
    beginLabel_ = new QLabel(QStringLiteral("Begin:"), this);
    endLabel_ = new QLabel(QStringLiteral("End:"), this);
    begin_ = new QTimeEdit(toQTime(task_.ExceptTimeBegin), this);
    end_ = new QTimeEdit(toQTime(task_.ExceptTimeEnd), this);
    begin_->setDisplayFormat(QStringLiteral("hh:mm"));
    end_->setDisplayFormat(QStringLiteral("hh:mm"));
    beginLabel_->setBuddy(begin_);
    endLabel_->setBuddy(end_);
    auto* range = new QHBoxLayout;
    range->addWidget(timeRange_);
    range->addWidget(beginLabel_);
    range->addWidget(begin_);
    range->addWidget(endLabel_);
    range->addWidget(end_);
    range->addStretch();
    layout->addLayout(range);

    auto* group = new QGroupBox(QStringLiteral("Exception Action"), this);
    actionGroup_ = group;
    auto* groupLayout = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(this);
    for (const char* caption : kActions) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), group);
        buttons->addButton(option);
        groupLayout->addWidget(option);
        actions_.append(option);
        // If the stored ShiftType matches no caption, no option starts checked, and store then
        // leaves ShiftType as it was.
        if (task_.ShiftType == caption) {
            option->setChecked(true);
        }
    }
    layout->addWidget(group);

    auto* close = new QPushButton(QStringLiteral("Cl&ose"), this);
    close->setDefault(true);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The boxes are set before their signals are connected, so loading the task's values does not
    // call store.
    weekends_->setChecked(task_.ExceptWeekends != 0);
    weekdays_->setChecked(task_.ExceptWeekdays != 0);
    holidays_->setChecked(task_.ExceptHolidays != 0);
    timeRange_->setChecked(task_.ExceptTime != 0);

    // applyRules runs first so the enabling matches the new state before the fields are written.
    for (QCheckBox* box : {weekends_, weekdays_, holidays_, timeRange_}) {
        connect(box, &QCheckBox::toggled, this, [this] {
            applyRules();
            store();
        });
    }
    connect(begin_, &QTimeEdit::timeChanged, this, [this] { store(); });
    connect(end_, &QTimeEdit::timeChanged, this, [this] { store(); });
    // An exclusive group signals both the option turned off and the one turned on; store reads
    // every option each time, so either call leaves the same ShiftType.
    connect(buttons, &QButtonGroup::buttonToggled, this, [this] { store(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    applyRules();
    widgets::restoreWindowPosition(*this, positions_, kSection);
}

ScheduleExceptions::~ScheduleExceptions() {
    widgets::saveWindowPosition(*this, positions_, kSection);
}

QRadioButton* ScheduleExceptions::action(const QString& caption) const {
    for (QRadioButton* option : actions_) {
        if (option->text() == caption) {
            return option;
        }
    }
    return nullptr;
}

void ScheduleExceptions::applyRules() {
    // Weekends and weekdays exclude each other: ticking one disables the other, though a task that
    // already has both keeps both ticked.
    weekdays_->setEnabled(!weekends_->isChecked());
    weekends_->setEnabled(!weekdays_->isChecked());
    // The action applies only to day exceptions, so the time range alone leaves the group
    // disabled.
    actionGroup_->setEnabled(weekends_->isChecked() || weekdays_->isChecked() ||
                             holidays_->isChecked());
    const bool range = timeRange_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{beginLabel_, begin_, endLabel_, end_}) {
        w->setEnabled(range);
    }
}

// Writes every field from the controls, whichever one changed, so the task always matches the
// dialog.
void ScheduleExceptions::store() {
    task_.ExceptWeekends = weekends_->isChecked() ? 1 : 0;
    task_.ExceptWeekdays = weekdays_->isChecked() ? 1 : 0;
    task_.ExceptHolidays = holidays_->isChecked() ? 1 : 0;
    task_.ExceptTime = timeRange_->isChecked() ? 1 : 0;
    // An untouched entry keeps the stored time, "no time" included.
    if (begin_->time() != toQTime(task_.ExceptTimeBegin)) {
        task_.ExceptTimeBegin = fromQTime(begin_->time());
    }
    if (end_->time() != toQTime(task_.ExceptTimeEnd)) {
        task_.ExceptTimeEnd = fromQTime(end_->time());
    }
    // Only a checked option writes, so with none checked the stored ShiftType is kept.
    for (QRadioButton* option : actions_) {
        if (option->isChecked()) {
            task_.ShiftType = option->text().toStdString();
        }
    }
}

}  // namespace agendix::schedule_ui
