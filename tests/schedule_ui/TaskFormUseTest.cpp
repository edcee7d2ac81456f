// The task form as a new user meets it: holiday exceptions on save, typed dates and times, the
// keyboard, and a layout that stays put.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <map>

#include "schedule_ui/TaskFormFixture.h"
#include "store/Picture.h"

namespace agendix::schedule_ui {
namespace {

using store::Request;
using testing::makeDate;
using testing::makeTime;
using testing::Schedule;

class TaskFormUseTest : public testing::TaskFormFixture {
  protected:
    // A one-time message task, so any date typed fits it.
    Schedule onceTask() { return add(task("Dentist", makeDate(3, 20, 2026), makeTime(10, 0))); }
    // A failed ASSERT_TRUE ends only this helper, not the calling test, since gtest's fatal
    // assertions return from the function they are in.
    static void showActive(QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Types into the entry as the user does, and leaves it with Tab.
    static void typeAndTab(QLineEdit* entry, const QString& text) {
        // TabFocusReason and selectAll make the entry behave as when reached by keyboard, so the
        // typed text replaces the old one. The events after Tab are run, so the leave-the-entry
        // check has happened by the time this returns.
        entry->setFocus(Qt::TabFocusReason);
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

// The frame is not there to hold Holidays open: the form opens it itself while it applies the
// exceptions.
TEST_F(TaskFormUseTest, SavingWithHolidayExceptionsOpensTheHolidaysItself) {
    {
        // The holiday is added in its own block, so the table use ends before the table is
        // released below.
        auto use = access_.use(store::holidaysTable());
        store::Table<store::Holidays> table(use.table());
        store::Holidays holiday;
        holiday.HolidayDate = makeDate(3, 16, 2026);
        holiday.Holiday = "Spring Day";
        ASSERT_TRUE(table.add(holiday).ok());
    }
    // The fixture's own hold on the Holidays table is let go. HeldAgain's destructor opens it
    // again at the end of the test, including when an assertion leaves early.
    access_.releaseTable(store::holidaysTable());
    struct HeldAgain {
        store::FileAccess& access;
        ~HeldAgain() { access.openTable(store::holidaysTable()); }
    } heldAgain{access_};
    // Zero users here is the precondition: if OK still finds the holiday, the form must have
    // opened the table itself.
    ASSERT_EQ(access_.users(store::holidaysTable()), 0);

    // A monthly task due on 16 March, the holiday itself, with holidays excepted and a Next Day
    // shift, so saving must put a copy on 17 March.
    Schedule t = task("Report", makeDate(3, 16, 2026), makeTime(9, 0));
    t.ScheduleType = "Monthly";
    t.ExceptHolidays = 1;
    t.ShiftType = "Next Day";
    t = add(t);
    auto form = openForm(Request::Change, t);
    form->entry("&Description:")->setText("Monthly report");
    ASSERT_TRUE(form->ok());

    // The message is only read when there is one, since front on an empty vector is undefined.
    EXPECT_TRUE(messages().empty()) << (messages().empty() ? "" : messages().front());
    EXPECT_EQ(access_.users(store::holidaysTable()), 0) << "and closes it again";
    bool copied = false;
    // Any task other than the original that falls on 17 March counts as the copy.
    for (const Schedule& s : allTasks()) {
        copied = copied || (s.ID != t.ID && s.Date == makeDate(3, 17, 2026));
    }
    EXPECT_TRUE(copied) << "the holiday moved the task to the next day";
    // The original is marked to skip its next run, which the copy takes over.
    EXPECT_EQ(stored(t.ID).SkipNextTime, 1);
}

// What the user types is read in the chosen picture or in the ISO form; anything else is
// refused on leaving the entry, with the entry named and the form wanted, and the focus stays.
TEST_F(TaskFormUseTest, TypedDatesAndTimesAreReadOrRefusedNeverDropped) {
    // field points to the Schedule member the entry writes, so one table covers Date, Time and
    // AdvanceWarnTime. shown is what the entry must show after a good value, and is null for
    // refused ones.
    struct Case {
        const char* picture;
        const char* entry;
        const char* typed;
        std::int32_t Schedule::*field;
        std::int32_t read;  // 0: refused
        const char* shown;
    };
    const std::int32_t dec20 = makeDate(12, 20, 2026);
    const std::int32_t dec21 = makeDate(12, 21, 2026);
    const char* next = "&Next Date to Perform Task:";
    // The cases show d2 accepting month-first and short-year forms but refusing 21/12/2026, and d6
    // reading day first. The ISO form is accepted in every picture and then shown in that picture;
    // times are tried with 24-hour input and impossible hours or minutes.
    const Case cases[] = {
        {"d2", next, "12/20/2026", &Schedule::Date, dec20, "12/20/2026"},
        {"d2", next, "12-20-26", &Schedule::Date, dec20, "12/20/2026"},
        {"d2", next, "2026-12-21", &Schedule::Date, dec21, "12/21/2026"},
        {"d2", next, "abc", &Schedule::Date, 0, nullptr},
        {"d2", next, "21/12/2026", &Schedule::Date, 0, nullptr},
        {"d6", next, "20/12/2026", &Schedule::Date, dec20, "20/12/2026"},
        {"d6", next, "2026-12-21", &Schedule::Date, dec21, "21/12/2026"},
        {"d6", next, "12/20/2026", &Schedule::Date, 0, nullptr},
        {"d3", next, "DEC 21,2026", &Schedule::Date, dec21, "DEC 21,2026"},
        {"d3", next, "2026-12-21", &Schedule::Date, dec21, "DEC 21,2026"},
        {"d4", next, "2026-12-21", &Schedule::Date, dec21, "December 21, 2026"},
        {"d2", "T&ime:", "17:30", &Schedule::Time, makeTime(17, 30), "5:30PM"},
        {"d2", "T&ime:", "25:00", &Schedule::Time, 0, nullptr},
        {"d2", "T&ime:", "noon", &Schedule::Time, 0, nullptr},
        {"d2", "Advance Warning Time:", "9:61", &Schedule::AdvanceWarnTime, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.entry + " " + c.typed);
        settings_.values().dateFormat = c.picture;
        // Messages pile up over the cases, so told returns only those shown since this case
        // started.
        const std::size_t seen = messages().size();
        auto told = [&] {
            const auto all = messages();
            return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(seen),
                                            all.end());
        };
        const Schedule before = onceTask();
        auto form = openForm(Request::Change, before);
        // The When page is made current before showing, so the entries typed into are visible and
        // can take focus.
        form->tabs()->setCurrentIndex(form->tabIndex("&When"));
        showActive(*form);
        QLineEdit* entry = form->entry(c.entry);
        typeAndTab(entry, QString::fromUtf8(c.typed));

        if (c.read == 0) {
            ASSERT_EQ(told().size(), 1u);
            const std::string said = told().front();
            // The label as the user reads it, with & and the final colon removed: T&ime: becomes
            // Time, and Advance Warning Time: becomes Advance Warning Time.
            std::string name = c.entry;
            std::erase(name, '&');
            name.pop_back();  // the colon
            EXPECT_NE(said.find(name), std::string::npos) << said;
            EXPECT_NE(said.find(c.typed), std::string::npos) << said;
            const bool date = c.field == &Schedule::Date;
            // The message must show the wanted form by example. For dates that is 31 December 2026
            // in the current picture and also as 2026-12-31; for times it is 5:30PM.
            const std::string wanted =
                date ? store::formatDate(c.picture, makeDate(12, 31, 2026), {}) : "5:30PM";
            EXPECT_NE(said.find(wanted), std::string::npos) << said;
            if (date) {
                EXPECT_NE(said.find("2026-12-31"), std::string::npos) << said;
            }
            EXPECT_EQ(entry->text(), QString::fromUtf8(c.typed)) << "the text stays";
            // Focus changes go through the event loop, so it is run before focus is checked.
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), entry) << "and so does the focus";
            // OK checks the same entry again, fails, and shows a second message; the stored field
            // keeps the value it had before.
            EXPECT_FALSE(form->ok()) << "OK refuses it too";
            EXPECT_EQ(told().size(), 2u);
            EXPECT_EQ(stored(before.ID).*c.field, before.*c.field);
        } else {
            // gtest evaluates the streamed message only when the check fails, so front is called
            // only when there is a message to read.
            EXPECT_TRUE(told().empty()) << told().front();
            EXPECT_EQ(entry->text(), QString::fromUtf8(c.shown)) << "shown as it is saved";
            ASSERT_TRUE(form->ok());
            // A value that was read must reach the store unchanged through OK.
            EXPECT_EQ(stored(before.ID).*c.field, c.read);
        }
    }
}

// The mnemonic letters of what can be seen and reached at once: each leads to one control.
std::map<QChar, QStringList> mnemonics(UpdateSchedule& form) {
    // Letters are kept in lower case, since Alt mnemonics do not depend on case. Each letter maps
    // to every caption that uses it.
    std::map<QChar, QStringList> found;
    auto note = [&found](const QString& caption) {
        // A && pair is a literal ampersand and is skipped whole, and a trailing & has no letter
        // and is never read; for Save && &Close only c is noted.
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] == '&') {
                if (caption[i + 1] != '&') {
                    found[caption[i + 1].toLower()] << caption;
                }
                ++i;
            }
        }
    };
    // Only shown tabs are counted, since a hidden tab's mnemonic cannot be used.
    for (int i = 0; i < form.tabs()->count(); ++i) {
        if (form.tabs()->isTabVisible(i)) {
            note(form.tabs()->tabText(i));
        }
    }
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // isVisible is false for widgets on pages that are not shown, so only the current page
        // counts. Widgets inside the tab bar are skipped because the tab captions were already
        // taken above.
        if (!w->isVisible() || w->parentWidget() == form.tabs()->tabBar()) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            note(button->text());
        } else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) {
            note(label->text());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            note(group->title());
        }
    }
    return found;
}

TEST_F(TaskFormUseTest, EveryMnemonicOnAPageLeadsToOneControl) {
    auto form = openNew();
    form->show();
    // Each schedule type and a ticked Alarm bring in their own controls, so every tab is checked
    // under each; earlier clicks are left in place.
    for (const char* type : {"Once", "Day of Month", "Custom"}) {
        form->scheduleType(type)->click();
        form->box("Alarm")->setChecked(true);
        for (int tab = 0; tab < form->tabs()->count(); ++tab) {
            form->tabs()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            for (const auto& [letter, captions] : mnemonics(*form)) {
                EXPECT_EQ(captions.size(), 1)
                    << type << ", tab " << form->tabs()->tabText(tab).toStdString() << ": Alt+"
                    << QString(letter).toStdString() << " on " << captions.join(", ").toStdString();
            }
        }
    }
}

TEST_F(TaskFormUseTest, WhatIsTypedAtOnceNamesTheTask) {
    for (Request request : {Request::Insert, Request::Change}) {
        SCOPED_TRACE(request == Request::Insert ? "a new task" : "a task changed");
        // A new task starts from an empty Schedule, a changed one from a stored one-time task.
        auto form = openForm(request, request == Request::Insert ? Schedule{} : onceTask());
        showActive(*form);
        EXPECT_EQ(QApplication::focusWidget(), form->entry("&Description:"));
        form->entry("&Description:")->clear();
        // Keys go to whatever has focus, so the Description entry must already hold focus when the
        // form appears.
        QTest::keyClicks(QApplication::focusWidget(), "Call home");
        // task reads the form's current entries without OK being pressed.
        EXPECT_EQ(form->task().Description, "Call home");
        form->cancel();
    }
}

// Showing more recurrence controls does not widen the form, nor does the form remember a
// width it was pushed to.
TEST_F(TaskFormUseTest, TheFormKeepsItsSizeWhateverTheScheduleType) {
    auto form = openNew();
    form->tabs()->setCurrentIndex(form->tabIndex("&When"));
    form->show();
    QCoreApplication::processEvents();
    // The size after the first show is the one every later change is compared with.
    const QSize opened = form->size();
    for (const char* type :
         {"Day of Month", "Custom", "Once", "Monthly", "Yearly", "Day of Week", "Custom"}) {
        // Custom comes again last, so the check also covers returning to it after the types with
        // fewer controls.
        form->scheduleType(type)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->size(), opened) << type;
    }
    for (const char* taskType : {"Run Program", "None", "Both"}) {
        // Task type changes show and hide the Command and Message pages and the time entry, and
        // must not change the size either.
        form->taskType(taskType)->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->size(), opened) << taskType;
    }
    form->cancel();
    // A second new form, shown without a tab being chosen, must open at the first form's opening
    // size.
    auto again = openNew();
    again->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again->size(), opened);
    again->cancel();
}

}  // namespace
}  // namespace agendix::schedule_ui
