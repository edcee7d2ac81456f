/*
 * Window listing the schedule in four views: one day, all by date, by category, and the tasks
 * tagged by a search. Each view has its own page of tools above the list. PagedList pages through
 * the schedule table in the chosen view's order, and TaskFormSession runs the add, edit and delete
 * forms over it. The window registers with the scheduler tick to be refreshed when the schedule
 * changes, and a timer moves the day view on at midnight. Before acting on a task it re-reads it,
 * because another station may have changed or deleted it since it was shown.
 */
#include "schedule_ui/BrowseSchedule.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <climits>

#include "schedule_ui/Calendar.h"
#include "schedule_ui/ScheduleLists.h"
#include "store/DataDictionary.h"
#include "store/Picture.h"
#include "store/StandardDate.h"
#include "widgets/WindowPosition.h"

namespace agendix::schedule_ui {

namespace {

using store::Schedule;

// Date and time are packed into one sortable number, date times this plus time. Date 3, time 100
// gives 25 920 103, and setNumber splits it back into floor(25 920 103 / 8 640 001) = 3 with
// remainder 100.
constexpr double kTimesPerDay = 8'640'001.0;

// Draws a 16×16 box with a mark for the state: a tick for done, an arrow for skip, a barred circle
// for disabled, and an empty box for not done.
QIcon drawIcon(TaskState state) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(64, 64, 64), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(2, 2, 11, 11);
    switch (state) {
        case TaskState::Done:
            painter.setPen(QPen(QColor(0, 128, 0), 2));
            painter.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
            break;
        case TaskState::Skip:
            painter.setPen(QPen(QColor(0, 0, 255), 2));
            painter.drawLine(4, 8, 11, 8);
            painter.drawPolyline(QPolygon({QPoint(8, 5), QPoint(11, 8), QPoint(8, 11)}));
            break;
        case TaskState::Disabled:
            painter.setPen(QPen(QColor(128, 128, 128), 2));
            painter.drawEllipse(4, 4, 7, 7);
            painter.drawLine(5, 10, 10, 5);
            break;
        case TaskState::NotDone:
            break;
    }
    return QIcon(pixmap);
}

bool isProgramTask(const Schedule& task) {
    // An empty TaskType is never a program task.
    return !task.TaskType.empty() && (task.TaskType.front() == 'R' || task.TaskType.front() == 'B');
}

}  // namespace

// Completed wins over skip, which wins over disabled. A completed task that is also disabled shows
// as done.
TaskState taskState(const Schedule& task) {
    if (task.Completed == 1) {
        return TaskState::Done;
    }
    if (task.SkipNextTime == 1) {
        return TaskState::Skip;
    }
    if (task.Disabled != 0) {
        return TaskState::Disabled;
    }
    return TaskState::NotDone;
}

QString taskStateIconName(TaskState state) {
    switch (state) {
        case TaskState::Done:
            return QStringLiteral("~done.ico");
        case TaskState::Skip:
            return QStringLiteral("~skip.ico");
        case TaskState::Disabled:
            return QStringLiteral("~disabled.ico");
        case TaskState::NotDone:
            break;
    }
    return QStringLiteral("~notdone.ico");
}

QIcon taskStateIcon(TaskState state) {
    // The array is built once, in the order Done, Skip, Disabled, NotDone, and indexed by the
    // enum's value. The enum's numbering must keep that order.
    static const QIcon icons[] = {drawIcon(TaskState::Done), drawIcon(TaskState::Skip),
                                  drawIcon(TaskState::Disabled), drawIcon(TaskState::NotDone)};
    return icons[static_cast<int>(state)];
}

std::optional<QColor> taskDateColour(const Schedule& task) {
    // The order here is the reverse of taskState: a disabled task is grey even when marked to
    // skip. No colour means the list's default colour.
    if (task.Disabled != 0) {
        return QColor(128, 128, 128);
    }
    if (task.SkipNextTime == 1) {
        return QColor(0, 0, 255);
    }
    return std::nullopt;
}

BrowseSchedule::BrowseSchedule(ScheduleBrowserPorts ports, QWidget* parent)
    : QWidget(parent), ports_(std::move(ports)), use_(ports_.access.use(store::scheduleTable())) {
    const store::SettingValues& settings = ports_.settings.values();
    setWindowTitle(settings.multiUser && !settings.userName.empty()
                       ? QStringLiteral("View Schedule - ") +
                             QString::fromStdString(settings.userName)
                       : QStringLiteral("View Schedule"));
    activeOnly_ = settings.activeOnly;
    selectedDay_ = ports_.clock.today();
    // lastSeenDate_ starts equal to the shown day, so checkDate follows today from the start.
    lastSeenDate_ = selectedDay_;
    if (ports_.selectedDayChanged) {
        ports_.selectedDayChanged(selectedDay_);
    }

    // The order matters: the list reads rows_, and the form session takes the list and rows_.
    rows_ = std::make_unique<widgets::PagedList<Schedule>>(use_.table(), orders(), columns());
    list_ = new widgets::BrowseList(*rows_, this);
    forms_ = std::make_unique<TaskFormSession>(ports_.form, *this, *list_, *rows_);

    // The view's own tools: the day of the day view, the category of the category view.
    // One page of tools per view, all as high as the highest, so the tabs below stay where
    // they are when the view changes.
    tools_ = new QStackedWidget(this);
    // Pages are numbered in the order they are added: day 0, all by date 1, category 2, search 3.
    // That matches the order of the views from orders(), because tools_ shows the page whose index
    // is view().
    auto toolPage = [this] {
        auto* page = new QWidget(tools_);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        tools_->addWidget(page);
        return row;
    };
    QHBoxLayout* dayTools = toolPage();
    toolPage();  // "All by Date" has no tools of its own
    QHBoxLayout* categoryTools = toolPage();
    QHBoxLayout* searchTools = toolPage();
    pickDayButton_ = new QPushButton(QStringLiteral("&Pick Day"), this);
    pickDayButton_->setToolTip(QStringLiteral("Choose the day to show from a calendar"));
    dayEntry_ = new QLineEdit(this);
    dayEntry_->setAccessibleName(QStringLiteral("Day"));
    dayEntry_->setToolTip(QStringLiteral("The day shown; type another and press Enter"));
    dayEntry_->setMaxLength(30);
    categoryChoice_ = new QComboBox(this);
    categoryChoice_->setEditable(true);
    categoryChoice_->setAccessibleName(QStringLiteral("Category"));
    categoryChoice_->setToolTip(QStringLiteral("Choose the category to show"));
    searchButton_ = new QPushButton(QStringLiteral("&Search..."), this);
    searchButton_->setToolTip(QStringLiteral("Search the Schedule"));
    searchButton_->setEnabled(bool(ports_.search));
    dayTools->addWidget(pickDayButton_);
    dayTools->addWidget(dayEntry_);
    dayTools->addStretch();
    categoryTools->addWidget(categoryChoice_, 1);
    categoryTools->addStretch();
    searchTools->addWidget(searchButton_);
    searchTools->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("&Add"), QStringLiteral("Add a new task (tabbed)"),
                                 &BrowseSchedule::addTask));
    buttons->addWidget(addButton(QStringLiteral("Cop&y"),
                                 QStringLiteral("Copy the highlighted task to a new task"),
                                 &BrowseSchedule::copyTask));
    buttons->addWidget(addButton(QStringLiteral("&Edit"),
                                 QStringLiteral("Edit the highlighted task"),
                                 &BrowseSchedule::editTask));
    buttons->addWidget(addButton(QStringLiteral("&Delete"),
                                 QStringLiteral("Delete the highlighted task"),
                                 &BrowseSchedule::deleteTask));
    buttons->addWidget(
        addButton(QStringLiteral("Reschedule"),
                  QStringLiteral("Rescheduling Wizard - ideal for holidays, and temporary changes"),
                  nullptr));
    buttons->addWidget(addButton(QStringLiteral("Run Now"),
                                 QStringLiteral("Run the highlighted task"),
                                 &BrowseSchedule::runNow));
    buttons->addStretch();
    QPushButton* closeButton =
        addButton(QStringLiteral("Cl&ose"), QStringLiteral("Close this window"), nullptr);
    connect(closeButton, &QPushButton::clicked, this, [this] { windowFrame()->close(); });
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    auto buttonEntry = [this](const char* caption) {
        return widgets::PopupEntry::forButton(button(caption));
    };
    // Most entries click the buttons, so they follow the buttons' enabled state.
    // QAbstractButton::click does nothing on a disabled button.
    list_->setPopupEntries({
        buttonEntry("&Add"),
        buttonEntry("&Edit"),
        buttonEntry("&Delete"),
        widgets::PopupEntry::separator(),
        buttonEntry("Cop&y"),
        buttonEntry("Reschedule"),
        buttonEntry("Run Now"),
        widgets::PopupEntry::separator(),
        {QStringLiteral("Quick Start"),
         [this] { return !list_->empty() && bool(ports_.quickStart); }, [this] { quickStart(); }},
        widgets::PopupEntry::separator(),
        {QStringLiteral("&Scripting"),
         [this] {
             const Schedule* task = rows_->currentRecord();
             return task != nullptr && isProgramTask(*task) && bool(ports_.editScript);
         },
         [this] {
             if (const Schedule* task = rows_->currentRecord()) {
                 ports_.editScript(*task);
             }
         }},
        widgets::PopupEntry::separator(),
        {QStringLiteral("Show Active Only"), [this] { return !activeOnly_; },
         [this] { setActiveOnly(true); }},
        {QStringLiteral("Show All"), [this] { return activeOnly_; },
         [this] { setActiveOnly(false); }},
    });

    // Keyboard requests are sent through the buttons too, so a disabled button also blocks its
    // key.
    connect(list_, &widgets::BrowseList::insertRequested, this,
            [this] { button("&Add")->click(); });
    connect(list_, &widgets::BrowseList::deleteRequested, this,
            [this] { button("&Delete")->click(); });
    connect(list_, &widgets::BrowseList::editRequested, this, [this] { button("&Edit")->click(); });
    // The current row can move when the tab changes, so the tool page follows the view here.
    connect(list_, &widgets::BrowseList::currentMoved, this, [this] {
        updateButtons();
        tools_->setCurrentIndex(view());
    });
    // The search tags the tasks of the "Selected" view; the list keeps its task when it still
    // passes.
    connect(searchButton_, &QPushButton::clicked, this, [this] {
        if (ports_.search && ports_.search(this)) {
            list_->reload();
        }
    });
    // "&Pick Day" opens the month calendar on the day shown, every day choosable; the date
    // entry beside it is the quick way for the keyboard.
    connect(pickDayButton_, &QPushButton::clicked, this, [this] {
        const std::int32_t day =
            pickDate(selectedDay_, QString(), QString(), store::Schedule{}, ports_.clock, ports_.ui,
                     ports_.settings.positionIni(), this);
        if (day != selectedDay_) {
            pickDay(day);
        }
    });
    connect(dayEntry_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished fires again when the error message takes the focus. refusingDay_ keeps
        // that second signal from reporting the same text twice, and the modified flag ignores
        // leaving the entry untouched.
        if (dayEntry_->isModified() && !refusingDay_) {
            acceptDayEntry();
        }
    });
    connect(categoryChoice_, &QComboBox::textActivated, this,
            [this](const QString& text) { chooseCategory(text.toStdString()); });
    // The categories to choose from: the category list is short, read it whole.
    if (auto categories = ports_.access.use(store::categoriesTable(),
                                            {.createIfMissing = false, .quietIfMissing = true});
        categories.ok()) {
        store::Table<store::Categories> table(categories.table());
        table.setKey("KeyCategory");
        store::Categories category;
        while (table.next(category).ok()) {
            categoryChoice_->addItem(QString::fromStdString(category.Category));
        }
    }
    // The category view starts on the first category listed.
    category_ = categoryChoice_->currentText().toStdString();

    if (ports_.addBrowser) {
        // A browserId_ of 0 means the window is not registered; the destructor and closeEvent both
        // test it.
        browserId_ = ports_.addBrowser([this] { refresh(); });
    }
    connect(&timer_, &QTimer::timeout, this, &BrowseSchedule::checkDate);
    timer_.start(kTimerPeriod * 10);

    list_->restoreLayout(ports_.settings.positionIni(), kSection);
    updateDayCaption();
    // The view opened depends on the fullSchedule setting; reload fills it only after the layout
    // and caption are set.
    rows_->setOrder(settings.fullSchedule ? AllByDate : DayView);
    list_->reload();
}

BrowseSchedule::~BrowseSchedule() {
    // The day entry loses the focus while the children go, after this window has stopped being
    // a schedule list: it must not call back in then.
    disconnect(dayEntry_, nullptr, this, nullptr);
    // closeEvent may already have unregistered and zeroed the id. In that case this is skipped, so
    // the tick never calls a window that is going away.
    if (browserId_ != 0 && ports_.removeBrowser) {
        ports_.removeBrowser(browserId_);
    }
    // The list reads its headings and rows from rows_ until it is gone; a window destroyed while
    // shown hides it (and its heading asks again) only after the members are gone.
    forms_.reset();
    delete list_;
    list_ = nullptr;
}

QWidget* BrowseSchedule::windowFrame() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub != nullptr ? static_cast<QWidget*>(sub) : this;
}

void BrowseSchedule::navigate(widgets::Navigation navigation) {
    if (!forms_->navigate(
            navigation, [this] { addTask(); }, [this] { editTask(); })) {
        list_->navigate(navigation);
    }
}

void BrowseSchedule::closeEvent(QCloseEvent* event) {
    // An open form can refuse the close. The event is ignored, and the window and its registration
    // stay.
    if (forms_->holdsClose()) {
        event->ignore();
        return;
    }
    // saved_ makes the layout save and unregistering happen once, even if the window gets more
    // than one close event.
    if (!saved_) {
        saved_ = true;
        if (browserId_ != 0 && ports_.removeBrowser) {
            ports_.removeBrowser(browserId_);
            browserId_ = 0;
        }
        list_->saveLayout(ports_.settings.positionIni(), kSection);
        widgets::saveWindowPosition(*windowFrame(), ports_.settings.positionIni(), kSection);
    }
    event->accept();
}

QPushButton* BrowseSchedule::addButton(const QString& caption, const QString& tip,
                                       void (BrowseSchedule::*command)()) {
    auto* pushButton = new QPushButton(caption, this);
    pushButton->setToolTip(tip);
    pushButton->setStatusTip(tip);
    if (command != nullptr) {
        connect(pushButton, &QPushButton::clicked, this, [this, command] { (this->*command)(); });
    } else if (caption == QStringLiteral("Reschedule")) {
        pushButton->setEnabled(false);  // the rescheduling wizard is not part of the program yet
    }
    // Buttons are kept in buttons_ so button() can find them by caption.
    buttons_.push_back(pushButton);
    return pushButton;
}

// Matches the exact caption, mnemonic "&" included. It returns nullptr when nothing matches, and
// callers dereference the result, so each caption used must be one given to addButton.
QPushButton* BrowseSchedule::button(const QString& caption) const {
    for (QPushButton* pushButton : buttons_) {
        if (pushButton->text() == caption) {
            return pushButton;
        }
    }
    return nullptr;
}

bool BrowseSchedule::passesActiveOnly(const Schedule& task) const {
    // With activeOnly_ off every task passes; with it on, a task must be neither disabled nor
    // completed.
    return !activeOnly_ || (task.Disabled == 0 && task.Completed == 0);
}

std::vector<widgets::BrowseOrder<Schedule>> BrowseSchedule::orders() {
    auto byDate = [this](QString tab) {
        widgets::BrowseOrder<Schedule> order;
        order.tab = std::move(tab);
        order.key = "KeyDate";
        order.accept = [this](const Schedule& task) { return passesActiveOnly(task); };
        order.number = [](const Schedule& task) { return task.Date * kTimesPerDay + task.Time; };
        order.setNumber = [](Schedule& task, double value) {
            task.Date = static_cast<std::int32_t>(std::floor(value / kTimesPerDay));
            task.Time = static_cast<std::int32_t>(value - task.Date * kTimesPerDay);
        };
        return order;
    };
    widgets::BrowseOrder<Schedule> day = byDate(QStringLiteral("Day Schedule"));
    // The day view is bounded from (day, time 0) to (day, INT32_MAX), so every time of that day
    // falls inside.
    day.rangeBound = [this](Schedule& task, bool end) {
        task.Date = selectedDay_;
        task.Time = end ? INT32_MAX : 0;
    };
    day.inRange = [this](const Schedule& task) { return task.Date == selectedDay_; };

    widgets::BrowseOrder<Schedule> category;
    category.tab = QStringLiteral("All by Category");
    // The order keeps a pointer to category_, so chooseCategory changes its range without
    // rebuilding the orders.
    rangeOnCategory(category, &category_);
    category.accept = [this](const Schedule& task) { return passesActiveOnly(task); };

    widgets::BrowseOrder<Schedule> selected = byDate(QStringLiteral("Selected"));
    selected.accept = [this](const Schedule& task) {
        return passesActiveOnly(task) && ports_.tagged && ports_.tagged(task.ID);
    };
    // Without a tagged port, the Selected view is empty rather than listing every task.
    selected.isEmpty = [this] { return !ports_.tagged; };

    // Orders are indexed by view, so this order must match the View values and the tool pages.
    return {day, byDate(QStringLiteral("All by Date")), category, selected};
}

std::vector<widgets::BrowseColumn<Schedule>> BrowseSchedule::columns() {
    std::vector<widgets::BrowseColumn<Schedule>> list{
        {QString(), 2, nullptr,
         [](const Schedule& task) { return QVariant(taskStateIcon(taskState(task))); }, nullptr,
         QStringLiteral("State: done, skip next time, disabled or still to do")}};
    for (const char* title :
         {"Date", "Time", "Category", "Description", "Task Type", "Schedule Type"}) {
        list.push_back(scheduleColumn(title, ports_.settings));
    }
    return list;
}

void BrowseSchedule::updateDayCaption() {
    list_->tabs()->setTabText(DayView,
                              QString::fromStdString(ports_.settings.formatDate(selectedDay_)));
    // The tab shows the date in the display format; the entry uses the typing picture, so its text
    // can be edited and read back.
    dayEntry_->setText(QString::fromStdString(store::formatDate(
        store::entryDatePicture(ports_.settings.values().dateFormat), selectedDay_, {})));
    // Clearing the modified flag means that leaving the entry untouched does not re-parse it.
    dayEntry_->setModified(false);
}

void BrowseSchedule::acceptDayEntry() {
    const std::string picture = store::entryDatePicture(ports_.settings.values().dateFormat);
    const std::string typed = dayEntry_->text().trimmed().toStdString();
    if (const auto day = store::parseEnteredDate(picture, typed)) {
        dayEntry_->setModified(false);
        // When the day is unchanged, the entry is just rewritten in the picture's form; for
        // example, "2026-12-31" is redisplayed in the set date format.
        if (*day != selectedDay_) {
            pickDay(*day);
        } else {
            updateDayCaption();
        }
        return;
    }
    refusingDay_ = true;
    ports_.ui.message(
        {"\"" + typed + "\" is not a date for the Day to show. Type the date as " +
             store::formatDate(picture, store::makeDate(12, 31, 2026), {}) + " or as 2026-12-31.",
         "Invalid Date", platform::MessageIcon::Exclamation, platform::Ok, platform::Ok});
    refusingDay_ = false;
    dayEntry_->setFocus(Qt::OtherFocusReason);
    dayEntry_->selectAll();
}

void BrowseSchedule::updateButtons() {
    const bool any = !list_->empty();
    const bool form = ports_.form != nullptr;
    button("&Add")->setEnabled(form);
    button("Cop&y")->setEnabled(form && any);
    button("&Edit")->setEnabled(form && any);
    // Delete needs rows but not a form: without a form, deleteTask deletes through FormRecord.
    button("&Delete")->setEnabled(any);
    button("Run Now")->setEnabled(any && bool(ports_.runNow));
}

void BrowseSchedule::setView(View view) {
    rows_->setOrder(view);
    list_->showPage();
}

void BrowseSchedule::pickDay(std::int32_t day) {
    selectedDay_ = day;
    if (ports_.selectedDayChanged) {
        ports_.selectedDayChanged(day);
    }
    updateDayCaption();
    // Only the day view moves to the new day's first task; other views keep their place.
    if (view() == DayView) {
        rows_->home();
        list_->showPage();
    }
}

void BrowseSchedule::chooseCategory(const std::string& category) {
    category_ = category;
    // setEditText is skipped when the text already matches, so text the user typed is not
    // rewritten.
    if (categoryChoice_->currentText().toStdString() != category) {
        categoryChoice_->setEditText(QString::fromStdString(category));
    }
    if (view() == ByCategory) {
        rows_->home();
        list_->showPage();
    }
}

void BrowseSchedule::setActiveOnly(bool on) {
    activeOnly_ = on;
    list_->reload();
}

void BrowseSchedule::checkDate() {
    const std::int32_t today = ports_.clock.today();
    if (today == lastSeenDate_) {
        return;
    }
    // The view follows midnight only if it was showing the old today. For example, showing day 100
    // when today turns 101 moves the view to 101; showing day 95 leaves it there.
    const bool followToday = selectedDay_ == lastSeenDate_;
    lastSeenDate_ = today;
    if (followToday) {
        pickDay(today);
    }
}

std::optional<Schedule> BrowseSchedule::highlightedTask() {
    const Schedule* shown = rows_->currentRecord();
    if (shown == nullptr) {
        return std::nullopt;
    }
    // Re-reads the shown record by position with watching on, so later changes by another station
    // can be detected.
    store::Table<Schedule> table(use_.table());
    table.watch();
    Schedule task;
    if (!table.reget(shown->position, task).ok()) {
        // Deleted by another station since it was shown.
        list_->reload();
        return std::nullopt;
    }
    return task;
}

void BrowseSchedule::addTask() {
    Schedule task;
    if (view() == ByCategory) {
        // In the category view, a new task starts in the category being shown.
        task.Category = category_;
    }
    // The callback passes the current day to selectedDayChanged again.
    forms_->run(store::Request::Insert, task, [this] {
        if (ports_.selectedDayChanged) {
            ports_.selectedDayChanged(selectedDay_);
        }
    });
}

void BrowseSchedule::copyTask() {
    if (auto task = highlightedTask()) {
        if (view() == ByCategory) {
            // A copy is made from the freshly read record, so it reflects the file, not the row as
            // shown.
            task->Category = category_;
        }
        forms_->run(store::Request::Insert, *task);
    }
}

void BrowseSchedule::editTask() {
    if (auto task = highlightedTask()) {
        forms_->run(store::Request::Change, *task);
    }
}

void BrowseSchedule::deleteTask() {
    auto task = highlightedTask();
    if (!task) {
        return;
    }
    // With a form, the user confirms the delete there; without one, FormRecord deletes the task
    // directly.
    if (forms_->available()) {
        forms_->run(store::Request::Delete, *task);
        return;
    }
    store::FormRecord<Schedule> record(ports_.access, store::scheduleTable());
    if (record.requestDelete(*task) == store::Response::Completed) {
        rows_->showRecord(*task);  // gone: the list stands on the task that followed it
        list_->showPage();
    }
}

void BrowseSchedule::runNow() {
    if (auto task = highlightedTask(); task && ports_.runNow) {
        ports_.runNow(*task);
        // The list is reloaded so it shows the task as the file now holds it.
        list_->reload();
    }
}

void BrowseSchedule::quickStart() {
    if (auto task = highlightedTask(); task && ports_.quickStart) {
        ports_.quickStart(*task, this);
        list_->reload();
    }
}

BrowseSchedule* openScheduleBrowser(ScheduleBrowserPorts ports, QMdiArea& area) {
    // The position settings are read before ports is moved into the window.
    const store::IniFile position = ports.settings.positionIni();
    auto* browser = new BrowseSchedule(std::move(ports));
    // WA_DeleteOnClose makes closing the window delete it, which runs the destructor's
    // unregistering.
    browser->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area.addSubWindow(browser);
    sub->resize(760, 420);
    // The default size is kept only when no saved position restores one.
    widgets::restoreWindowPosition(*sub, position, BrowseSchedule::kSection);
    browser->show();
    widgets::placeInArea(*sub);
    // Reloaded again once shown, when the list knows its real height for a page.
    browser->list().reload();
    return browser;
}

}  // namespace agendix::schedule_ui
