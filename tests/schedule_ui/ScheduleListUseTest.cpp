// The schedule list as a new user works it: the mouse and keys that edit, Tab, a layout that
// stays put, and dates in one picture.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <functional>

#include "schedule_ui/ScheduleListFixture.h"
#include "store/Picture.h"

namespace agendix::schedule_ui {
namespace {

using testing::makeDate;
using testing::makeTime;
using testing::Schedule;

// Notes what the list asks of the form and ends at once.
class RecordingForm final : public TaskForm {
  public:
    // Stores the request with the task's description, then calls finished with Cancelled and the
    // task as given before returning. Each edit the list starts has therefore ended by the time
    // the test looks, and no open form is handed back.
    OpenTaskForm* open(store::Request request, const Schedule& t, QWidget*,
                       Finished finished) override {
        asked.emplace_back(request, t.Description);
        finished(store::Response::Cancelled, t);
        return nullptr;
    }
    // One entry per call to open, in call order; each case clears it and then expects exactly one
    // entry, or none.
    std::vector<std::pair<store::Request, std::string>> asked;
};

class ScheduleListUseTest : public testing::ScheduleListFixture {
  protected:
    // The fixture's form_ is pointed at the recorder before any list is opened, which is how the
    // tests below see what the list asks for.
    ScheduleListUseTest() { form_ = &recording_; }

    // The fixed 900 by 420 size keeps row rectangles and column widths the same from run to run,
    // and the wait for an active window comes before any key or focus check. EXPECT_TRUE is used
    // rather than ASSERT_TRUE because gtest's fatal ASSERT macros only work in functions that
    // return void.
    std::unique_ptr<BrowseSchedule> openShown() {
        auto browser = open();
        browser->resize(900, 420);
        browser->show();
        browser->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(browser.get()));
        browser->setView(BrowseSchedule::AllByDate);
        return browser;
    }
    // visualRect gives the cell's rectangle in viewport coordinates, the same ones the mouse
    // events below are sent in, so its centre lands on that row.
    static QRect rowRect(BrowseSchedule& browser, int row) {
        QTableView* view = browser.list().view();
        return view->visualRect(view->model()->index(row, 4));
    }

    RecordingForm recording_;
};

// Two tasks on the same day at 9:00 and 12:00, so by date Standup is row 0 and Lunch row 1; every
// case must end up editing Lunch.
TEST_F(ScheduleListUseTest, DoubleClickAndEnterEditTheRow) {
    add(task("Standup", makeDate(3, 2, 2026), makeTime(9, 0)));
    add(task("Lunch", makeDate(3, 2, 2026), makeTime(12, 0)));
    struct Case {
        const char* name;
        std::function<void(BrowseSchedule&)> act;
    };
    const Case cases[] = {
        {"a double click on the second row",
         [](BrowseSchedule& b) {
             QTest::mouseDClick(b.list().view()->viewport(), Qt::LeftButton, {},
                                rowRect(b, 1).center());
         }},
        {"Enter",
         [](BrowseSchedule& b) {
             // A fresh list highlights the first row, so one NextRecord moves the highlight from
             // Standup to Lunch before the key is pressed.
             b.list().navigate(widgets::Navigation::NextRecord);
             QTest::keyClick(b.list().view(), Qt::Key_Return);
         }},
        {"Enter on the keypad",
         [](BrowseSchedule& b) {
             b.list().navigate(widgets::Navigation::NextRecord);
             QTest::keyClick(b.list().view(), Qt::Key_Enter, Qt::KeypadModifier);
         }},
        {"Ctrl+Enter",
         [](BrowseSchedule& b) {
             b.list().navigate(widgets::Navigation::NextRecord);
             QTest::keyClick(b.list().view(), Qt::Key_Return, Qt::ControlModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording_.asked.clear();
        // A new list per case, so focus and highlight left by one case cannot carry into the next.
        auto browser = openShown();
        browser->list().view()->setFocus();
        c.act(*browser);
        // Lets anything the key or click queued run before the requests are counted.
        QCoreApplication::processEvents();
        // ASSERT, so the [0] look-ups below only run when there is exactly one request.
        ASSERT_EQ(recording_.asked.size(), 1u);
        EXPECT_EQ(recording_.asked[0].first, store::Request::Change);
        EXPECT_EQ(recording_.asked[0].second, "Lunch");
    }
    // A double click below the last row edits nothing.
    recording_.asked.clear();
    auto browser = openShown();
    // With two rows in a 420 pixel high window, 200 pixels below the second row's centre is empty
    // viewport, where the double click hits no row.
    QTest::mouseDClick(browser->list().view()->viewport(), Qt::LeftButton, {},
                       rowRect(*browser, 1).center() + QPoint(0, 200));
    EXPECT_TRUE(recording_.asked.empty());
}

TEST_F(ScheduleListUseTest, TabLeavesTheListForTheButtons) {
    add(task("Standup", makeDate(3, 2, 2026), makeTime(9, 0)));
    add(task("Lunch", makeDate(3, 2, 2026), makeTime(12, 0)));
    auto browser = openShown();
    QTableView* view = browser->list().view();
    // The view gets focus as if reached by keyboard; the ASSERT stops the test if focus did not
    // land there, since the Tab check would then prove nothing.
    view->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), view);
    EXPECT_NE(qobject_cast<QPushButton*>(QApplication::focusWidget()), nullptr)
        << "Tab reaches the buttons";
    // The highlight is still on the first row, Standup, after focus has moved away.
    EXPECT_EQ(highlighted(*browser), "Standup") << "and leaves the highlight where it was";
}

TEST_F(ScheduleListUseTest, TheTabsStayPutWhenTheViewChanges) {
    auto browser = openShown();
    QTabBar* tabs = browser->list().tabs();
    // The tab bar's top-left is taken in the browser's coordinates, so a shift anywhere between
    // the tab bar and the window shows up.
    const QPoint first = tabs->mapTo(browser.get(), QPoint());
    for (auto view : {BrowseSchedule::AllByDate, BrowseSchedule::ByCategory,
                      BrowseSchedule::Selected, BrowseSchedule::DayView}) {
        // The view enumerators are used directly as tab indexes, so they must match the order of
        // the tabs.
        tabs->setCurrentIndex(view);
        // Layout changes are applied through the event loop, so the position is read only after it
        // has run.
        QCoreApplication::processEvents();
        EXPECT_EQ(tabs->mapTo(browser.get(), QPoint()), first) << "view " << view;
    }
}

TEST_F(ScheduleListUseTest, ColumnsShowTheirWholeTextAndTheIconColumnSaysWhatItIs) {
    settings_.values().dateFormat = "d4";
    Schedule t = task("Standup", makeDate(9, 30, 2026), makeTime(10, 30), "Household chores");
    t.ScheduleType = "Day of Month";
    add(t);
    auto browser = openShown();
    QTableView* view = browser->list().view();
    QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), 1);
    const QFontMetrics metrics = view->fontMetrics();
    // The last column stretches to the edge; the others must hold their text.
    for (int column = 1; column + 1 < model->columnCount(); ++column) {
        // Columns 1 up to the one before the last are checked; column 0 is the icon column, whose
        // header is checked below instead. Each checked column must be at least the text's advance
        // plus 8 pixels wide.
        const QString text = model->data(model->index(0, column)).toString();
        SCOPED_TRACE(text.toStdString());
        EXPECT_GE(view->columnWidth(column), metrics.horizontalAdvance(text) + 8);
    }
    // The icon column needs a header tooltip, and the same words must be given to screen readers
    // as its accessible text.
    const QString tip = model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString();
    EXPECT_FALSE(tip.isEmpty());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(), tip);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), "Date");
}

// Every date in the window follows the chosen picture, and the only calendar is the program's
// own month calendar behind "&Pick Day".
TEST_F(ScheduleListUseTest, EveryDateShownFollowsThePicture) {
    // Tasks pile up across the pictures, all on 12 December 2026, hence ASSERT_GE and reading row
    // 0, whose date is that day whichever task it holds.
    for (const char* picture : {"d2", "d3", "d4", "d6", "d8", "d10"}) {
        SCOPED_TRACE(picture);
        settings_.values().dateFormat = picture;
        // The clock is set to the tasks' day, so the day view's tab and the day entry show that
        // date.
        clock_.set(makeDate(12, 12, 2026), makeTime(8, 0));
        add(task(std::string("On ") + picture, makeDate(12, 12, 2026), makeTime(9, 0)));
        auto browser = openShown();
        browser->setView(BrowseSchedule::DayView);
        const QString expected =
            QString::fromStdString(store::formatDate(picture, makeDate(12, 12, 2026), {}));
        // The day view's tab caption, the day entry and the date column must all match
        // formatDate's output for the picture.
        EXPECT_EQ(browser->list().tabs()->tabText(BrowseSchedule::DayView), expected);
        EXPECT_EQ(browser->dayEntry()->text(), expected);
        QAbstractItemModel* model = browser->list().view()->model();
        ASSERT_GE(model->rowCount(), 1);
        EXPECT_EQ(model->data(model->index(0, 1)).toString(), expected);
        // No Qt date edit or calendar widget may appear anywhere in the window.
        EXPECT_TRUE(browser->findChildren<QDateEdit*>().isEmpty());
        EXPECT_TRUE(browser->findChildren<QCalendarWidget*>().isEmpty());
    }
}

TEST_F(ScheduleListUseTest, TheDayIsTypedInThePictureOrAsIso) {
    settings_.values().dateFormat = "d6";
    struct Case {
        const char* typed;
        std::int32_t day;  // 0: refused
    };
    // From the accepted cases, d6 reads day, then month, then year, so 12/24/2026 is refused
    // because it would be month 24.
    const Case cases[] = {
        {"24/12/2026", makeDate(12, 24, 2026)},
        {"2026-12-25", makeDate(12, 25, 2026)},
        {"12/24/2026", 0},
        {"abc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // ui_ keeps every message shown during the test, so the count before this case is the base
        // the later checks compare against.
        const std::size_t seen = ui_.shown().size();
        auto browser = openShown();
        browser->setView(BrowseSchedule::DayView);
        const std::int32_t before = browser->selectedDay();
        QLineEdit* entry = browser->dayEntry();
        entry->setFocus(Qt::TabFocusReason);
        // Selecting everything first makes the typed text replace what the entry showed.
        entry->selectAll();
        QTest::keyClicks(entry, c.typed);
        QTest::keyClick(entry, Qt::Key_Return);
        if (c.day != 0) {
            EXPECT_EQ(browser->selectedDay(), c.day);
            // An accepted day adds no message, and the entry is rewritten in the picture, so
            // 2026-12-25 comes back as formatDate gives 25 December in d6.
            EXPECT_EQ(ui_.shown().size(), seen);
            EXPECT_EQ(entry->text(), QString::fromStdString(store::formatDate("d6", c.day, {})));
        } else {
            EXPECT_EQ(browser->selectedDay(), before);
            // A refused day leaves the selection as it was and adds exactly one message. That
            // message contains 31 December 2026 in the d6 picture as an example of the wanted
            // form, and the focus and typed text stay so the user can correct them.
            ASSERT_EQ(ui_.shown().size(), seen + 1);
            EXPECT_NE(ui_.shown().back().text.find("31/12/2026"), std::string::npos)
                << ui_.shown().back().text;
            EXPECT_EQ(QApplication::focusWidget(), entry);
            EXPECT_EQ(entry->text(), QString::fromUtf8(c.typed));
        }
    }
}

}  // namespace
}  // namespace agendix::schedule_ui
