/*
 * Builds the two schedule list windows: a browser of one category's tasks with Add, Edit, Delete
 * and Close buttons, and a pick list of every task ordered by category and date. Both take their
 * columns from scheduleColumn, which turns a column title into a width and a text getter over a
 * Schedule record. The browser feeds a paged list of the schedule table, ranged on its category
 * through rangeOnCategory, to a BrowseList. It hands Add and Edit to a TaskFormSession when a task
 * form is configured. Edit and Delete first reread the highlighted task, so they act on the stored
 * record rather than the row as last drawn.
 */
#include "schedule_ui/ScheduleLists.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "store/DataDictionary.h"
#include "store/Picture.h"
#include "widgets/WindowPosition.h"

namespace agendix::schedule_ui {

namespace {

using store::Schedule;

// Above every text a key can hold: the end of a range on a text field.
constexpr const char* kTextEnd = "\xF4\x8F\xBF\xBF";

// Record text is read as UTF-8 when it is shown.
QString text(const std::string& value) {
    return QString::fromStdString(value);
}

// The highlighted task as stored now, watched for changes by other stations.
std::optional<Schedule> reread(store::StoredTable& stored, const Schedule* shown) {
    // No highlighted row, as in an empty list, yields nothing, so run reloads the list instead of
    // acting.
    if (shown == nullptr) {
        return std::nullopt;
    }
    store::Table<Schedule> table(stored);
    table.watch();
    Schedule task;
    // A record that is gone or cannot be read at its stored position gives nothing, and the caller
    // reloads rather than open a form on a stale row.
    if (!table.reget(shown->position, task).ok()) {
        return std::nullopt;
    }
    return task;
}

}  // namespace

widgets::BrowseColumn<Schedule> scheduleColumn(const QString& title,
                                               const store::Settings& settings) {
    // Only the Date and Time columns are coloured; a task with no colour gets an empty QVariant.
    auto colour = [](const Schedule& task) -> QVariant {
        const auto c = taskDateColour(task);
        return c ? QVariant(*c) : QVariant();
    };
    if (title == "Date") {
        // Wide enough for the longest date of the chosen picture: the longest month and day
        // names fall in September, on a Wednesday.
        const int longest =
            static_cast<int>(text(settings.formatDate(store::makeDate(9, 30, 2026))).size());
        // Example: a picture whose longest date is 18 characters gives width 21, and one of 7
        // characters or fewer gets the floor of 10. The text lambda holds settings by reference,
        // so the settings must outlive the column.
        return {title, std::max(10, longest + 3),
                [&settings](const Schedule& task) { return text(settings.formatDate(task.Date)); },
                nullptr, colour};
    }
    if (title == "Time") {
        // A fixed width of 9 is used for the time picture, whatever the settings.
        return {title, 9,
                [](const Schedule& task) { return text(store::formatTime("t3", task.Time, {})); },
                nullptr, colour};
    }
    if (title == "Category") {
        return {title, 20, [](const Schedule& task) { return text(task.Category); }};
    }
    if (title == "Task Type") {
        return {title, 17, [](const Schedule& task) { return text(task.TaskType); }};
    }
    if (title == "Schedule Type") {
        return {title, 14, [](const Schedule& task) { return text(task.ScheduleType); }};
    }
    // Any other title, Description included, falls back to the description column at width 30.
    return {title, 30, [](const Schedule& task) { return text(task.Description); }};
}

void rangeOnCategory(widgets::BrowseOrder<Schedule>& order, const std::string* category) {
    order.key = "KeyCategory";
    // The range is given as two bound records on KeyCategory: both hold the category, the start
    // with an empty description and the end with kTextEnd, so every description of that category
    // lies between them. The pointer is dereferenced at each call, so the string must outlive the
    // order.
    order.rangeBound = [category](Schedule& task, bool end) {
        task.Category = *category;
        task.Description = end ? kTextEnd : "";
    };
    // Rows match in any letter case, so a category stored as "work" stays in the range opened for
    // "Work".
    order.inRange = [category](const Schedule& task) {
        return text(task.Category).compare(text(*category), Qt::CaseInsensitive) == 0;
    };
    // Within the range, the text the order reads and writes is the description, the key's part
    // after the fixed category.
    order.text = [](const Schedule& task) { return task.Description; };
    order.setText = [](Schedule& task, const std::string& value) { task.Description = value; };
}

// use_ is built from ports_.access and is declared after ports_, so ports_ has already been moved
// in when use_ is initialised.
BrowseScheduleByCategory::BrowseScheduleByCategory(ScheduleBrowserPorts ports, std::string category,
                                                   QWidget* parent)
    : QWidget(parent),
      ports_(std::move(ports)),
      category_(std::move(category)),
      use_(ports_.access.use(store::scheduleTable())) {
    setWindowTitle(QStringLiteral("Browse Schedule for ") + text(category_));
    widgets::BrowseOrder<Schedule> order;
    order.tab = QStringLiteral("Category");
    // The order keeps a pointer to the member category_, so the range stays valid as long as this
    // widget lives.
    rangeOnCategory(order, &category_);
    std::vector<widgets::BrowseColumn<Schedule>> columns;
    for (const char* title : {"Description", "Date", "Time", "Task Type", "Schedule Type"}) {
        columns.push_back(scheduleColumn(title, ports_.settings));
    }
    // rows_ is created before list_ and forms_ because both keep a reference to it.
    rows_ = std::make_unique<widgets::PagedList<Schedule>>(
        use_.table(), std::vector{std::move(order)}, std::move(columns));
    list_ = new widgets::BrowseList(*rows_, this);
    // ports_.form may be null; the session then reports itself unavailable, and run falls back to
    // a direct delete.
    forms_ = std::make_unique<TaskFormSession>(ports_.form, *this, *list_, *rows_);

    auto* buttons = new QHBoxLayout;
    // Buttons are found later by their caption text, so these strings must match the captions
    // passed to button() exactly, ampersands included.
    for (const char* caption : {"&Add", "&Edit", "&Delete", "Cl&ose"}) {
        auto* pushButton = new QPushButton(caption, this);
        buttons_.push_back(pushButton);
        // The stretch before Close pushes it to the far right of the row.
        if (QString(caption) == "Cl&ose") {
            buttons->addStretch();
        }
        buttons->addWidget(pushButton);
    }
    connect(button("&Add"), &QPushButton::clicked, this, [this] { run(store::Request::Insert); });
    connect(button("&Edit"), &QPushButton::clicked, this, [this] { run(store::Request::Change); });
    connect(button("&Delete"), &QPushButton::clicked, this,
            [this] { run(store::Request::Delete); });
    connect(button("Cl&ose"), &QPushButton::clicked, this, [this] {
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        // Inside an MDI frame, closing the subwindow takes the frame down with this widget.
        sub != nullptr ? sub->close() : close();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    list_->setPopupEntries({widgets::PopupEntry::forButton(button("&Add")),
                            widgets::PopupEntry::forButton(button("&Edit")),
                            widgets::PopupEntry::forButton(button("&Delete"))});
    // The list's keys click the buttons, so a key does nothing while its button is disabled.
    connect(list_, &widgets::BrowseList::insertRequested, button("&Add"), &QPushButton::click);
    connect(list_, &widgets::BrowseList::editRequested, button("&Edit"), &QPushButton::click);
    connect(list_, &widgets::BrowseList::deleteRequested, button("&Delete"), &QPushButton::click);
    connect(list_, &widgets::BrowseList::currentMoved, this, [this] { updateButtons(); });

    // The column layout is restored before the first reload and saved in closeEvent under the same
    // section.
    list_->restoreLayout(ports_.settings.positionIni(), kSection);
    list_->reload();
}

// A linear search by exact caption; an unknown caption gives nullptr.
QPushButton* BrowseScheduleByCategory::button(const QString& caption) const {
    for (QPushButton* pushButton : buttons_) {
        if (pushButton->text() == caption) {
            return pushButton;
        }
    }
    return nullptr;
}

// Add and Edit need a task form. Delete does not, because run deletes through FormRecord when no
// form is available. Edit and Delete also need a row to act on.
void BrowseScheduleByCategory::updateButtons() {
    const bool any = !list_->empty();
    button("&Add")->setEnabled(ports_.form != nullptr);
    button("&Edit")->setEnabled(ports_.form != nullptr && any);
    button("&Delete")->setEnabled(any);
}

// Insert starts from an empty task set to this list's category. Change and Delete start from the
// record as stored now.
void BrowseScheduleByCategory::run(store::Request request) {
    Schedule task;
    if (request != store::Request::Insert) {
        auto stored = reread(use_.table(), rows_->currentRecord());
        if (!stored) {
            list_->reload();
            return;
        }
        task = *stored;
    } else {
        task.Category = category_;
    }
    // With a form, the session does the work. Without one, only Delete acts, and Add or Edit just
    // reload.
    if (forms_->available()) {
        forms_->run(request, task);
        return;
    }
    // A completed delete positions the list on the deleted task's key, so it stands where the task
    // was. Any other outcome reloads the list.
    if (request == store::Request::Delete &&
        store::FormRecord<Schedule>(ports_.access, store::scheduleTable()).requestDelete(task) ==
            store::Response::Completed) {
        rows_->showRecord(task);
        list_->showPage();
    } else {
        list_->reload();
    }
}

// While a form is open the navigation goes to it and may reopen it; the list moves by itself only
// when no form is open.
void BrowseScheduleByCategory::navigate(widgets::Navigation navigation) {
    if (!forms_->navigate(
            navigation, [this] { run(store::Request::Insert); },
            [this] { run(store::Request::Change); })) {
        list_->navigate(navigation);
    }
}

// The session is reset first because an open form and the session refer to list_ and rows_.
BrowseScheduleByCategory::~BrowseScheduleByCategory() {
    // The list reads its rows until it is gone; the rows go with the members, before the
    // children.
    forms_.reset();
    delete list_;
}

// An open form keeps the list open. Otherwise the column layout and window position are saved, and
// the position is taken from the MDI subwindow when there is one, since that is the window the
// user moves.
void BrowseScheduleByCategory::closeEvent(QCloseEvent* event) {
    if (forms_->holdsClose()) {
        event->ignore();
        return;
    }
    list_->saveLayout(ports_.settings.positionIni(), kSection);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    widgets::saveWindowPosition(sub != nullptr ? static_cast<QWidget&>(*sub) : *this,
                                ports_.settings.positionIni(), kSection);
    event->accept();
}

namespace {

// The pick list shows only date, time and description.
std::vector<widgets::BrowseColumn<Schedule>> selectColumns(const store::Settings& settings) {
    std::vector<widgets::BrowseColumn<Schedule>> columns;
    for (const char* title : {"Date", "Time", "Description"}) {
        columns.push_back(scheduleColumn(title, settings));
    }
    return columns;
}

// One order on KeyCategoryDate with no range, so every task is listed, and typed lookups match the
// category.
std::vector<widgets::BrowseOrder<Schedule>> selectOrders() {
    widgets::BrowseOrder<Schedule> order;
    order.tab = QStringLiteral("Category/Date");
    order.key = "KeyCategoryDate";
    order.text = [](const Schedule& task) { return task.Category; };
    order.setText = [](Schedule& task, const std::string& value) { task.Category = value; };
    return {std::move(order)};
}

}  // namespace

// The public constructor gets the Use first and passes it to the private one. This lets the
// Chooser base, which is built before any member, be given the table, and then the Use is kept in
// use_ for the chooser's life.
SelectSchedule::SelectSchedule(store::FileAccess& access, store::Settings& settings,
                               QWidget* parent)
    : SelectSchedule(access.use(store::scheduleTable()), settings, parent) {}

SelectSchedule::SelectSchedule(store::FileAccess::Use use, store::Settings& settings,
                               QWidget* parent)
    : widgets::Chooser<Schedule>(use.table(), selectOrders(), selectColumns(settings),
                                 widgets::ChooserSetup{QStringLiteral("Select Task"),
                                                       QStringLiteral("&Select Category"),
                                                       kSection,
                                                       {520, 380}},
                                 settings.positionIni(), parent),
      use_(std::move(use)) {}

}  // namespace agendix::schedule_ui
