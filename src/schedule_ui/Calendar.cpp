/*
 * A modal date picker. The constructor builds a 6-by-7 grid of day buttons under weekday heads,
 * plus month and year steppers and entries, then shows the month of the given date, or of today.
 * showMonth is the one place that relabels, hides and enables the day buttons; the steppers and
 * entries only work out a month and year and hand them to it. A pressed day becomes result_ and
 * accepts the dialog, while Close leaves result_ at the date passed in. The window position is
 * restored on construction and saved once, by done or else by the destructor.
 */
#include "schedule_ui/Calendar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/ScheduleRules.h"
#include "store/StandardDate.h"
#include "widgets/WindowPosition.h"

namespace agendix::schedule_ui {

namespace {
// Column order of the grid: showMonth's offset puts day 1 under the head at index weekday(first).
constexpr const char* kDayHeads[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
}

Calendar::Calendar(std::int32_t date, const QString& caption, const QString& mode,
                   const store::Schedule& task, const platform::Clock& clock,
                   platform::UserInterface& ui, store::IniFile positions, QWidget* parent)
    : QDialog(parent),
      start_(date),
      everyDay_(mode.trimmed() == QLatin1String("None")),
      task_(task),
      clock_(clock),
      ui_(ui),
      positions_(std::move(positions)),
      result_(date) {
    // A caption that is blank after trimming falls back to the default title.
    setWindowTitle(caption.trimmed().isEmpty() ? QStringLiteral("Select Date") : caption);
    auto* layout = new QVBoxLayout(this);
    typeLabel_ = new QLabel(QString::fromStdString(task_.ScheduleType), this);
    typeLabel_->setAlignment(Qt::AlignCenter);
    layout->addWidget(typeLabel_);

    auto* grid = new QGridLayout;
    for (int column = 0; column < 7; ++column) {
        auto* head = new QLabel(QString::fromLatin1(kDayHeads[column]), this);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, column);
    }
    // 42 buttons cover six weeks, enough for any month's layout; row 0 of the grid holds the
    // heads, so buttons start at row 1.
    for (int i = 0; i < 42; ++i) {
        auto* button = new QPushButton(this);
        button->setAutoDefault(false);
        button->setMinimumWidth(36);
        grid->addWidget(button, 1 + i / 7, i % 7);
        days_[static_cast<std::size_t>(i)] = button;
        // The button's own text is the day number, so the handler reads it at click time and needs
        // no per-button state when showMonth relabels.
        connect(button, &QPushButton::clicked, this,
                [this, button] { pressDay(button->text().toInt()); });
    }
    layout->addLayout(grid);

    auto* steps = new QHBoxLayout;
    auto* monthLabel = new QLabel(QStringLiteral("Month:"), this);
    auto* monthBack = new QPushButton(QStringLiteral("<"), this);
    monthEntry_ = new QLineEdit(this);
    monthEntry_->setMaxLength(2);
    monthEntry_->setFixedWidth(36);
    monthEntry_->setValidator(new QIntValidator(0, 99, monthEntry_));
    monthLabel->setBuddy(monthEntry_);
    auto* monthForward = new QPushButton(QStringLiteral(">"), this);
    auto* yearLabel = new QLabel(QStringLiteral("Year:"), this);
    auto* yearBack = new QPushButton(QStringLiteral("<"), this);
    yearEntry_ = new QLineEdit(this);
    yearEntry_->setMaxLength(4);
    yearEntry_->setFixedWidth(56);
    yearEntry_->setValidator(new QIntValidator(0, 9999, yearEntry_));
    yearLabel->setBuddy(yearEntry_);
    auto* yearForward = new QPushButton(QStringLiteral(">"), this);
    auto* close = new QPushButton(QStringLiteral("Cl&ose"), this);
    for (QPushButton* b : {monthBack, monthForward, yearBack, yearForward, close}) {
        b->setAutoDefault(false);
    }
    monthBack->setMaximumWidth(30);
    monthForward->setMaximumWidth(30);
    yearBack->setMaximumWidth(30);
    yearForward->setMaximumWidth(30);
    steps->addWidget(monthLabel);
    steps->addWidget(monthBack);
    steps->addWidget(monthEntry_);
    steps->addWidget(monthForward);
    steps->addSpacing(12);
    steps->addWidget(yearLabel);
    steps->addWidget(yearBack);
    steps->addWidget(yearEntry_);
    steps->addWidget(yearForward);
    steps->addStretch();
    steps->addWidget(close);
    layout->addLayout(steps);

    connect(monthBack, &QPushButton::clicked, this, [this] { stepMonth(-1); });
    connect(monthForward, &QPushButton::clicked, this, [this] { stepMonth(1); });
    connect(yearBack, &QPushButton::clicked, this, [this] { stepYear(-1); });
    connect(yearForward, &QPushButton::clicked, this, [this] { stepYear(1); });
    connect(monthEntry_, &QLineEdit::editingFinished, this, [this] { acceptMonth(); });
    connect(yearEntry_, &QLineEdit::editingFinished, this, [this] { acceptYear(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // With no start date the calendar opens on today's month, but result_ stays kNoDate, so
    // closing returns "no date".
    const std::int32_t shownDate = start_ != store::kNoDate ? start_ : clock_.today();
    showMonth(store::dateMonth(shownDate), store::dateYear(shownDate));
    if (QPushButton* day = dayButtonOf(store::dateDay(shownDate))) {
        day->setFocus();
    }
    widgets::restoreWindowPosition(*this, positions_, kSection);
}

Calendar::~Calendar() {
    // Covers a dialog destroyed without going through done, for example one never executed, so the
    // position is still kept.
    if (!saved_) {
        widgets::saveWindowPosition(*this, positions_, kSection);
    }
}

// Saves before QDialog::done hides the window, and marks it saved so the destructor does not write
// a second time.
void Calendar::done(int r) {
    widgets::saveWindowPosition(*this, positions_, kSection);
    saved_ = true;
    QDialog::done(r);
}

std::int32_t Calendar::choose() {
    // Focus is set again here because focus set in the constructor may not survive until exec
    // shows the dialog.
    if (QPushButton* day = dayButtonOf(store::dateDay(start_ != 0 ? start_ : clock_.today()))) {
        day->setFocus();
    }
    exec();
    return result_;
}

QPushButton* Calendar::dayButtonOf(int day) const {
    for (QPushButton* button : days_) {
        if (!button->isHidden() && button->text().toInt() == day) {
            return button;
        }
    }
    return nullptr;
}

// The month entry is zero-padded, so month 3 shows as "03".
void Calendar::showMonth(int month, int year) {
    month_ = month;
    year_ = year;
    monthEntry_->setText(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
    yearEntry_->setText(QString::number(year));
    const std::int32_t first = store::makeDate(month, 1, year);
    const int offset = store::weekday(first);
    const int length = store::daysInMonth(month, year);
    for (int i = 0; i < 42; ++i) {
        QPushButton* button = days_[static_cast<std::size_t>(i)];
        // With offset 3 and a 30-day month: buttons 0 to 2 are hidden, button 3 is day 1, button
        // 32 is day 30, and buttons 33 to 41 are hidden with empty text so dayButtonOf never
        // matches them.
        const int day = i - offset + 1;
        if (day < 1 || day > length) {
            button->setText(QString());
            button->hide();
            continue;
        }
        button->setText(QString::number(day));
        // Mode "None" enables every day; otherwise only days that engine::dateFitsSchedule accepts
        // for the task can be pressed.
        button->setEnabled(everyDay_ ||
                           engine::dateFitsSchedule(task_, store::makeDate(month, day, year)));
        button->show();
    }
}

// Stepping back from month 1 gives month 12 of the year before, and forward from 12 gives month 1
// of the next year.
void Calendar::stepMonth(int by) {
    int month = month_ + by;
    int year = year_;
    if (month < 1) {
        month = 12;
        --year;
    } else if (month > 12) {
        month = 1;
        ++year;
    }
    // The months beyond the calendar's years wrap like the year steps.
    if (year < kFirstYear) {
        year = kLastYear;
    } else if (year > kLastYear) {
        year = kFirstYear;
    }
    showMonth(month, year);
}

// The month is kept when the year changes; stepping past either end wraps to the other end of the
// allowed range.
void Calendar::stepYear(int by) {
    int year = year_ + by;
    if (year < kFirstYear) {
        year = kLastYear;
    } else if (year > kLastYear) {
        year = kFirstYear;
    }
    showMonth(month_, year);
}

bool Calendar::pressDay(int day) {
    const std::int32_t date = store::makeDate(month_, day, year_);
    // A past date needs confirmation, and the question defaults to No. Refusing leaves the dialog
    // open and result_ unchanged.
    if (date < clock_.today()) {
        const platform::MessageButton answer = ui_.message(
            {"You have selected a date earlier than today.  Do you wish to use this date?",
             "Confirm", platform::MessageIcon::Question, platform::Yes | platform::No,
             platform::No});
        if (answer != platform::Yes) {
            return false;
        }
    }
    result_ = date;
    accept();
    return true;
}

// The validator still lets 0 and 13 to 99 through, so the range is checked here; on refusal the
// text is selected for retyping and the month shown stays as it was.
bool Calendar::acceptMonth() {
    const int month = monthEntry_->text().toInt();
    if (month < 1 || month > 12) {
        ui_.message({"Month should be between 1 to 12", "Error Message",
                     platform::MessageIcon::Exclamation, platform::Ok, platform::Ok});
        monthEntry_->setFocus();
        monthEntry_->selectAll();
        return false;
    }
    // Skips the redraw when editing finishes without a change, for example when focus merely
    // leaves the entry.
    if (month != month_) {
        showMonth(month, year_);
    }
    return true;
}

// Same checks as acceptMonth, against kFirstYear to kLastYear rather than the validator's 0 to
// 9999.
bool Calendar::acceptYear() {
    const int year = yearEntry_->text().toInt();
    if (year < kFirstYear || year > kLastYear) {
        ui_.message({"Year should be between " + std::to_string(kFirstYear) + " to " +
                         std::to_string(kLastYear),
                     "Error Message", platform::MessageIcon::Exclamation, platform::Ok,
                     platform::Ok});
        yearEntry_->setFocus();
        yearEntry_->selectAll();
        return false;
    }
    if (year != year_) {
        showMonth(month_, year);
    }
    return true;
}

// Returns the chosen date, or the date passed in when the calendar is closed without a pick.
std::int32_t pickDate(std::int32_t date, const QString& caption, const QString& mode,
                      const store::Schedule& task, const platform::Clock& clock,
                      platform::UserInterface& ui, const store::IniFile& positions,
                      QWidget* parent) {
    Calendar calendar(date, caption, mode, task, clock, ui, positions, parent);
    return calendar.choose();
}

}  // namespace agendix::schedule_ui
