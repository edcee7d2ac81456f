/*
 * Implements the dialog that adds, changes or deletes one schedule task, with the program picker
 * it uses and the factory that opens it for the schedule lists. begin does a delete at once; for
 * an insert it first reserves a disabled record, copying the source's script for a copy, and
 * display then fills the controls. Handlers call collect to bring the controls into task_ before
 * the apply methods show or hide controls from task_. OK checks the entries, saves through record_
 * and applies exceptions. An unfinished insert deletes its reserved record, and the caller hears
 * the outcome once through onFinished_.
 */
#include "schedule_ui/UpdateSchedule.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/ScheduleRules.h"
#include "schedule_ui/Calendar.h"
#include "schedule_ui/ScheduleExceptions.h"
#include "store/DataDictionary.h"
#include "store/Picture.h"
#include "store/StandardDate.h"
#include "store/Table.h"
#include "store/TaskScript.h"
#include "widgets/WindowPosition.h"

namespace agendix::schedule_ui {

namespace {

using store::Schedule;

// The captions are also the values stored in TaskType, ScheduleType and EveryType: display and
// collect compare them to the record's strings, so they must match those values exactly.
constexpr const char* kTaskTypes[] = {"Run Program", "Display Message", "Both", "None"};
constexpr const char* kScheduleTypes[] = {"Once",    "Day of Week", "Day of Month",
                                          "Monthly", "Yearly",      "Custom"};
constexpr const char* kEveryTypes[] = {"minute(s)", "hour(s)",  "day(s)",
                                       "week(s)",   "month(s)", "year(s)"};
// The index order matches ordinalField, and the weekdays run from Sunday at 0 to match
// weekdayField.
constexpr const char* kOrdinals[] = {"1st", "2nd", "3rd", "4th", "Last"};
constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Only trailing spaces and tabs are removed; leading blanks stay.
std::string trimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    return text;
}

// day must be 0 to 6, where 0 is Sunday; the index is not checked.
std::uint8_t* weekdayField(Schedule& t, int day) {
    std::uint8_t* fields[] = {&t.Sunday,   &t.Monday, &t.Tuesday, &t.Wednesday,
                              &t.Thursday, &t.Friday, &t.Saturday};
    return fields[day];
}
// ordinal must be 0 to 4, in the order of kOrdinals.
std::uint8_t* ordinalField(Schedule& t, int ordinal) {
    std::uint8_t* fields[] = {&t.Every1st, &t.Every2nd, &t.Every3rd, &t.Every4th, &t.EveryLast};
    return fields[ordinal];
}

// The pointer to member lets display and collect handle the five advanced flags in one loop. The
// caption doubles as the box's key in boxes_.
struct FlagBox {
    const char* caption;
    std::uint8_t Schedule::*field;
    const char* tip;
};
constexpr FlagBox kAdvancedFlags[] = {
    {"Warn if &not run on specified date", &Schedule::Warn, nullptr},
    {"&Skip if not run at specified time (+/- 10 minutes)", &Schedule::SkipIfMissed, nullptr},
    {"Be&fore performing task, give option to skip", &Schedule::UserSkip, nullptr},
    {"&Disable", &Schedule::Disabled, "Do not perform this task"},
    {"No &History", &Schedule::NoHistory, "Do not show history (remove when completed)"},
};

// width caps the number of characters; a hint becomes both the placeholder and the status bar
// text.
QLineEdit* makeEntry(QWidget* parent, int width, const char* tip, const char* hint = nullptr) {
    auto* entry = new QLineEdit(parent);
    entry->setMaxLength(width);
    if (tip != nullptr) {
        entry->setToolTip(QString::fromUtf8(tip));
    }
    if (hint != nullptr) {
        entry->setPlaceholderText(QString::fromUtf8(hint));
        entry->setStatusTip(QString::fromUtf8(hint));
    }
    return entry;
}

}  // namespace

// ---- SelectProgramFile ----

bool selectProgramFile(Schedule& task, platform::UserInterface& ui) {
    // The dialog starts in the task's Start in folder. It returns true only when a file was
    // chosen, after setting Command, cut to 255 characters, and filling Path from the file's
    // folder if Path was blank.
    platform::FileDialogRequest request;
    request.caption = "Choose a Program to Start";
    request.startDirectory = trimRight(task.Path);
    // The patterns of each kind in both letter cases: names are case-sensitive here, and "All
    // Files" includes the many programs without an extension.
    request.filters = {{"All Files", "*"},
                       {"EXEs", "*.EXE *.exe"},
                       {"COMs", "*.COM *.com"},
                       {"BATs", "*.BAT *.bat"},
                       {"Shortcuts", "*.LNK *.lnk"}};
    const std::optional<std::string> chosen = ui.chooseFile(request);
    // A cancelled dialog or an empty name leaves the task untouched.
    if (!chosen || chosen->empty()) {
        return false;
    }
    task.Command = store::cutToCharacters(*chosen, 255);
    // An existing Path is kept. Example: choosing "/usr/bin/tool" with Path blank sets Path to
    // "/usr/bin", "/tool" gives "/", and a name with no slash leaves Path blank.
    if (trimRight(task.Path).empty()) {
        const std::size_t slash = chosen->rfind('/');
        if (slash != std::string::npos) {
            // A program in the root directory starts there.
            task.Path = store::cutToCharacters(slash == 0 ? "/" : chosen->substr(0, slash), 255);
        }
    }
    return true;
}

// ---- The form ----

UpdateSchedule::UpdateSchedule(TaskFormPorts ports, QWidget* parent)
    : QDialog(parent),
      ports_(std::move(ports)),
      scheduleUse_(ports_.access.use(store::scheduleTable())),
      categoriesUse_(ports_.access.use(store::categoriesTable())),
      record_(ports_.access, store::scheduleTable()) {
    // begin replaces this title for inserts and changes. The schedule and categories tables are
    // opened as members and held for the form's life.
    setWindowTitle(QStringLiteral("Update the Schedule"));
    build();
}

// A form destroyed before it finished, whether closed or abandoned, still cancels an insert so the
// reserved record goes. It saves its position unless done already did, and reports to the caller
// unless abandon cleared the callback. A delete, or a form never begun, was never shown, so no
// position is saved for it.
UpdateSchedule::~UpdateSchedule() {
    if (!finished_ && request_ == store::Request::Insert) {
        finishCancel();
    }
    if (!positionSaved_ && request_ != store::Request::None && request_ != store::Request::Delete) {
        widgets::saveWindowPosition(*this, ports_.settings.positionIni(), kSection);
    }
    if (auto told = std::exchange(onFinished_, nullptr)) {
        told(response_, task_);
    }
}

void UpdateSchedule::bringToFront() {
    raise();
    activateWindow();
}

// The callback is cleared before deleting, so the destructor reports to nobody; the object must
// not be used after this call.
void UpdateSchedule::abandon() {
    onFinished_ = nullptr;
    delete this;
}

// The tab captions, ampersands included, are what tabIndex searches for later.
void UpdateSchedule::build() {
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->addTab(buildTaskTab(), QStringLiteral("&Task"));
    tabs_->addTab(buildCommandTab(), QStringLiteral("&Command"));
    tabs_->addTab(buildMessageTab(), QStringLiteral("&Message"));
    tabs_->addTab(buildWhenTab(), QStringLiteral("&When"));
    tabs_->addTab(buildAdvancedTab(), QStringLiteral("&Advanced"));
    layout->addWidget(tabs_);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    // buttons_ is keyed by caption, so captions that repeat are stored under other keys, as the
    // alarm's Browse is.
    buttons_[ok->text()] = ok;
    buttons_[cancel->text()] = cancel;
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { this->ok(); });
    // Cancel goes through reject to done, which cancels an insert.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Built with every control shown: the form is at once as large as its fullest state, so a
    // schedule type that shows more controls never widens it.
    setMinimumSize(minimumSizeHint());
    // The form is at least 640 by 480, and larger if its controls need more.
    resize(minimumSize().expandedTo(QSize(640, 480)));
}

QWidget* UpdateSchedule::buildTaskTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("Task Type"), page);
    group->setToolTip(QStringLiteral("Type of Task to Perform"));
    auto* groupLayout = new QHBoxLayout(group);
    auto* types = new QButtonGroup(page);
    for (const char* caption : kTaskTypes) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), group);
        types->addButton(option);
        groupLayout->addWidget(option);
        taskTypes_[option->text()] = option;
        // Only the option being turned on acts, and never during display. collect runs first so
        // task_.TaskType holds the new choice, because applyTaskType reads task_ rather than the
        // buttons.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !loading_) {
                collect();
                applyTaskType();
            }
        });
    }
    layout->addWidget(group);

    auto* form = new QFormLayout;
    category_ = new QComboBox(page);
    category_->setMinimumContentsLength(20);
    category_->setToolTip(QStringLiteral("Category"));
    auto* categoryPrompt = new QLabel(QStringLiteral("Cate&gory:"), page);
    categoryPrompt->setBuddy(category_);
    form->addRow(categoryPrompt, category_);
    auto* description = makeEntry(page, 40, "Description or Title of Task");
    auto* descriptionPrompt = new QLabel(QStringLiteral("&Description:"), page);
    descriptionPrompt->setBuddy(description);
    // Entries are keyed by their prompt text, ampersand included, which display and collect use to
    // find them.
    entries_[descriptionPrompt->text()] = description;
    form->addRow(descriptionPrompt, description);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget* UpdateSchedule::buildCommandTab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* command = makeEntry(page, 255, "Program to start",
                              "Enter any valid program name, along with the parameters it needs "
                              "here...");
    auto* commandPrompt = new QLabel(QStringLiteral("Comma&nd:"), page);
    commandPrompt->setBuddy(command);
    auto* browse = new QPushButton(QStringLiteral("&Browse"), page);
    browse->setToolTip(QStringLiteral("Select a program to start"));
    browse->setAutoDefault(false);
    auto* path = makeEntry(page, 255, "Directory (Folder) to start the command in",
                           "If the program must be started from a specific directory or folder, "
                           "enter it here...");
    auto* pathPrompt = new QLabel(QStringLiteral("Start &in:"), page);
    pathPrompt->setBuddy(path);
    auto* scripting = new QPushButton(QStringLiteral("&Scripting"), page);
    scripting->setToolTip(QStringLiteral("Send keystrokes, DDE commands, etc."));
    scripting->setAutoDefault(false);
    // The script editor is not part of the program yet.
    scripting->setEnabled(false);
    auto* scriptHint =
        new QLabel(QStringLiteral("<- Press this to send keystrokes or DDE commands"), page);
    auto* tip = new QLabel(
        QStringLiteral("TIP:  If you just want to use scripting, enter \"N/A\" as the command "
                       "above."),
        page);
    tip->setWordWrap(true);
    grid->addWidget(commandPrompt, 0, 0);
    grid->addWidget(command, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(pathPrompt, 1, 0);
    grid->addWidget(path, 1, 1, 1, 2);
    grid->addWidget(scripting, 2, 0);
    grid->addWidget(scriptHint, 2, 1, 1, 2);
    grid->addWidget(tip, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    // "Comma&nd:" and "Start &in:" are the keys display, collect and browseProgram use.
    entries_[commandPrompt->text()] = command;
    entries_[pathPrompt->text()] = path;
    buttons_[browse->text()] = browse;
    buttons_[scripting->text()] = scripting;
    connect(browse, &QPushButton::clicked, this, [this] { browseProgram(); });
    return page;
}

QWidget* UpdateSchedule::buildMessageTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    message_ = new QPlainTextEdit(page);
    message_->setToolTip(QStringLiteral("Message to display"));
    message_->setAccessibleName(QStringLiteral("Message"));  // the page has no label for it
    message_->setPlaceholderText(QStringLiteral("Enter your customized message here..."));
    message_->setStatusTip(message_->placeholderText());
    // Tab moves to the next control instead of typing a tab into the message.
    message_->setTabChangesFocus(true);
    // On focus, the event filter copies the description into a blank message.
    message_->installEventFilter(this);
    layout->addWidget(message_);
    return page;
}

QWidget* UpdateSchedule::buildWhenTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;

    auto* typeGroup = new QGroupBox(QStringLiteral("Schedule T&ype"), page);
    typeGroup->setToolTip(QStringLiteral("Type of scheduling"));
    auto* typeLayout = new QVBoxLayout(typeGroup);
    auto* types = new QButtonGroup(page);
    for (const char* caption : kScheduleTypes) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), typeGroup);
        types->addButton(option);
        typeLayout->addWidget(option);
        scheduleTypes_[option->text()] = option;
        // This works as on the Task tab: collect, then applyScheduleType reads task_.ScheduleType.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !loading_) {
                collect();
                applyScheduleType();
            }
        });
    }
    top->addWidget(typeGroup);

    auto* right = new QVBoxLayout;
    auto* everyGroup = new QGroupBox(QStringLiteral("&Every..."), page);
    // The group is kept so it can be hidden whole; hiding it hides all its boxes.
    everyGroup_ = everyGroup;
    // The ordinals in a row of their own and the weekdays three to a row keep the group narrow
    // enough for the form's width when all of them show ("Day of Month").
    auto* everyLayout = new QVBoxLayout(everyGroup);
    auto* ordinalRow = new QHBoxLayout;
    for (const char* caption : kOrdinals) {
        auto* check = new QCheckBox(QString::fromLatin1(caption), everyGroup);
        ordinalRow->addWidget(check);
        boxes_[check->text()] = check;
    }
    auto* monthEnd = new QCheckBox(QStringLiteral("Month End"), everyGroup);
    ordinalRow->addWidget(monthEnd);
    ordinalRow->addStretch();
    everyLayout->addLayout(ordinalRow);
    boxes_[monthEnd->text()] = monthEnd;
    // applyMonthEnd reads this box directly and only the schedule type from task_, so no collect
    // is needed first.
    connect(monthEnd, &QCheckBox::toggled, this, [this] { applyMonthEnd(); });
    auto* weekdayGrid = new QGridLayout;
    for (int day = 0; day < 7; ++day) {
        auto* check = new QCheckBox(QString::fromLatin1(kWeekdays[day]), everyGroup);
        // Three to a row: Sunday (0) at row 0, column 0; Wednesday (3) at row 1, column 0;
        // Saturday (6) alone at row 2.
        weekdayGrid->addWidget(check, day / 3, day % 3);
        boxes_[check->text()] = check;
    }
    everyLayout->addLayout(weekdayGrid);
    right->addWidget(everyGroup);

    auto* customRow = new QHBoxLayout;
    everyPrompt_ = new QLabel(QStringLiteral("Every:"), page);
    every_ = makeEntry(page, 6, "Repeat Task Every...");
    // The validator's 999999 matches the six-character limit; collect reads an empty entry as 0.
    every_->setValidator(new QIntValidator(0, 999999, every_));
    every_->setMaximumWidth(80);
    everyPrompt_->setBuddy(every_);
    entries_[everyPrompt_->text()] = every_;
    prompts_[everyPrompt_->text()] = everyPrompt_;
    auto* unitGroup = new QGroupBox(page);
    unitGroup->setAccessibleName(QStringLiteral("Every Type"));
    unitGroup_ = unitGroup;
    auto* unitLayout = new QGridLayout(unitGroup);
    unitLayout->setContentsMargins(4, 2, 4, 2);
    auto* units = new QButtonGroup(page);
    int unit = 0;
    for (const char* caption : kEveryTypes) {
        auto* option = new QRadioButton(QString::fromLatin1(caption), unitGroup);
        units->addButton(option);
        // The six units fill two rows of three, like the weekdays.
        unitLayout->addWidget(option, unit / 3, unit % 3);
        ++unit;
        everyTypes_[option->text()] = option;
    }
    customRow->addWidget(everyPrompt_);
    customRow->addWidget(every_);
    customRow->addWidget(unitGroup);
    customRow->addStretch();
    right->addLayout(customRow);

    except_ = new QPushButton(QStringLiteral("E&xcept"), page);
    except_->setAutoDefault(false);
    buttons_[except_->text()] = except_;
    connect(except_, &QPushButton::clicked, this, [this] { openExceptions(); });
    auto* exceptRow = new QHBoxLayout;
    exceptRow->addWidget(except_);
    exceptRow->addStretch();
    right->addLayout(exceptRow);
    right->addStretch();
    top->addLayout(right, 1);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    // The date entry is keyed by its prompt text. The time entry is keyed by timeKey rather than
    // its label because two rows share the label "Time:". The first row's key equals its label
    // "T&ime:". A pick button is added only when pickName is given and is keyed by it.
    auto addDateRow = [&](int row, const char* datePrompt, QLineEdit*& date, const char* pickName,
                          const char* timePrompt, QLineEdit*& time, const char* timeKey,
                          const char* timeTip) {
        auto* dp = new QLabel(QString::fromUtf8(datePrompt), page);
        date = makeEntry(page, 20, nullptr);
        dp->setBuddy(date);
        entries_[dp->text()] = date;
        prompts_[dp->text()] = dp;
        grid->addWidget(dp, row, 0);
        grid->addWidget(date, row, 1);
        if (pickName != nullptr) {
            auto* pick = new QPushButton(QStringLiteral("..."), page);
            pick->setAutoDefault(false);
            pick->setMaximumWidth(32);
            buttons_[QString::fromUtf8(pickName)] = pick;
            grid->addWidget(pick, row, 2);
        }
        auto* tp = new QLabel(QString::fromUtf8(timePrompt), page);
        time = makeEntry(page, 10, timeTip);
        tp->setBuddy(time);
        entries_[QString::fromUtf8(timeKey)] = time;
        prompts_[QString::fromUtf8(timeKey)] = tp;
        grid->addWidget(tp, row, 3);
        grid->addWidget(time, row, 4);
    };
    addDateRow(0, "&Next Date to Perform Task:", date_, "Next Date ...", "T&ime:", time_,
               "T&ime:", "Next Time to Perform Task");
    // The last run date and time are shown read-only. They are not among the four checked entries
    // and collect never reads them.
    QLineEdit* lastDate = nullptr;
    QLineEdit* lastTime = nullptr;
    addDateRow(1, "Date Last Performed:", lastDate, nullptr, "Time:", lastTime,
               "Last Run Time:", "Task last performed at this time");
    lastDate->setToolTip(QStringLiteral("Task last performed on this date"));
    lastDate->setReadOnly(true);
    lastTime->setReadOnly(true);
    auto* skip = new QCheckBox(QStringLiteral("&Skip Next Time"), page);
    skip->setToolTip(QStringLiteral("Skip next occurance of this task"));
    boxes_[skip->text()] = skip;
    grid->addWidget(skip, 2, 0, 1, 2);
    addDateRow(3, "Advance Wa&rning Date:", warnDate_, "Advance Warning ...", "Time:", warnTime_,
               "Advance Warning Time:", "Advanced Warning Time");
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);

    // The keys must match the pickName strings given to addDateRow.
    connect(buttons_.at("Next Date ..."), &QPushButton::clicked, this, [this] { pickNextDate(); });
    connect(buttons_.at("Advance Warning ..."), &QPushButton::clicked, this,
            [this] { pickWarningDate(); });
    // These names appear in the message that refuses an entry.
    entryNames_ = {{date_, "Next Date to Perform Task"},
                   {time_, "Next Time to Perform Task"},
                   {warnDate_, "Advance Warning Date"},
                   {warnTime_, "Advance Warning Time"}};
    for (QLineEdit* entry : {date_, time_, warnDate_, warnTime_}) {
        // The entry acts only when its text changed since the last check, and not while a refusal
        // message is up, which can itself end editing. The flag is cleared before the check, and a
        // refusal sets it again so the next exit checks once more.
        connect(entry, &QLineEdit::editingFinished, this, [this, entry] {
            if (!entry->isModified() || refusing_) {
                return;
            }
            entry->setModified(false);
            if (!entryReadsBack(entry)) {
                return;
            }
            // A new next date recomputes the warning, a time is shown again in its standard form,
            // and either warning entry is checked against the next date.
            if (entry == date_) {
                acceptNextDate();
            } else if (entry == time_) {
                collect();
                time_->setText(showTime(task_.Time));
            } else {
                acceptAdvanceWarning();
            }
        });
    }
    return page;
}

QWidget* UpdateSchedule::buildAdvancedTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* alarmGroup = new QGroupBox(QStringLiteral("Alarm"), page);
    auto* alarmLayout = new QGridLayout(alarmGroup);
    auto* alarm = new QCheckBox(QStringLiteral("Alarm"), alarmGroup);
    alarm->setToolTip(QStringLiteral("Play a WAV file as an alarm"));
    boxes_[alarm->text()] = alarm;
    auto* filePrompt = new QLabel(QStringLiteral("WAV File to Play:"), alarmGroup);
    alarmFile_ = makeEntry(alarmGroup, 255, nullptr);
    filePrompt->setBuddy(alarmFile_);
    // On focus, the event filter fills a blank alarm file with the last one used.
    alarmFile_->installEventFilter(this);
    entries_[filePrompt->text()] = alarmFile_;
    alarmBrowse_ = new QPushButton(QStringLiteral("&Browse"), alarmGroup);
    alarmBrowse_->setToolTip(QStringLiteral("Select a WAV file to play as an alarm."));
    alarmBrowse_->setAutoDefault(false);
    // This key keeps the alarm's Browse apart from the Command tab's "&Browse".
    buttons_[QStringLiteral("Alarm &Browse")] = alarmBrowse_;
    play_ = new QPushButton(QStringLiteral("&Play"), alarmGroup);
    play_->setToolTip(QStringLiteral("Let's hear it!"));
    play_->setAutoDefault(false);
    buttons_[play_->text()] = play_;
    alarmLayout->addWidget(alarm, 0, 0, 1, 4);
    alarmLayout->addWidget(filePrompt, 1, 0);
    alarmLayout->addWidget(alarmFile_, 1, 1);
    alarmLayout->addWidget(alarmBrowse_, 1, 2);
    alarmLayout->addWidget(play_, 1, 3);
    layout->addWidget(alarmGroup);
    for (const FlagBox& flag : kAdvancedFlags) {
        auto* check = new QCheckBox(QString::fromUtf8(flag.caption), page);
        if (flag.tip != nullptr) {
            check->setToolTip(QString::fromUtf8(flag.tip));
        }
        boxes_[check->text()] = check;
        layout->addWidget(check);
    }
    layout->addStretch();

    // applyAlarm runs on every toggle, even during display, so the file controls follow the box.
    // The last file is filled in only when the user turns the alarm on.
    connect(alarm, &QCheckBox::toggled, this, [this](bool on) {
        applyAlarm();
        if (on && !loading_) {
            alarmFileRule();
        }
    });
    connect(alarmFile_, &QLineEdit::editingFinished, this, [this] {
        if (alarmFile_->isModified()) {
            alarmFile_->setModified(false);
            acceptAlarmFile();
        }
    });
    connect(alarmBrowse_, &QPushButton::clicked, this, [this] { browseAlarm(); });
    connect(play_, &QPushButton::clicked, this, [this] { playAlarm(); });
    return page;
}

// ---- Lookups ----

int UpdateSchedule::tabIndex(const QString& caption) const {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->tabText(i) == caption) {
            return i;
        }
    }
    return -1;
}
bool UpdateSchedule::tabShown(const QString& caption) const {
    return tabs_->isTabVisible(tabIndex(caption));
}
// These lookups take the exact caption or prompt, ampersands included, as stored when the tabs
// were built.
QRadioButton* UpdateSchedule::taskType(const QString& caption) const {
    return taskTypes_.at(caption);
}
QRadioButton* UpdateSchedule::scheduleType(const QString& caption) const {
    return scheduleTypes_.at(caption);
}
QRadioButton* UpdateSchedule::everyType(const QString& caption) const {
    return everyTypes_.at(caption);
}
QCheckBox* UpdateSchedule::box(const QString& caption) const {
    return boxes_.at(caption);
}
QLineEdit* UpdateSchedule::entry(const QString& prompt) const {
    return entries_.at(prompt);
}
QLabel* UpdateSchedule::prompt(const QString& caption) const {
    return prompts_.at(caption);
}
QPushButton* UpdateSchedule::button(const QString& caption) const {
    return buttons_.at(caption);
}

// ---- Dates and times in the entries ----

std::string UpdateSchedule::datePicture() const {
    // The entry picture is derived from the user's date format setting.
    return store::entryDatePicture(ports_.settings.values().dateFormat);
}

QString UpdateSchedule::showDate(std::int32_t date) const {
    return QString::fromStdString(store::formatDate(datePicture(), date, {}));
}
QString UpdateSchedule::showTime(std::int32_t time) {
    return QString::fromStdString(store::formatTime("t3", time, {}));
}

// The text is first compared with how the fallback shows, so an untouched entry keeps its date
// even if the picture cannot show it in full. A blank entry gives kNoDate. Otherwise the parse
// result is returned, which is empty when the text is not a date.
std::optional<std::int32_t> UpdateSchedule::readDate(QLineEdit* entry,
                                                     std::int32_t fallback) const {
    const QString text = entry->text().trimmed();
    if (text == showDate(fallback)) {
        return fallback;
    }
    if (text.isEmpty()) {
        return store::kNoDate;
    }
    return store::parseEnteredDate(datePicture(), text.toStdString());
}

std::optional<std::int32_t> UpdateSchedule::readTime(QLineEdit* entry, std::int32_t fallback) {
    const QString text = entry->text().trimmed();
    // Shown to the minute: an untouched entry keeps the seconds it had.
    if (text == showTime(fallback)) {
        return fallback;
    }
    if (text.isEmpty()) {
        return store::kNoTime;
    }
    return store::parseTime("t3", text.toStdString());
}

// The field the entry edits is the fallback. On failure the user gets a message naming the field,
// with an example in their own picture and in ISO form, and the entry gets the focus back with its
// text selected.
bool UpdateSchedule::entryReadsBack(QLineEdit* entry) {
    const bool isDate = entry == date_ || entry == warnDate_;
    // Only the four When entries are passed; any entry other than date_, time_ and warnDate_ is
    // taken as the warning time.
    const std::int32_t* field = entry == date_       ? &task_.Date
                                : entry == time_     ? &task_.Time
                                : entry == warnDate_ ? &task_.AdvanceWarnDate
                                                     : &task_.AdvanceWarnTime;
    if (isDate ? readDate(entry, *field).has_value() : readTime(entry, *field).has_value()) {
        return true;
    }
    // The same day and time in every hint, so the two forms are easy to compare.
    const std::int32_t sampleDate = store::makeDate(12, 31, 2026);
    const std::int32_t sampleTime = store::makeTime(17, 30);
    const std::string example =
        isDate ? "Type the date as " + store::formatDate(datePicture(), sampleDate, {}) +
                     " or as 2026-12-31."
               : "Type the time as " + store::formatTime("t3", sampleTime, {}) + " or as 17:30.";
    const std::string name = entryNames_.at(entry);
    // editingFinished can fire while the message is up; refusing_ keeps that from checking the
    // entry again.
    refusing_ = true;
    ports_.ui.message({"\"" + entry->text().trimmed().toStdString() + "\" is not a " +
                           (isDate ? "date" : "time") + " for " + name + ". " + example,
                       isDate ? "Invalid Date" : "Invalid Time", platform::MessageIcon::Exclamation,
                       platform::Ok, platform::Ok});
    refusing_ = false;
    // The entry keeps its text and the focus until it reads back.
    tabs_->setCurrentIndex(tabIndex("&When"));
    // The entry is marked modified, so leaving it again checks it again.
    entry->setModified(true);
    entry->setFocus(Qt::OtherFocusReason);
    entry->selectAll();
    // Focus is set again after pending events are handled, in case the message or the tab change
    // moved it.
    QTimer::singleShot(0, entry, [entry] {
        entry->setFocus(Qt::OtherFocusReason);
        entry->selectAll();
    });
    return false;
}

// Stops at the first entry that fails, so only one message shows.
bool UpdateSchedule::entriesReadBack() {
    // A "None" task's hidden time shows the time it is given, which reads back.
    for (QLineEdit* entry : {date_, time_, warnDate_, warnTime_}) {
        if (!entryReadsBack(entry)) {
            return false;
        }
    }
    return true;
}

// ---- Opening ----

bool UpdateSchedule::begin(store::Request request, const Schedule& task) {
    // begin returns false when the form must not be shown: the schedule table is not open, the
    // request is a delete (done here, with its outcome in response_), or an insert's record could
    // not be reserved. Each sets finished_, so done and the destructor treat the form as ended.
    request_ = request;
    task_ = task;
    original_ = task;
    response_ = store::Response::Cancelled;
    if (!scheduleUse_.ok()) {
        finished_ = true;
        return false;
    }
    if (request == store::Request::Delete) {
        response_ = record_.requestDelete(task_);
        finished_ = true;
        return false;
    }
    bool brandNew = false;
    if (request == store::Request::Insert) {
        task_.position = {};
        // An insert whose task has no type is brand new; one with a type is a copy of an existing
        // task.
        brandNew = trimRight(task_.TaskType).empty();
        if (brandNew) {
            // A new task starts on the day picked elsewhere, or today when there is none. It
            // recurs on every weekday at the current time, does both tasks and warns if not run.
            const std::int32_t picked = ports_.pickedDay ? ports_.pickedDay() : store::kNoDate;
            task_.Date = picked != store::kNoDate ? picked : ports_.clock.today();
            task_.Time = ports_.clock.now();
            task_.ScheduleType = "Day of Week";
            for (int day = 0; day < 7; ++day) {
                *weekdayField(task_, day) = 1;
            }
            task_.EveryLast = 1;
            task_.Warn = 1;
            task_.TaskType = "Both";
            task_.Every = 1;
            task_.EveryType = "hour(s)";
        } else {
            // A copy is a task of its own: it is not done, not warned, and shares neither the
            // source's identity nor its exception copy.
            sourceId_ = task_.ID;
            task_.Completed = 0;
            task_.AdvanceWarned = 0;
            task_.Disabled = 0;
            task_.OriginalID = 0;
            task_.ExceptionLink = 0;
        }
        // The reserved record stays disabled until OK so the scheduler leaves it alone meanwhile.
        Schedule reserved = task_;
        reserved.Disabled = 1;
        // The reserved record's ID and position go into task_, so the save later changes that
        // record.
        if (!record_.reserve(reserved, store::numberTask)) {
            finished_ = true;
            return false;
        }
        task_.ID = reserved.ID;
        task_.position = reserved.position;
        // original_ is the disabled record as stored: the save compares against it and a cancel
        // deletes it.
        original_ = reserved;
        if (!brandNew) {
            // The script can only be copied once the new ID exists.
            copyScript(sourceId_, task_.ID);
        }
        setWindowTitle(QStringLiteral("Adding a Schedule Task"));
    } else {
        setWindowTitle(QStringLiteral("Changing a Schedule Task"));
    }
    // Only a brand new task gets the automatic warning; copies and changes keep their own.
    if (brandNew) {
        automaticWarning();
    }
    fillCategories();
    display();
    widgets::restoreWindowPosition(*this, ports_.settings.positionIni(), kSection);
    // The form opens where a task starts: what is typed at once names it.
    tabs_->setCurrentIndex(tabIndex("&Task"));
    entries_.at("&Description:")->setFocus(Qt::OtherFocusReason);
    return true;
}

// The combo lists the categories, the task's own category if it is not among them, and an empty
// item so a task can have none. Matching ignores letter case. Example: with Home and Work stored
// and the task in Garden, the items are "", Home, Work, Garden, and Garden is selected. A task in
// "home" selects Home, which collect then saves.
void UpdateSchedule::fillCategories() {
    std::vector<std::string> names;
    if (categoriesUse_.ok()) {
        store::Table<store::Categories> table(categoriesUse_.table());
        store::Categories category;
        while (table.next(category).ok()) {
            names.push_back(category.Category);
        }
    }
    category_->clear();
    for (const std::string& name : names) {
        category_->addItem(QString::fromStdString(name));
    }
    // A category the list does not hold (or an empty list) keeps the task's own category.
    const QString own = QString::fromStdString(task_.Category);
    if (!own.isEmpty() && category_->findText(own, Qt::MatchFixedString) < 0) {
        category_->addItem(own);
    }
    if (category_->findText(QString()) < 0) {
        category_->insertItem(0, QString());
    }
    category_->setCurrentIndex(std::max(0, category_->findText(own, Qt::MatchFixedString)));
}

void UpdateSchedule::display() {
    // loading_ stops the radio toggles from collecting half-filled controls; the apply methods run
    // afterwards from the finished task_.
    loading_ = true;
    // A stored value that matches no caption leaves every option in its group unchecked.
    for (auto& [caption, option] : taskTypes_) {
        option->setChecked(caption.toStdString() == task_.TaskType);
    }
    entries_.at("&Description:")->setText(QString::fromStdString(task_.Description));
    entries_.at("Comma&nd:")->setText(QString::fromStdString(task_.Command));
    entries_.at("Start &in:")->setText(QString::fromStdString(task_.Path));
    message_->setPlainText(QString::fromStdString(task_.Message));
    for (auto& [caption, option] : scheduleTypes_) {
        option->setChecked(caption.toStdString() == task_.ScheduleType);
    }
    for (int day = 0; day < 7; ++day) {
        boxes_.at(kWeekdays[day])->setChecked(*weekdayField(task_, day) != 0);
    }
    for (int ordinal = 0; ordinal < 5; ++ordinal) {
        boxes_.at(kOrdinals[ordinal])->setChecked(*ordinalField(task_, ordinal) != 0);
    }
    boxes_.at("Month End")->setChecked(task_.LastDayofMonth != 0);
    every_->setText(QString::number(task_.Every));
    for (auto& [caption, option] : everyTypes_) {
        option->setChecked(caption.toStdString() == task_.EveryType);
    }
    date_->setText(showDate(task_.Date));
    time_->setText(showTime(task_.Time));
    entries_.at("Date Last Performed:")->setText(showDate(task_.LastRunDate));
    entries_.at("Last Run Time:")->setText(showTime(task_.LastRunTime));
    boxes_.at("&Skip Next Time")->setChecked(task_.SkipNextTime != 0);
    warnDate_->setText(showDate(task_.AdvanceWarnDate));
    warnTime_->setText(showTime(task_.AdvanceWarnTime));
    boxes_.at("Alarm")->setChecked(task_.Alarm != 0);
    alarmFile_->setText(QString::fromStdString(task_.AlarmFile));
    for (const FlagBox& flag : kAdvancedFlags) {
        boxes_.at(flag.caption)->setChecked(task_.*flag.field != 0);
    }
    // These entries start unmodified, so only later typing triggers their checks.
    for (QLineEdit* e : {date_, warnDate_, warnTime_, alarmFile_}) {
        e->setModified(false);
    }
    loading_ = false;
    applyTaskType();
    applyScheduleType();
    applyAlarm();
}

// A group with no option checked keeps its old value in task_. Text fields are trimmed on the
// right, and Category is cut to 20 characters.
void UpdateSchedule::collect() {
    for (auto& [caption, option] : taskTypes_) {
        if (option->isChecked()) {
            task_.TaskType = caption.toStdString();
        }
    }
    task_.Category = store::cutToCharacters(category_->currentText().toStdString(), 20);
    task_.Description = trimRight(entries_.at("&Description:")->text().toStdString());
    task_.Command = trimRight(entries_.at("Comma&nd:")->text().toStdString());
    task_.Path = trimRight(entries_.at("Start &in:")->text().toStdString());
    task_.Message = trimRight(message_->toPlainText().toStdString());
    for (auto& [caption, option] : scheduleTypes_) {
        if (option->isChecked()) {
            task_.ScheduleType = caption.toStdString();
        }
    }
    for (int day = 0; day < 7; ++day) {
        *weekdayField(task_, day) = boxes_.at(kWeekdays[day])->isChecked() ? 1 : 0;
    }
    for (int ordinal = 0; ordinal < 5; ++ordinal) {
        *ordinalField(task_, ordinal) = boxes_.at(kOrdinals[ordinal])->isChecked() ? 1 : 0;
    }
    task_.LastDayofMonth = boxes_.at("Month End")->isChecked() ? 1 : 0;
    // Empty or non-numeric text gives 0.
    task_.Every = every_->text().toInt();
    for (auto& [caption, option] : everyTypes_) {
        if (option->isChecked()) {
            task_.EveryType = caption.toStdString();
        }
    }
    // An entry that does not read back leaves its field as it was; leaving the entry or OK
    // refuses it.
    task_.Date = readDate(date_, task_.Date).value_or(task_.Date);
    task_.Time = readTime(time_, task_.Time).value_or(task_.Time);
    task_.SkipNextTime = boxes_.at("&Skip Next Time")->isChecked() ? 1 : 0;
    task_.AdvanceWarnDate =
        readDate(warnDate_, task_.AdvanceWarnDate).value_or(task_.AdvanceWarnDate);
    task_.AdvanceWarnTime =
        readTime(warnTime_, task_.AdvanceWarnTime).value_or(task_.AdvanceWarnTime);
    task_.Alarm = boxes_.at("Alarm")->isChecked() ? 1 : 0;
    task_.AlarmFile = trimRight(alarmFile_->text().toStdString());
    for (const FlagBox& flag : kAdvancedFlags) {
        task_.*flag.field = boxes_.at(flag.caption)->isChecked() ? 1 : 0;
    }
}

// Once finished, the task is returned as it was saved or left, without reading the controls again.
const Schedule& UpdateSchedule::task() {
    if (!finished_) {
        collect();
    }
    return task_;
}

// ---- Visibility ----

void UpdateSchedule::applyTaskType() {
    // This reads task_, so callers collect first. A None task hides its time and gets kNoneTime.
    // The Command tab shows only for Run Program and Both, and the Message tab for every type but
    // Run Program, None included.
    const std::string type = task_.TaskType;
    const bool none = type == "None";
    time_->setVisible(!none);
    prompts_.at("T&ime:")->setVisible(!none);
    if (none) {
        task_.Time = kNoneTime;
        time_->setText(showTime(task_.Time));
    }
    tabs_->setTabVisible(tabIndex("&Command"), type == "Run Program" || type == "Both");
    tabs_->setTabVisible(tabIndex("&Message"), type != "Run Program");
}

void UpdateSchedule::applyScheduleType() {
    // Once shows no day controls. Day of Week shows the weekdays, and Day of Month adds the
    // ordinals and Month End. Custom shows the Every count and units. Except is hidden for Once
    // and Day of Week only.
    const engine::ScheduleKind kind = engine::scheduleKind(task_.ScheduleType);
    const bool weekdays =
        kind == engine::ScheduleKind::DayOfWeek || kind == engine::ScheduleKind::DayOfMonth;
    const bool ordinals = kind == engine::ScheduleKind::DayOfMonth;
    const bool custom = kind == engine::ScheduleKind::Custom;
    for (const char* caption : kOrdinals) {
        boxes_.at(caption)->setVisible(ordinals);
    }
    boxes_.at("Month End")->setVisible(ordinals);
    for (const char* caption : kWeekdays) {
        boxes_.at(caption)->setVisible(weekdays);
    }
    everyGroup_->setVisible(weekdays);
    everyPrompt_->setVisible(custom);
    every_->setVisible(custom);
    unitGroup_->setVisible(custom);
    except_->setVisible(kind != engine::ScheduleKind::Once &&
                        kind != engine::ScheduleKind::DayOfWeek);
    applyMonthEnd();
}

void UpdateSchedule::applyMonthEnd() {
    // Month End checked on a Day of Month task greys out the ordinals and weekdays; for any other
    // type they stay enabled.
    const bool monthEnd =
        boxes_.at("Month End")->isChecked() &&
        engine::scheduleKind(task_.ScheduleType) == engine::ScheduleKind::DayOfMonth;
    for (const char* caption : kOrdinals) {
        boxes_.at(caption)->setEnabled(!monthEnd);
    }
    for (const char* caption : kWeekdays) {
        boxes_.at(caption)->setEnabled(!monthEnd);
    }
}

void UpdateSchedule::applyAlarm() {
    const bool on = boxes_.at("Alarm")->isChecked();
    alarmFile_->setEnabled(on);
    alarmBrowse_->setEnabled(on);
    play_->setEnabled(on);
}

// ---- Field behaviour ----

bool UpdateSchedule::eventFilter(QObject* watched, QEvent* event) {
    // Only focus-in events act, and not while loading. The event always goes on to the base
    // filter.
    if (event->type() == QEvent::FocusIn && !loading_) {
        if (watched == message_) {
            messageFocused();
        } else if (watched == alarmFile_) {
            collect();
            alarmFileRule();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A blank message takes the description as typed, untrimmed.
void UpdateSchedule::messageFocused() {
    if (message_->toPlainText().trimmed().isEmpty()) {
        message_->setPlainText(entries_.at("&Description:")->text());
    }
}

// Both callers go on whatever this returns, so a date that does not fit the schedule only warns.
bool UpdateSchedule::checkNextDate() {
    if (task_.Date != store::kNoDate && !engine::dateFitsSchedule(task_)) {
        ports_.ui.message({"Date given does not match schedule type.", "Warning",
                           platform::MessageIcon::Exclamation, platform::Ok, platform::Ok});
        return false;
    }
    return true;
}

// Runs only when the Warning settings are active and the task has a date. The warning is the
// task's date and time less the configured offsets. Each time the time falls below midnight it
// wraps by a day, so a time offset past the task's time lands the warning one day earlier than the
// date offset alone.
void UpdateSchedule::automaticWarning() {
    const store::IniFile ini = ports_.settings.settingsIni();
    if (trimRight(ini.read("Warning", "Active")).empty() || task_.Date == store::kNoDate) {
        return;
    }
    std::int32_t date = task_.Date - store::settingNumber(ini.read("Warning", "Date"));
    std::int32_t time = task_.Time - store::settingNumber(ini.read("Warning", "Time"));
    // An offset past midnight reaches into the days before.
    while (time < store::kMidnight) {
        time += store::kLastHundredth;
        --date;
    }
    engine::normalizeDateTime(date, time);
    // The warning date never falls to kNoDate or below, so even a large offset leaves a real date.
    task_.AdvanceWarnDate = std::max(date, store::kNoDate + 1);
    task_.AdvanceWarnTime = time;
}

// Each accepted next date recomputes the warning, replacing one typed by hand when the automatic
// warning is active. All three entries are shown again in their standard form.
void UpdateSchedule::acceptNextDate() {
    collect();
    checkNextDate();
    automaticWarning();
    warnDate_->setText(showDate(task_.AdvanceWarnDate));
    warnTime_->setText(showTime(task_.AdvanceWarnTime));
    date_->setText(showDate(task_.Date));
}

// A warning after the task clears both warning fields and entries. A warning at the same date and
// time is allowed.
bool UpdateSchedule::checkAdvanceWarning() {
    if (task_.AdvanceWarnDate > task_.Date ||
        (task_.AdvanceWarnDate == task_.Date && task_.AdvanceWarnTime > task_.Time)) {
        task_.AdvanceWarnDate = store::kNoDate;
        task_.AdvanceWarnTime = store::kNoTime;
        warnDate_->setText(QString());
        warnTime_->setText(QString());
        ports_.ui.message({"Advanced Warning cannot be after scheduled task.", "Warning",
                           platform::MessageIcon::Exclamation, platform::Ok, platform::Ok});
        return false;
    }
    return true;
}

void UpdateSchedule::acceptAdvanceWarning() {
    collect();
    checkAdvanceWarning();
}

// A blank file name takes the last one used, and any other name becomes the last one used when it
// differs.
void UpdateSchedule::alarmFileRule() {
    std::string name = trimRight(alarmFile_->text().toStdString());
    const store::Settings::Fallback fallback{std::nullopt, std::string(store::kSettingsIniName)};
    if (name.empty()) {
        name = trimRight(ports_.settings.getConfig("LastWAVFile", fallback));
        alarmFile_->setText(QString::fromStdString(name));
        task_.AlarmFile = name;
    } else if (name != trimRight(ports_.settings.getConfig("LastWAVFile", fallback))) {
        ports_.settings.putConfig("LastWAVFile", name);
    }
}

void UpdateSchedule::acceptAlarmFile() {
    collect();
    alarmFileRule();
}

// The dialog starts in the folder of the file already named, if the name has a slash.
void UpdateSchedule::browseAlarm() {
    platform::FileDialogRequest request;
    request.caption = "Select WAV File for Alarm";
    const std::string current = trimRight(alarmFile_->text().toStdString());
    if (const std::size_t slash = current.rfind('/'); slash != std::string::npos) {
        request.startDirectory = current.substr(0, slash);
    }
    request.filters = {{"WAV Files", "*.WAV *.wav"}};
    if (const auto chosen = ports_.ui.chooseFile(request); chosen && !chosen->empty()) {
        alarmFile_->setText(QString::fromStdString(*chosen));
        acceptAlarmFile();
    }
}

// With no file named, the user is sent to Browse. If playing fails, the focus moves to Browse.
void UpdateSchedule::playAlarm() {
    const std::string name = trimRight(alarmFile_->text().toStdString());
    if (name.empty()) {
        alarmBrowse_->setFocus();
        browseAlarm();
        return;
    }
    if (!ports_.sound.play(name)) {
        alarmBrowse_->setFocus();
    }
}

// collect runs first so the picker sees a Start in folder typed but not yet collected.
void UpdateSchedule::browseProgram() {
    collect();
    if (selectProgramFile(task_, ports_.ui)) {
        entries_.at("Comma&nd:")->setText(QString::fromStdString(task_.Command));
        entries_.at("Start &in:")->setText(QString::fromStdString(task_.Path));
    }
}

// A configured calendar takes the place of the built-in picker. The chosen date goes through the
// same accept path as a typed one.
void UpdateSchedule::pickNextDate() {
    collect();
    const std::int32_t date =
        ports_.calendar ? ports_.calendar(task_.Date, "Select Date", QString(), task_)
                        : pickDate(task_.Date, "Select Date", QString(), task_, ports_.clock,
                                   ports_.ui, ports_.settings.positionIni(), this);
    date_->setText(showDate(date));
    acceptNextDate();
}

// This differs from pickNextDate only in the field it edits and the "None" caption it passes, and
// it ends with the warning check instead of the next-date one.
void UpdateSchedule::pickWarningDate() {
    collect();
    const QString none = QStringLiteral("None");
    const std::int32_t date =
        ports_.calendar ? ports_.calendar(task_.AdvanceWarnDate, "Select Date", none, task_)
                        : pickDate(task_.AdvanceWarnDate, "Select Date", none, task_, ports_.clock,
                                   ports_.ui, ports_.settings.positionIni(), this);
    warnDate_->setText(showDate(date));
    acceptAdvanceWarning();
}

// A configured exceptions handler replaces the modal exceptions window; both work on task_.
void UpdateSchedule::openExceptions() {
    collect();
    if (ports_.exceptions) {
        ports_.exceptions(task_);
        return;
    }
    ScheduleExceptions window(task_, ports_.settings.positionIni(), this);
    window.exec();
}

// A script that cannot be copied is reported, and the insert still goes on.
void UpdateSchedule::copyScript(std::int32_t fromId, std::int32_t toId) {
    auto use = ports_.access.use(store::scriptingTable());
    if (!use.ok()) {
        return;
    }
    if (const store::ScriptCopy copied = store::copyTaskScript(use.table(), fromId, toId);
        !copied.added.ok()) {
        ports_.access.warnings().recordError(copied.added);
        ports_.access.warnings().show(14);
    }
}

// ---- OK and Cancel ----

bool UpdateSchedule::ok() {
    // A finished form does nothing. For an insert or change, entries that do not read back stop OK
    // before anything is written. A warning after the task clears the warning and also stops OK,
    // so the user sees the cleared fields.
    if (finished_) {
        return false;
    }
    if (request_ == store::Request::Insert || request_ == store::Request::Change) {
        if (!entriesReadBack()) {
            return false;
        }
        collect();
        checkNextDate();
        if (task_.Alarm != 0) {
            alarmFileRule();
        }
        if (!checkAdvanceWarning()) {
            return false;
        }
        const std::string type = task_.TaskType;
        // A task that runs a program but has no command gets "N/A", as the Command tab's tip
        // suggests for scripting only.
        if (trimRight(task_.Command).empty() && (type == "Run Program" || type == "Both")) {
            task_.Command = "N/A";
        }
    }
    // A failed save leaves the form open, or saveChange has already closed it through reject.
    if (!save()) {
        return false;
    }
    finished_ = true;
    response_ = store::Response::Completed;
    // Marked before saving, so done does not save the position a second time.
    positionSaved_ = true;
    widgets::saveWindowPosition(*this, ports_.settings.positionIni(), kSection);
    done(Accepted);
    return true;
}

bool UpdateSchedule::save() {
    using store::toRow;
    // Every OK applies the exceptions, an OK with nothing edited included: a holiday added since
    // the last save counts from then on. On a "Once" task they only clear its exception fields,
    // which belong to the record written here; a recurring task has them applied once it is saved,
    // since they may write it with its exception copy.
    const bool once = engine::scheduleKind(task_.ScheduleType) == engine::ScheduleKind::Once;
    if (once) {
        ports_.recurrence.applyExceptions(task_, false);
    }
    // A change with every field equal to the stored record writes nothing and stamps no change
    // date.
    if (request_ == store::Request::Change &&
        toRow(Schedule::fields(), task_) == toRow(Schedule::fields(), original_)) {
        if (!once) {
            applyExceptions();  // the task as stored is the task in the form
        }
        return true;
    }
    task_.NetworkUser = store::cutToCharacters(ports_.settings.values().userName, 30);
    task_.LastChangeDate = ports_.clock.today();
    task_.LastChangeTime = ports_.clock.now();
    // A copy had OriginalID zeroed in begin, so it becomes its own original here.
    if (task_.OriginalID == 0) {
        task_.OriginalID = task_.ID;
    }
    switch (record_.saveChange(task_, false, original_)) {
        case store::SaveOutcome::Saved:
            break;
        case store::SaveOutcome::KeepOpen:
            // KeepOpen shows task_ again and leaves the form up; Close rejects it, which cancels
            // an insert.
            display();
            return false;
        case store::SaveOutcome::Close:
            reject();
            return false;
    }
    // original_ now matches the stored record, so a later OK with no edits counts as unchanged.
    original_ = task_;
    if (!once) {
        applyExceptions();
    }
    return true;
}

void UpdateSchedule::applyExceptions() {
    // Holiday exceptions look the days up in Holidays: the form is one of its users meanwhile,
    // whoever else has it open.
    const store::FileAccess::Use holidays = ports_.access.use(store::holidaysTable());
    // The Holidays table stays open until this returns because holidays is a local that lives to
    // the end of the method.
    const engine::ExceptionsOutcome outcome = ports_.recurrence.applyExceptions(task_, false);
    if (!outcome.error.ok()) {
        // The task itself is saved; its exception copy could not be made.
        ports_.access.warnings().recordError(outcome.error);
        ports_.access.warnings().show(14);
    }
}

// Runs once. For an insert, the reserved record is deleted.
void UpdateSchedule::finishCancel() {
    if (finished_) {
        return;
    }
    finished_ = true;
    response_ = store::Response::Cancelled;
    if (request_ == store::Request::Insert) {
        // Deleting the reserved record takes the script copied to it along.
        record_.cancelReserved(original_);
    }
}

// OK, Cancel, Escape and closing the window all end here. Any result but Accepted cancels, the
// position is saved once, and the caller is told after the dialog has closed.
void UpdateSchedule::done(int r) {
    if (r != Accepted) {
        finishCancel();
    }
    if (!positionSaved_) {
        positionSaved_ = true;
        widgets::saveWindowPosition(*this, ports_.settings.positionIni(), kSection);
    }
    QDialog::done(r);
    // exchange clears the callback, so the destructor cannot report a second time.
    if (auto told = std::exchange(onFinished_, nullptr)) {
        told(response_, task_);
    }
}

// ---- The schedule lists' form ----

OpenTaskForm* ScheduleTaskForm::open(store::Request request, const Schedule& task, QWidget* owner,
                                     Finished finished) {
    TaskFormPorts ports = ports_;
    // Each form gets its own copy of the ports; pickedDay reads pickedDay_ when begin calls it.
    ports.pickedDay = [this] { return pickedDay_; };
    // The form floats over the frame, which stays usable; a list that is a window of its own
    // would pass its disabled state on to a form it parents.
    QWidget* parent = owner != nullptr && owner->window() != owner ? owner->window() : nullptr;
    auto* form = new UpdateSchedule(std::move(ports), parent);
    // The form deletes itself when closed, and its destructor or done reports the outcome.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // A form that does not open is deleted at once. Its response is read first and passed to the
    // caller with the task it was given, and nullptr tells the session that no form is open.
    if (!form->begin(request, task)) {
        const store::Response response = form->response();
        delete form;
        if (finished) {
            finished(response, task);
        }
        return nullptr;
    }
    // The callback is attached only once begin succeeds, so a failed begin reports once, here,
    // rather than also from the destructor.
    form->whenFinished(std::move(finished));
    form->setWindowModality(Qt::NonModal);
    form->show();
    // Asked again once the window is mapped: a form reopened from the frame's toolbar would
    // otherwise leave the focus with the frame that was just clicked.
    form->bringToFront();
    QTimer::singleShot(0, form, [form] { form->bringToFront(); });
    return form;
}

}  // namespace agendix::schedule_ui
