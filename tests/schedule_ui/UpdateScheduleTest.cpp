/*
 * Checks UpdateSchedule, the form that adds, changes, copies and deletes a schedule task, through
 * TaskFormFixture's store, clock, settings and scripted user interface. Each test opens a form
 * with openForm or openNew, works its controls as a user would, ends it with ok or cancel, and
 * reads the records back with stored and allTasks. The groups cover a new task's defaults and its
 * record reserved at once, the controls each task type and schedule type shows, and how single
 * entries react when left. They also cover what OK writes, including the once-only copies that
 * exceptions make, copying and deleting with the task's script, resizing, and the form opened from
 * the schedule list and moved along it by the main frame's navigation. The last test checks
 * selectProgramFile on its own with a scripted dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "schedule_ui/ScheduleExceptions.h"
#include "schedule_ui/TaskFormFixture.h"
#include "shell/MainFrame.h"
#include "shell/StoreMainTables.h"

namespace agendix::schedule_ui {
namespace {

using store::Request;
using store::Response;
using testing::makeDate;
using testing::makeTime;
using testing::Schedule;

// Captions of the seven weekday boxes, Sunday first; the form's boxes are looked up by these
// captions.
const char* const kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

class UpdateScheduleTest : public testing::TaskFormFixture {
  protected:
    // A stored weekly Monday message task at 10:00 on Monday 9 March 2026.
    Schedule mondayTask() {
        Schedule t = task("Standup", makeDate(3, 9, 2026), makeTime(10, 0));
        t.ScheduleType = "Day of Week";
        t.Monday = 1;
        // add returns the task as stored, and the tests use the ID it carries.
        return add(t);
    }
};

// ---- A new task ----

TEST_F(UpdateScheduleTest, NewTaskStartsOnThePickedDayWithTheDefaults) {
    // picked 0 means no day was picked; the date then comes from the clock.
    struct Case {
        const char* name;
        std::int32_t picked;
        std::int32_t date;
    };
    const Case cases[] = {
        {"a day picked in the day view", makeDate(3, 12, 2026), makeDate(3, 12, 2026)},
        {"no day picked", 0, makeDate(3, 2, 2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pickedDay_ = c.picked;
        // The extra 1234 on the time makes it a value no whole minute gives, so the checks show
        // that the clock's time is taken exactly as it is.
        clock_.set(makeDate(3, 2, 2026), makeTime(9, 41) + 1234);
        auto form = openNew();
        EXPECT_EQ(form->windowTitle(), "Adding a Schedule Task");
        const Schedule t = form->task();
        EXPECT_EQ(t.Date, c.date);
        EXPECT_EQ(t.Time, makeTime(9, 41) + 1234);
        EXPECT_EQ(t.ScheduleType, "Day of Week");
        for (const char* day : kWeekdays) {
            EXPECT_TRUE(form->box(day)->isChecked()) << day;
        }
        EXPECT_TRUE(form->box("Last")->isChecked());
        EXPECT_EQ(t.TaskType, "Both");
        EXPECT_TRUE(form->taskType("Both")->isChecked());
        EXPECT_EQ(t.Warn, 1);
        EXPECT_EQ(t.Every, 1);
        EXPECT_EQ(t.EveryType, "hour(s)");
        // The script editor is not part of the program yet.
        EXPECT_FALSE(form->button("&Scripting")->isEnabled());

        // The record is reserved at once, and left alone by the scheduler until OK.
        const Schedule reserved = stored(t.ID);
        // The new record is already in the table, disabled while the form is open.
        EXPECT_EQ(reserved.Disabled, 1);

        // The user name is read at OK time, so setting it now still reaches NetworkUser.
        settings_.values().userName = "ann";
        form->entry("&Description:")->setText("Call home");
        ASSERT_TRUE(form->ok());
        EXPECT_EQ(form->response(), Response::Completed);
        const Schedule saved = stored(t.ID);
        EXPECT_EQ(saved.Description, "Call home");
        EXPECT_EQ(saved.Disabled, 0);
        EXPECT_EQ(saved.Date, c.date);
        EXPECT_EQ(saved.Time, makeTime(9, 41) + 1234);
        EXPECT_EQ(saved.NetworkUser, "ann");
        EXPECT_EQ(saved.LastChangeDate, makeDate(3, 2, 2026));
        EXPECT_EQ(saved.LastChangeTime, makeTime(9, 41) + 1234);
        // A new task is its own original.
        EXPECT_EQ(saved.OriginalID, t.ID);
    }
    // One task is saved per case, so two in all.
    EXPECT_EQ(allTasks().size(), 2u);
}

TEST_F(UpdateScheduleTest, CancelledInsertLeavesNothing) {
    auto form = openNew();
    // The record reserved on opening is the only task; cancel must remove it again.
    ASSERT_EQ(allTasks().size(), 1u);
    form->cancel();
    EXPECT_EQ(form->response(), Response::Cancelled);
    EXPECT_TRUE(allTasks().empty());
}

// ---- Visibility ----

TEST_F(UpdateScheduleTest, TaskTypeDecidesTimeCommandAndMessage) {
    // time, command and message say whether the time entry, the Command page and the Message page
    // are shown. timeAfter is the Time the task holds after the click.
    struct Case {
        const char* type;
        bool time, command, message;
        std::int32_t timeAfter;
    };
    const Case cases[] = {
        {"Run Program", true, true, false, makeTime(10, 0)},
        {"Display Message", true, false, true, makeTime(10, 0)},
        {"Both", true, true, true, makeTime(10, 0)},
        {"None", false, false, true, UpdateSchedule::kNoneTime},
    };
    const Schedule t = mondayTask();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto form = openForm(Request::Change, t);
        form->taskType(c.type)->click();
        // isHidden is used because the form is never shown: isVisible would be false for every
        // widget, while isHidden reports only widgets that were explicitly hidden.
        EXPECT_EQ(!form->entry("T&ime:")->isHidden(), c.time);
        EXPECT_EQ(!form->prompt("T&ime:")->isHidden(), c.time);
        EXPECT_EQ(form->tabShown("&Command"), c.command);
        EXPECT_EQ(form->tabShown("&Message"), c.message);
        // None puts kNoneTime in place of the task's 10:00.
        EXPECT_EQ(form->task().Time, c.timeAfter);
        form->cancel();
    }
}

TEST_F(UpdateScheduleTest, ScheduleTypeDecidesTheRecurrenceControls) {
    struct Case {
        const char* type;
        bool ordinals, monthEnd, weekdays, every, except;
    };
    const Case cases[] = {
        {"Once", false, false, false, false, false},
        {"Day of Week", false, false, true, false, false},
        {"Day of Month", true, true, true, false, true},
        {"Monthly", false, false, false, false, true},
        {"Yearly", false, false, false, false, true},
        {"Custom", false, false, false, true, true},
    };
    // One form serves all the types, since each case's expectations depend only on the clicked
    // type, not on the type before it.
    auto form = openForm(Request::Change, mondayTask());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        form->scheduleType(c.type)->click();
        for (const char* ordinal : {"1st", "2nd", "3rd", "4th", "Last"}) {
            EXPECT_EQ(!form->box(ordinal)->isHidden(), c.ordinals) << ordinal;
        }
        EXPECT_EQ(!form->box("Month End")->isHidden(), c.monthEnd);
        for (const char* day : kWeekdays) {
            EXPECT_EQ(!form->box(day)->isHidden(), c.weekdays) << day;
        }
        EXPECT_EQ(!form->entry("Every:")->isHidden(), c.every);
        // The every-type options are checked through the widget that holds them.
        EXPECT_EQ(!form->everyType("minute(s)")->parentWidget()->isHidden(), c.every);
        EXPECT_EQ(!form->button("E&xcept")->isHidden(), c.except);
    }
}

TEST_F(UpdateScheduleTest, MonthEndDisablesOrdinalsAndWeekdays) {
    auto form = openForm(Request::Change, mondayTask());
    // Month End exists only for Day of Month, so that type is chosen first.
    form->scheduleType("Day of Month")->click();
    for (bool monthEnd : {true, false}) {
        SCOPED_TRACE(monthEnd ? "ticked" : "cleared");
        form->box("Month End")->setChecked(monthEnd);
        // Month End itself stays enabled so that it can be cleared again.
        EXPECT_TRUE(form->box("Month End")->isEnabled());
        for (const char* caption : {"1st", "4th", "Last", "Sunday", "Monday", "Saturday"}) {
            EXPECT_EQ(form->box(caption)->isEnabled(), !monthEnd) << caption;
        }
    }
}

// ---- Field behaviour ----

TEST_F(UpdateScheduleTest, NextDateThatDoesNotFitWarnsAndStays) {
    struct Case {
        const char* name;
        const char* typed;
        std::int32_t date;
        bool warned;
    };
    const Case cases[] = {
        {"a Tuesday for a Monday task", "03/10/2026", makeDate(3, 10, 2026), true},
        {"a Monday", "03/16/2026", makeDate(3, 16, 2026), false},
    };
    const Schedule t = mondayTask();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages from the previous case are dropped.
        ui_ = {};
        auto form = openForm(Request::Change, t);
        // 03/10/2026 is the Tuesday after the Monday the task runs on; 03/16/2026 is a Monday.
        type(form->entry("&Next Date to Perform Task:"), c.typed);
        // The typed date is taken even when it does not fit the schedule.
        EXPECT_EQ(form->task().Date, c.date);
        if (c.warned) {
            ASSERT_EQ(ui_.shown().size(), 1u);
            EXPECT_EQ(ui_.shown()[0].text, "Date given does not match schedule type.");
            EXPECT_EQ(ui_.shown()[0].caption, "Warning");
        } else {
            EXPECT_TRUE(ui_.shown().empty());
        }
        // The warning does not hold the task back: OK keeps the date given.
        ASSERT_TRUE(form->ok());
        // The warning does not block saving: OK stores the typed date either way.
        EXPECT_EQ(stored(t.ID).Date, c.date);
    }
}

TEST_F(UpdateScheduleTest, AdvanceWarningAfterTheTaskIsCleared) {
    struct Case {
        const char* name;
        const char* date;
        const char* time;
        bool cleared;
    };
    // The task is due 03/09/2026 at 10:00AM.
    const Case cases[] = {
        {"a minute after on the same day", "03/09/2026", "10:01AM", true},
        {"the day after", "03/10/2026", "9:00AM", true},
        {"a minute before", "03/09/2026", "9:59AM", false},
        {"at the very time", "03/09/2026", "10:00AM", false},
    };
    const Schedule t = mondayTask();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_ = {};
        auto form = openForm(Request::Change, t);
        // The time is set without typing, so only leaving the date entry triggers the check, and
        // both values are in place by then.
        form->entry("Advance Warning Time:")->setText(c.time);
        type(form->entry("Advance Wa&rning Date:"), c.date);
        const Schedule now = form->task();
        // A warning after 10:00 on 9 March is cleared in the task and in the entry, with exactly
        // one message. A warning at or before that time stays, with no message.
        if (c.cleared) {
            EXPECT_EQ(now.AdvanceWarnDate, 0);
            EXPECT_EQ(now.AdvanceWarnTime, 0);
            EXPECT_EQ(form->entry("Advance Wa&rning Date:")->text(), "");
            EXPECT_EQ(messages(),
                      std::vector<std::string>{"Advanced Warning cannot be after scheduled task."});
        } else {
            EXPECT_NE(now.AdvanceWarnDate, 0);
            EXPECT_TRUE(ui_.shown().empty());
        }
        form->cancel();
    }
}

TEST_F(UpdateScheduleTest, AutomaticAdvanceWarningFromTheWarningSection) {
    // active is written to Warning/Active, days to Warning/Date and offset to Warning/Time.
    // warnDate and warnTime are the advance warning expected once the next date has been typed.
    struct Case {
        const char* name;
        const char* active;
        const char* days;
        const char* offset;  // hundredths
        std::int32_t warnDate, warnTime;
    };
    // The date typed is Monday 16 March 2026; the task is due at 10:00.
    const Case cases[] = {
        {"off", "", "1", "0", 0, 0},
        {"a day before", "1", "1", "0", makeDate(3, 15, 2026), makeTime(10, 0)},
        {"an hour before", "Yes", "0", "360000", makeDate(3, 16, 2026), makeTime(9, 0)},
        {"past midnight into the day before", "1", "0", "4320000", makeDate(3, 15, 2026),
         makeTime(22, 0)},
    };
    const Schedule t = mondayTask();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are written before the form opens.
        settings_.settingsIni().write("Warning",
                                      {{"Active", c.active}, {"Date", c.days}, {"Time", c.offset}});
        auto form = openForm(Request::Change, t);
        // Typing the next date computes the warning as the due moment less the days and the
        // offset. An offset of 360000 hundredths is one hour, giving 9:00 on 16 March; 4320000 is
        // twelve hours, which from 10:00 with no days crosses midnight to 22:00 on 15 March.
        type(form->entry("&Next Date to Perform Task:"), "03/16/2026");
        // With Active empty nothing is computed and both values stay 0; both 1 and Yes turn it on.
        EXPECT_EQ(form->task().AdvanceWarnDate, c.warnDate);
        EXPECT_EQ(form->task().AdvanceWarnTime, c.warnTime);
        form->cancel();
    }
}

TEST_F(UpdateScheduleTest, MessageStartsAsTheDescription) {
    auto form = openForm(Request::Change, mondayTask());
    // On focus, an empty message is filled from the description, here Standup.
    form->messageFocused();
    EXPECT_EQ(form->message()->toPlainText(), "Standup");
    form->message()->setPlainText("Bring the notes");
    form->entry("&Description:")->setText("Other");
    // A message the user wrote is kept on the next focus, even after the description has changed.
    form->messageFocused();
    EXPECT_EQ(form->message()->toPlainText(), "Bring the notes");
}

TEST_F(UpdateScheduleTest, AlarmFileComesFromAndGoesToLastWavFile) {
    settings_.putConfig("LastWAVFile", "/sounds/bell.wav");
    auto form = openForm(Request::Change, mondayTask());
    // The file entry stays disabled until Alarm is ticked, and is then filled from LastWAVFile.
    EXPECT_FALSE(form->entry("WAV File to Play:")->isEnabled());
    form->box("Alarm")->setChecked(true);
    EXPECT_TRUE(form->entry("WAV File to Play:")->isEnabled());
    EXPECT_TRUE(form->button("&Play")->isEnabled());
    EXPECT_EQ(form->entry("WAV File to Play:")->text(), "/sounds/bell.wav");

    type(form->entry("WAV File to Play:"), "/sounds/gong.wav");
    // Leaving the entry writes the new file back to LastWAVFile.
    EXPECT_EQ(settings_.getConfig("LastWAVFile"), "/sounds/gong.wav");

    form->button("&Play")->click();
    EXPECT_EQ(sound_.played, std::vector<std::string>{"/sounds/gong.wav"});

    // No file: "&Play" goes to the file dialog instead.
    form->entry("WAV File to Play:")->clear();
    ui_.answerFile("/sounds/chime.wav");
    form->button("&Play")->click();
    // With the entry empty, Play opens one file dialog with this caption and WAV Files as its
    // first filter. The file chosen fills both the entry and the configuration.
    ASSERT_EQ(ui_.fileDialogs().size(), 1u);
    EXPECT_EQ(ui_.fileDialogs()[0].caption, "Select WAV File for Alarm");
    EXPECT_EQ(ui_.fileDialogs()[0].filters.at(0).first, "WAV Files");
    EXPECT_EQ(form->entry("WAV File to Play:")->text(), "/sounds/chime.wav");
    EXPECT_EQ(settings_.getConfig("LastWAVFile"), "/sounds/chime.wav");
}

// ---- OK ----

TEST_F(UpdateScheduleTest, ProgramTaskWithoutCommandStoresNA) {
    struct Case {
        const char* type;
        const char* command;
        const char* stored;
    };
    // A program task whose command is empty or only blanks stores N/A, a message-only task keeps
    // its empty command, and a real command is stored as typed.
    const Case cases[] = {
        {"Run Program", "", "N/A"},
        {"Both", "   ", "N/A"},
        {"Display Message", "", ""},
        {"Run Program", "gedit", "gedit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " with '" + c.command + "'");
        auto form = openNew();
        form->taskType(c.type)->click();
        form->entry("Comma&nd:")->setText(c.command);
        // The ID is read before OK, since the record is reserved when the form opens.
        const std::int32_t id = form->task().ID;
        ASSERT_TRUE(form->ok());
        EXPECT_EQ(stored(id).Command, c.stored);
    }
}

TEST_F(UpdateScheduleTest, ChangeIsWrittenOnlyWhenSomethingChanged) {
    const Schedule t = mondayTask();
    auto unchanged = openForm(Request::Change, t);
    EXPECT_EQ(unchanged->windowTitle(), "Changing a Schedule Task");
    ASSERT_TRUE(unchanged->ok());
    EXPECT_EQ(unchanged->response(), Response::Completed);
    // OK with nothing changed completes but writes nothing, so LastChangeDate stays 0 as it was
    // stored.
    EXPECT_EQ(stored(t.ID).LastChangeDate, 0);

    auto changed = openForm(Request::Change, t);
    changed->box("Tuesday")->setChecked(true);
    ASSERT_TRUE(changed->ok());
    const Schedule saved = stored(t.ID);
    EXPECT_EQ(saved.Tuesday, 1);
    // A real change stamps the clock's date and keeps the original ID.
    EXPECT_EQ(saved.LastChangeDate, makeDate(3, 2, 2026));
    EXPECT_EQ(saved.OriginalID, t.ID);
}

TEST_F(UpdateScheduleTest, ExceptionCopyIsMadeOnceAndReplacedOnTheNextSave) {
    Schedule t = task("Backup", makeDate(3, 7, 2026), makeTime(22, 0));  // a Saturday
    t.ScheduleType = "Day of Week";
    t.Saturday = 1;
    t.Monday = 1;
    t = add(t);
    // The Except button runs this: a ScheduleExceptions window on the edited task, with weekends
    // excepted and Next Day chosen.
    exceptions_ = [this](Schedule& edited) {
        ScheduleExceptions window(edited, settings_.positionIni());
        window.weekends()->click();
        window.action("Next Day")->click();
    };
    auto form = openForm(Request::Change, t);
    form->button("E&xcept")->click();
    // Saving must put one Once copy on Monday 9 March, past the weekend after Saturday 7 March. It
    // must also mark the task to skip its next run and link the task to the copy.
    ASSERT_TRUE(form->ok());

    // All tasks but the one with the given ID, that is, the exception copies.
    auto copies = [this](std::int32_t id) {
        std::vector<Schedule> found;
        for (const Schedule& s : allTasks()) {
            if (s.ID != id) {
                found.push_back(s);
            }
        }
        return found;
    };
    std::vector<Schedule> made = copies(t.ID);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].Date, makeDate(3, 9, 2026));  // the Monday after
    EXPECT_EQ(made[0].ScheduleType, "Once");
    Schedule saved = stored(t.ID);
    EXPECT_EQ(saved.SkipNextTime, 1);
    EXPECT_EQ(saved.ExceptionLink, made[0].ID);

    exceptions_ = nullptr;
    auto again = openForm(Request::Change, saved);
    again->entry("&Description:")->setText("Backup all");
    ASSERT_TRUE(again->ok());
    // The second save replaces the copy instead of adding one. The copy takes the new description,
    // stays on 9 March, and does not inherit the task's skip.
    made = copies(t.ID);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].Date, makeDate(3, 9, 2026));
    EXPECT_EQ(made[0].Description, "Backup all");
    EXPECT_EQ(made[0].SkipNextTime, 0) << "the task's skip is for the Saturday, not the Monday";
    EXPECT_EQ(stored(t.ID).ExceptionLink, made[0].ID);
}

TEST_F(UpdateScheduleTest, OkWithNothingEditedAppliesTheExceptions) {
    // Saved before Monday 9 March became a holiday.
    Schedule t = mondayTask();
    t.ExceptHolidays = 1;
    t.ShiftType = "Next Day";
    // The task is written straight to the table with put before the holiday exists, so no form has
    // saved it since the holiday was added.
    t.OriginalID = t.ID;
    {
        auto use = access_.use(store::scheduleTable());
        ASSERT_TRUE(store::Table<Schedule>(use.table()).put(t).ok());
    }
    {
        auto use = access_.use(store::holidaysTable());
        store::Holidays holiday;
        holiday.HolidayDate = makeDate(3, 9, 2026);
        holiday.Holiday = "Founders' Day";
        ASSERT_TRUE(store::Table<store::Holidays>(use.table()).add(holiday).ok());
    }

    // OK is pressed twice on an unedited form; each press applies the exceptions, and the second
    // must replace the copy the first made.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        auto form = openForm(Request::Change, stored(t.ID));
        ASSERT_TRUE(form->ok());
        const std::vector<Schedule> tasks = allTasks();
        ASSERT_EQ(tasks.size(), 2u) << "one copy, the one made before replaced";
        const Schedule& copy = tasks[1];
        // The holiday on Monday 9 March shifts the run to Tuesday 10 March, as a Once copy.
        EXPECT_EQ(copy.Date, makeDate(3, 10, 2026));
        EXPECT_EQ(copy.ScheduleType, "Once");
        EXPECT_EQ(copy.SkipNextTime, 0);
        EXPECT_EQ(stored(t.ID).SkipNextTime, 1);
        EXPECT_EQ(stored(t.ID).ExceptionLink, copy.ID);
    }
}

TEST_F(UpdateScheduleTest, OkClearsTheExceptionsOfAOnceTask) {
    // A Once task loses every exception on OK, whether edited or not. Its date stays on Saturday 7
    // March and no copy is linked.
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "with an edit" : "with nothing edited");
        Schedule t = task(edited ? "Edited" : "Untouched", makeDate(3, 7, 2026), makeTime(9, 0));
        t.ExceptTime = 1;
        t.ExceptWeekends = 1;
        t.ExceptWeekdays = 1;
        t.ExceptHolidays = 1;
        t.ExceptTimeBegin = makeTime(8, 0);
        t.ExceptTimeEnd = makeTime(10, 0);
        t.ExceptOther = "Not while away";
        t.ShiftType = "Next Day";
        t = add(t);
        auto form = openForm(Request::Change, t);
        if (edited) {
            form->entry("&Description:")->setText("Edited once");
        }
        ASSERT_TRUE(form->ok());
        const Schedule saved = stored(t.ID);
        EXPECT_EQ(saved.ExceptTime, 0);
        EXPECT_EQ(saved.ExceptWeekends, 0);
        EXPECT_EQ(saved.ExceptWeekdays, 0);
        EXPECT_EQ(saved.ExceptHolidays, 0);
        EXPECT_EQ(saved.ExceptTimeBegin, 0);
        EXPECT_EQ(saved.ExceptTimeEnd, 0);
        EXPECT_EQ(saved.ExceptOther, "");
        EXPECT_EQ(saved.Date, makeDate(3, 7, 2026)) << "a Saturday, and it stays there";
        EXPECT_EQ(saved.ExceptionLink, 0);
    }
    // Two tasks, one per iteration, and no copies.
    EXPECT_EQ(allTasks().size(), 2u) << "no copies";
}

// ---- Copy and delete ----

TEST_F(UpdateScheduleTest, CancelledCopyLeavesNeitherRecordNorScript) {
    Schedule source = mondayTask();
    addScript(source.ID, 3);
    // Completed is set on the source passed to the form, so a reset on the copy is visible.
    source.Completed = 1;
    // Insert with a stored task opens a copy at once: a new record with its own ID, Completed
    // reset, and the source's three script entries copied.
    auto form = openForm(Request::Insert, source);
    const std::int32_t copyId = form->task().ID;
    EXPECT_NE(copyId, source.ID);
    EXPECT_EQ(form->task().Completed, 0);
    EXPECT_EQ(scriptOf(copyId).size(), 3u);
    // Cancelling removes the copy's record and its script; the source's script is untouched.
    form->cancel();
    EXPECT_EQ(allTasks().size(), 1u);
    EXPECT_TRUE(scriptOf(copyId).empty());
    EXPECT_EQ(scriptOf(source.ID).size(), 3u);
}

TEST_F(UpdateScheduleTest, SavedCopyIsATaskOfItsOwn) {
    // The source has a pending exception copy of its own; saving a copy of the source must leave
    // it alone.
    Schedule t = task("Backup", makeDate(3, 7, 2026), makeTime(22, 0));
    t.ScheduleType = "Day of Week";
    t.Saturday = 1;
    t.ExceptWeekends = 1;
    t.ShiftType = "Next Day";
    t = add(t);
    // A first save gives the source an exception copy and a link to it.
    auto first = openForm(Request::Change, t);
    first->entry("&Description:")->setText("Backup A");
    ASSERT_TRUE(first->ok());
    const Schedule source = stored(t.ID);
    ASSERT_NE(source.ExceptionLink, 0);
    addScript(source.ID, 2);

    // Copying the source makes a task of its own. Its OriginalID is its own ID and the script
    // comes along, while the source's exception copy stays on 9 March and is not shared.
    auto copy = openForm(Request::Insert, source);
    const std::int32_t copyId = copy->task().ID;
    ASSERT_TRUE(copy->ok());
    const Schedule saved = stored(copyId);
    EXPECT_EQ(saved.OriginalID, copyId);
    EXPECT_EQ(scriptOf(copyId).size(), 2u);
    EXPECT_EQ(stored(source.ExceptionLink).Date, makeDate(3, 9, 2026));
    EXPECT_NE(saved.ExceptionLink, source.ExceptionLink);
}

TEST_F(UpdateScheduleTest, DeleteAsksThenRemovesTaskAndScript) {
    struct Case {
        const char* name;
        platform::MessageButton answer;
        Response response;
        std::size_t tasksLeft;
    };
    const Case cases[] = {
        {"cancelled", platform::Cancel, Response::Cancelled, 1},
        {"confirmed", platform::Ok, Response::Completed, 0},
    };
    const Schedule t = mondayTask();
    addScript(t.ID, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scripted answer to the delete question. Cancel comes first, so the task still exists
        // for the confirmed case.
        ui_.answer(c.answer);
        UpdateSchedule form(formPorts());
        // The delete asks and ends within begin, which returns false; the response tells whether
        // it was confirmed.
        EXPECT_FALSE(form.begin(Request::Delete, stored(t.ID)));
        EXPECT_EQ(form.response(), c.response);
        EXPECT_EQ(allTasks().size(), c.tasksLeft);
        // Two script entries per task left: 2 after cancelling, 0 after confirming.
        EXPECT_EQ(scriptOf(t.ID).size(), c.tasksLeft * 2);
    }
}

TEST_F(UpdateScheduleTest, ResizingKeepsEntryHeightsAndButtons) {
    auto form = openNew();
    // The size is set before the first show, so 640 is the width the right-edge distances are
    // measured from.
    form->resize(640, 480);
    form->show();
    form->tabs()->setCurrentIndex(form->tabIndex("&Task"));
    QCoreApplication::processEvents();
    QWidget* controls[] = {form->entry("&Description:"), form->button("&OK"),
                           form->button("Cancel")};
    std::vector<QRect> before;
    for (QWidget* control : controls) {
        before.push_back(control->geometry());
    }
    form->resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(controls[0]->height(), before[0].height()) << "an entry keeps its height";
    EXPECT_GT(controls[0]->width(), before[0].width()) << "and follows the width";
    for (std::size_t i = 1; i < std::size(controls); ++i) {
        EXPECT_EQ(controls[i]->size(), before[i].size()) << "a button keeps its size";
        // The distance from the right edge is the form's width minus geometry().right(). For
        // example, a button ending at 619 in the 640 wide form must end at 879 after the resize to
        // 900.
        EXPECT_EQ(form->width() - controls[i]->geometry().right(), 640 - before[i].right())
            << "and its distance from the right edge";
    }
    form->cancel();
}

// ---- From the schedule list ----

// The task form the list has open: a window of its own, the list waiting meanwhile.
UpdateSchedule* openTaskForm() {
    // Looks through the top-level windows for a visible UpdateSchedule. More than one fails the
    // check, and none gives null.
    UpdateSchedule* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<UpdateSchedule*>(window);
            form != nullptr && form->isVisible()) {
            EXPECT_EQ(found, nullptr) << "one form at a time";
            found = form;
        }
    }
    return found;
}

TEST_F(UpdateScheduleTest, ListAddsThroughTheFormOnThePickedDay) {
    // The list opens its forms through this ScheduleTaskForm, which is made current as form_.
    ScheduleTaskForm taskForm(formPorts());
    form_ = &taskForm;
    ScheduleBrowserPorts p = ports();
    // The picked day reaches the task form whenever the list's selected day changes, which gives
    // the new task 20 March.
    p.selectedDayChanged = [&taskForm](std::int32_t day) { taskForm.setPickedDay(day); };
    BrowseSchedule browser(p);
    browser.list().reload();
    browser.pickDay(makeDate(3, 20, 2026));

    // The form does not hold up the program; the list waits until it ends.
    browser.addTask();
    // Adding opens the form as a window of its own.
    UpdateSchedule* form = openTaskForm();
    ASSERT_NE(form, nullptr);
    // The form is not modal, yet the list is disabled until it ends.
    EXPECT_FALSE(form->isModal());
    EXPECT_FALSE(browser.isEnabled());
    form->entry("&Description:")->setText("Dentist");
    form->button("&OK")->click();
    EXPECT_TRUE(browser.isEnabled());
    const std::vector<Schedule> tasks = allTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].Description, "Dentist");
    EXPECT_EQ(tasks[0].Date, makeDate(3, 20, 2026));
    EXPECT_EQ(tasks[0].Disabled, 0);
    EXPECT_EQ(shown(browser), std::vector<std::string>{"Dentist"});
    // Delivers pending deferred deletes, so the form that ended is gone before the next form is
    // looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Cancel from the list leaves nothing behind.
    browser.addTask();
    ASSERT_NE(openTaskForm(), nullptr);
    // Closing the window ends the form as a cancel: the reserved record is removed and the list is
    // enabled again.
    openTaskForm()->close();
    EXPECT_EQ(allTasks().size(), 1u);
    EXPECT_TRUE(browser.isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A list closed while a new task's form is open keeps nothing of the task either.
    {
        // A second list in its own scope, destroyed at the closing brace while its form is still
        // open.
        BrowseSchedule second(p);
        second.list().reload();
        second.addTask();
        ASSERT_NE(openTaskForm(), nullptr);
        // close is refused while the form is open.
        EXPECT_FALSE(second.close()) << "the list stays while its form is open";
    }
    // Once the list is destroyed, no form is left and the reserved record is gone.
    EXPECT_EQ(openTaskForm(), nullptr);
    EXPECT_EQ(allTasks().size(), 1u);
}

TEST_F(UpdateScheduleTest, FrameNavigationMovesTheOpenFormAlongTheList) {
    const std::int32_t day = makeDate(3, 16, 2026);
    for (int hour = 1; hour <= 4; ++hour) {
        // Four tasks on 16 March at 1:00 to 4:00; stored(1) below reads the first one.
        add(task("task " + std::to_string(hour), day, makeTime(hour, 0)));
    }
    ScheduleTaskForm taskForm(formPorts());
    form_ = &taskForm;
    shell::StoreMainTables tables(access_);
    shell::MainFrame frame(clock_, ui_, tables);
    BrowseSchedule* browser = openScheduleBrowser(ports(), *frame.mdiArea());
    // Three rows a page, so LastPage moves to the second page, which holds task 4.
    browser->list().setFixedPageSize(3);
    browser->setView(BrowseSchedule::AllByDate);
    // The list sits in an MDI sub-window; making that window active and updating the navigation
    // lets the frame's actions reach this list.
    frame.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(browser->parentWidget()));
    frame.updateNavigation();
    // ASSERT inside the lambda leaves only the lambda, so a disabled action is simply not pressed.
    // Pending deletes are run so the form replaced by the move is gone before the next check.
    auto press = [&frame](widgets::Navigation navigation) {
        QAction* button = frame.navigationAction(navigation);
        ASSERT_TRUE(button->isEnabled());
        button->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    browser->editTask();
    ASSERT_NE(openTaskForm(), nullptr);
    EXPECT_EQ(openTaskForm()->entry("&Description:")->text(), "task 1");
    openTaskForm()->entry("&Description:")->setText("task 1 renamed");

    // Next record: what was typed is saved, and the form opens on the next task.
    press(widgets::Navigation::NextRecord);
    // Moving to the next record saves the open form first.
    EXPECT_EQ(stored(1).Description, "task 1 renamed");
    ASSERT_NE(openTaskForm(), nullptr);
    EXPECT_EQ(openTaskForm()->entry("&Description:")->text(), "task 2");
    EXPECT_EQ(highlighted(*browser), "task 2");

    press(widgets::Navigation::LastPage);
    ASSERT_NE(openTaskForm(), nullptr);
    EXPECT_EQ(openTaskForm()->entry("&Description:")->text(), "task 4");

    // An entry OK refuses keeps the form open where it is.
    openTaskForm()->entry("Advance Wa&rning Date:")->setText("03/17/26");
    // 03/17/26 is after task 4's due date of 16 March, so the save is refused. The move is
    // dropped, the form and highlight stay on task 4, and the advance-warning message is shown.
    press(widgets::Navigation::FirstPage);
    ASSERT_NE(openTaskForm(), nullptr);
    EXPECT_EQ(openTaskForm()->entry("&Description:")->text(), "task 4");
    EXPECT_EQ(highlighted(*browser), "task 4");
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Advanced Warning cannot be after scheduled task."});

    // Insert: the form opens again on a new task.
    press(widgets::Navigation::Insert);
    // Insert opens a form on a new task; OK adds it as the fifth task, highlights it and enables
    // the list again.
    ASSERT_NE(openTaskForm(), nullptr);
    EXPECT_EQ(openTaskForm()->windowTitle(), "Adding a Schedule Task");
    openTaskForm()->entry("&Description:")->setText("added");
    openTaskForm()->button("&OK")->click();
    EXPECT_EQ(highlighted(*browser), "added");
    EXPECT_EQ(allTasks().size(), 5u);
    EXPECT_TRUE(browser->isEnabled());
}

// ---- SelectProgramFile ----

TEST(SelectProgramFileTest, CommandAndStartDirectory) {
    struct Case {
        const char* name;
        const char* path;
        const char* chosen;
        const char* command;
        const char* pathAfter;
    };
    // With no start directory the chosen program's directory is taken, and a directory already set
    // is kept. A program in the root gives /, and a bare name leaves the directory empty; in every
    // case the dialog opens in the Path the task had.
    const Case cases[] = {
        {"blank start directory", "", "/opt/tools/run", "/opt/tools/run", "/opt/tools"},
        {"start directory kept", "/home/ann", "/opt/tools/run", "/opt/tools/run", "/home/ann"},
        {"a program in the root", "", "/run", "/run", "/"},
        {"a name without a directory", "", "run", "run", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScriptedUserInterface ui;
        ui.answerFile(std::string(c.chosen));
        store::Schedule t;
        t.Path = c.path;
        EXPECT_TRUE(selectProgramFile(t, ui));
        EXPECT_EQ(t.Command, c.command);
        EXPECT_EQ(t.Path, c.pathAfter);
        ASSERT_EQ(ui.fileDialogs().size(), 1u);
        EXPECT_EQ(ui.fileDialogs()[0].caption, "Choose a Program to Start");
        EXPECT_EQ(ui.fileDialogs()[0].startDirectory, c.path);
    }
    platform::ScriptedUserInterface ui;
    // A cancelled dialog, given as nullopt, returns false and leaves the command as it was.
    ui.answerFile(std::nullopt);
    store::Schedule t;
    t.Command = "old";
    EXPECT_FALSE(selectProgramFile(t, ui));
    EXPECT_EQ(t.Command, "old");
}

}  // namespace
}  // namespace agendix::schedule_ui
