/*
 * Tests SchedulerTick against a real data file in a temporary directory, with a fake clock, shell,
 * processes and sound, a scripted user, and recording doubles for the frame and the reminders.
 * Each test seeds the schedule table through addTask, often changes fields and puts the row back,
 * sets the fake clock, calls tick(), then checks what the frame, reminders, user interface, shell
 * and log received and which rows the table holds. The fixture's members are declared in
 * dependency order, so the database exists before the access and Recurrence built on it, and every
 * port exists before the SchedulerTick that refers to them. log_ collects "label: detail" lines
 * from both the launcher and the tick.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/SchedulerTick.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSound.h"
#include "platform/fake/ScriptedUserInterface.h"
#include "store/DataDictionary.h"
#include "store/StandardDate.h"
#include "store/Table.h"
#include "support/TempDir.h"
#include "support/TickDoubles.h"

namespace agendix::engine {
namespace {

using store::makeDate;
using store::makeTime;
using store::Schedule;

// Keeps the last value each setter received so tests can read what the tick shows. iconized
// reports minimized, and restores counts calls to restoreFromTray.
class RecordingFrame final : public TickFrame {
public:
    std::string title, zone2, tip;
    bool indicator = false, minimized = false;
    int period = 0, restores = 0;

    void setTitle(const std::string& t) override { title = t; }
    bool iconized() const override { return minimized; }
    void setStatusZone2(const std::string& t) override { zone2 = t; }
    void setScriptIndicator(bool running) override { indicator = running; }
    void setTimerPeriod(int hundredths) override { period = hundredths; }
    void restoreFromTray() override { ++restores; }
    void setTrayTip(const std::string& t) override { tip = t; }
};

// open is the count the tick is told about. Plain reminders and reply-path reminders go to
// separate vectors, so a test can tell which path was taken.
class RecordingReminders final : public Reminders {
public:
    int open = 0;
    std::vector<ReminderHandover> shown, replies;
    int openReminderCount() const override { return open; }
    void showMessage(const ReminderHandover& h) override { shown.push_back(h); }
    void showMessageWithReplyPath(const ReminderHandover& h) override { replies.push_back(h); }
};

// The tick on a real data file with a fake clock and a scripted user.
class TickTest : public ::testing::Test {
protected:
    // Opens the schedule, scripting and holidays tables. EXPECT_TRUE records a failed open but
    // lets the test go on.
    TickTest() {
        for (const store::TableDef* def : {&store::scheduleTable(), &store::scriptingTable(), &store::holidaysTable()}) {
            EXPECT_TRUE(access_.openTable(*def));
        }
    }

    // Builds a task with "Once" as the default schedule type. A Display Message task gets an empty
    // command and every other type gets "/usr/bin/true". A "Day of Week" task gets all seven days
    // set. Callers change fields on the returned value and write it back with put.
    Schedule addTask(const std::string& description, const std::string& type, std::int32_t date, std::int32_t time,
                     const std::string& scheduleType = "Once") {
        Schedule task;
        task.Description = description;
        task.TaskType = type;
        task.ScheduleType = scheduleType;
        task.Date = date;
        task.Time = time;
        task.Message = "Message of " + description;
        task.Command = type == "Display Message" ? "" : "/usr/bin/true";
        if (scheduleType == "Day of Week") {
            task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday = task.Saturday = 1;
        }
        EXPECT_TRUE(recurrence_.addScheduleCopy(task).ok());
        return task;
    }

    // Adds count "Wait" items numbered 1..count under taskId.
    // AOnceTaskWithoutHistoryGoesWithItsScript uses these items to see which scripts go away with
    // their task.
    void addScriptItems(std::int32_t taskId, int count) {
        store::Table<store::Scripting> scripting(access_.table(store::scriptingTable()));
        for (int i = 1; i <= count; ++i) {
            store::Scripting item;
            item.ID = taskId;
            item.Sequence = i;
            item.Action = "Wait";
            EXPECT_TRUE(scripting.add(item).ok());
        }
    }

    // Reads every row in KeyID order and stops at the first status that is not ok. Tests rely on
    // this order to treat tasks[0] as the task and later entries as the history records the tick
    // added.
    std::vector<Schedule> allTasks() {
        store::Table<Schedule> schedule(access_.table(store::scheduleTable()));
        schedule.setKey("KeyID");
        std::vector<Schedule> tasks;
        Schedule task;
        while (schedule.next(task).ok()) {
            tasks.push_back(task);
        }
        return tasks;
    }

    // The status of count is ignored, so n stays 0 if counting fails.
    std::int64_t scriptItems() {
        std::int64_t n = 0;
        access_.table(store::scriptingTable()).count(n);
        return n;
    }

    agendix::testing::TempDir dir_;
    // makeDate takes month, day and year, so this starts the clock at 10:00 on 1 March 2026. That
    // is the moment most tests' tasks fall due.
    platform::FakeClock clock_{makeDate(3, 1, 2026), makeTime(10, 0)};
    platform::ScriptedUserInterface ui_;
    platform::FakeSound sound_;
    platform::FakeShell shell_;
    platform::FakeProcesses processes_;
    store::Database database_{dir_.path()};
    store::StandardWarnings warnings_{ui_};
    store::FileAccess access_{database_, warnings_};
    std::vector<std::string> log_;
    // The launcher's last callback ignores its arguments.
    ProgramLauncher launcher_{shell_, processes_, ui_,
                              [this](std::string_view l, std::string_view d) {
                                  log_.push_back(std::string(l) + ": " + std::string(d));
                              },
                              [](std::int32_t, std::uint32_t) {}};
    Recurrence recurrence_{database_.table(store::scheduleTable()), database_.table(store::holidaysTable()), ui_,
                           clock_};
    RecordingFrame frame_;
    RecordingReminders reminders_;
    agendix::testing::NoScripts scripts_;
    store::SettingValues settings_;
    // "Agendix 98" is the base title. The tick shows it as the frame title when nothing is
    // pending, and appends " (Inactive)" when the scheduler is inactive.
    SchedulerTick tick_{SchedulerTick::Ports{access_, recurrence_, launcher_, reminders_, scripts_, frame_, clock_, ui_,
                                             sound_,
                                             [this](std::string_view l, std::string_view d) {
                                                 log_.push_back(std::string(l) + ": " + std::string(d));
                                             }},
                        settings_, "Agendix 98"};
};

// At 9:59:59.99 the task is not due yet, but zone2 names it and the timer keeps the active period.
// At 10:00:00.75 it is performed, and the Once task is marked both completed and disabled.
// LastRunTime keeps the clock's hundredths.
TEST_F(TickTest, ATaskIsPerformedWhenItsMomentHasCome) {
    addTask("Stand-up", "Display Message", makeDate(3, 1, 2026), makeTime(10, 0));
    clock_.set(makeDate(3, 1, 2026), makeTime(9, 59, 59, 99));
    tick_.tick();
    EXPECT_TRUE(reminders_.shown.empty());
    EXPECT_EQ(frame_.zone2, "Next: Stand-up");
    EXPECT_EQ(frame_.period, SchedulerTick::kActivePeriod);

    clock_.set(makeDate(3, 1, 2026), makeTime(10, 0, 0, 75));
    tick_.tick();
    ASSERT_EQ(reminders_.shown.size(), 1u);
    EXPECT_EQ(reminders_.shown[0].title, "Stand-up");
    EXPECT_EQ(reminders_.shown[0].text, "Message of Stand-up");
    const auto tasks = allTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].Completed, 1);
    EXPECT_EQ(tasks[0].Disabled, 1);
    EXPECT_EQ(tasks[0].LastRunTime, makeTime(10, 0, 0, 75));
}

TEST_F(TickTest, SkipIfMissedPassesOverAnOccurrenceFirstSeenMoreThanTenMinutesLate) {
    struct Case {
        const char* name;
        std::int32_t seenAt;
        bool performed;
    };
    // The boundary is inclusive: a task first seen ten minutes late is still performed, and one
    // seen eleven minutes late is skipped.
    const Case cases[] = {
        {"seen on time", makeTime(10, 0), true},
        {"seen ten minutes late", makeTime(10, 10), true},
        {"seen eleven minutes late", makeTime(10, 11), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case empties the table and clears the shown reminders, so every case starts with
        // only its own task.
        access_.table(store::scheduleTable()).empty();
        reminders_.shown.clear();
        Schedule task = addTask("Check mail", "Display Message", makeDate(3, 1, 2026), makeTime(10, 0), "Day of Week");
        task.SkipIfMissed = 1;
        store::Table<Schedule>(access_.table(store::scheduleTable())).put(task);
        clock_.set(makeDate(3, 1, 2026), c.seenAt);
        tick_.tick();
        EXPECT_EQ(reminders_.shown.size(), c.performed ? 1u : 0u);
        const auto tasks = allTasks();
        // Whether it is performed or skipped, the recurring task moves to 2 March. A history copy
        // is added, named with a "(Skipped) " prefix when the occurrence was passed over.
        ASSERT_EQ(tasks.size(), 2u) << "the task and the history of its occurrence";
        EXPECT_EQ(tasks[0].Date, makeDate(3, 2, 2026)) << "moved on either way";
        EXPECT_EQ(tasks[1].Description, c.performed ? "Check mail" : "(Skipped) Check mail");
    }
}

// A Warn task dated yesterday triggers a "Missed Task" question with No as the default button.
// Answering No starts nothing, logs the skip and leaves a "(Skipped) " history record.
TEST_F(TickTest, MissedAndConfirmQuestions) {
    const std::int32_t yesterday = makeDate(2, 28, 2026);
    Schedule program = addTask("Backup", "Run Program", yesterday, makeTime(22, 0), "Day of Week");
    program.Warn = 1;
    store::Table<Schedule>(access_.table(store::scheduleTable())).put(program);
    ui_.answer(platform::No);
    tick_.tick();
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "Missed Task");
    EXPECT_EQ(ui_.shown()[0].text, "Backup was not run.  Run it now?");
    EXPECT_EQ(ui_.shown()[0].defaultButton, platform::No);
    EXPECT_TRUE(shell_.requests.empty());
    EXPECT_EQ(log_.back(), "Missed task skipped: Backup");
    auto tasks = allTasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[1].Description, "(Skipped) Backup");

    // A message task of yesterday shows without asking.
    access_.table(store::scheduleTable()).empty();
    // A missed message task is shown without a question: ui_.shown() stays at one, and one
    // reminder appears.
    Schedule message = addTask("Birthday", "Display Message", yesterday, makeTime(9, 0));
    message.Warn = 1;
    store::Table<Schedule>(access_.table(store::scheduleTable())).put(message);
    tick_.tick();
    EXPECT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(reminders_.shown.size(), 1u);

    // Confirm Task: Yes runs the program.
    access_.table(store::scheduleTable()).empty();
    // UserSkip makes a task due now ask "Confirm Task". Yes starts the command through the shell,
    // and the launcher logs it.
    Schedule confirm = addTask("Sync", "Run Program", makeDate(3, 1, 2026), makeTime(10, 0), "Day of Week");
    confirm.UserSkip = 1;
    store::Table<Schedule>(access_.table(store::scheduleTable())).put(confirm);
    ui_.answer(platform::Yes);
    tick_.tick();
    EXPECT_EQ(ui_.shown().back().caption, "Confirm Task");
    tasks = allTasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[1].Description, "Sync") << "run after a Yes: no prefix";
    EXPECT_EQ(ui_.shown().back().text, "Sync is due to run.  Run it now?");
    ASSERT_EQ(shell_.requests.size(), 1u);
    EXPECT_EQ(shell_.requests[0].file, "/usr/bin/true");
    EXPECT_EQ(log_.back(), "Run Program: /usr/bin/true");

    // Confirm Task: No skips, logs and leaves a "(Skipped) " history record.
    clock_.set(makeDate(3, 2, 2026), makeTime(10, 0));
    ui_.answer(platform::No);
    tick_.tick();
    EXPECT_EQ(ui_.shown().back().caption, "Confirm Task");
    EXPECT_EQ(shell_.requests.size(), 1u) << "nothing more started";
    EXPECT_EQ(log_.back(), "Task skipped: Sync");
    tasks = allTasks();
    ASSERT_EQ(tasks.size(), 3u);
    EXPECT_EQ(tasks[2].Description, "(Skipped) Sync");
}

// SkipNextTime wins over UserSkip and Alarm: no question, reminder, program, beep or log line. The
// flag is cleared and LastRunDate stays 0. The history record carries the plain description.
TEST_F(TickTest, SkipNextTimePassesOverTheOccurrenceSilently) {
    Schedule task = addTask("Report", "Both", makeDate(3, 1, 2026), makeTime(10, 0), "Day of Week");
    task.SkipNextTime = 1;
    task.Alarm = 1;
    task.AlarmFile = "BEEP";
    task.UserSkip = 1;
    store::Table<Schedule>(access_.table(store::scheduleTable())).put(task);
    tick_.tick();
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_TRUE(reminders_.shown.empty());
    EXPECT_TRUE(shell_.requests.empty());
    EXPECT_EQ(sound_.beeps, 0);
    EXPECT_TRUE(log_.empty());
    const auto tasks = allTasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].SkipNextTime, 0);
    EXPECT_EQ(tasks[0].LastRunDate, 0) << "the last run stays as it was";
    EXPECT_EQ(tasks[1].Description, "Report") << "no (Skipped) prefix";
}

// Two tasks due at the same moment are performed one per tick, First before Second. The third tick
// finds nothing pending, so the title is the base title and zone2 is empty.
TEST_F(TickTest, TwoTasksDueTogetherRunOnSuccessiveTicks) {
    addTask("First", "Display Message", makeDate(3, 1, 2026), makeTime(10, 0));
    addTask("Second", "Display Message", makeDate(3, 1, 2026), makeTime(10, 0));
    tick_.tick();
    ASSERT_EQ(reminders_.shown.size(), 1u);
    EXPECT_EQ(reminders_.shown[0].title, "First");
    tick_.tick();
    ASSERT_EQ(reminders_.shown.size(), 2u);
    EXPECT_EQ(reminders_.shown[1].title, "Second");
    tick_.tick();
    EXPECT_EQ(reminders_.shown.size(), 2u);
    EXPECT_EQ(frame_.title, "Agendix 98");
    EXPECT_EQ(frame_.zone2, "");
}

// Performing a Once task with NoHistory deletes its row and its four script items. The later task
// and its two items remain: 6 items before, 2 after.
TEST_F(TickTest, AOnceTaskWithoutHistoryGoesWithItsScript) {
    Schedule task = addTask("Once only", "Run Program", makeDate(3, 1, 2026), makeTime(10, 0));
    task.NoHistory = 1;
    store::Table<Schedule>(access_.table(store::scheduleTable())).put(task);
    addScriptItems(task.ID, 4);
    Schedule other = addTask("Later", "Run Program", makeDate(3, 9, 2026), makeTime(10, 0));
    addScriptItems(other.ID, 2);
    tick_.tick();
    const auto tasks = allTasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].Description, "Later");
    EXPECT_EQ(scriptItems(), 2);
}

// With historyExpires at 7, a record completed on 1 March survives through 7 March 23:59. It is
// removed on the first tick of 8 March (1 + 7), and the check is logged.
TEST_F(TickTest, HistoryExpiresRemovesOldCompletedTasksOnceADay) {
    settings_.historyExpires = 7;
    addTask("Done on 1 March", "Display Message", makeDate(3, 1, 2026), makeTime(10, 0));
    tick_.tick();  // performs it: a completed history record dated 1 March
    ASSERT_EQ(allTasks().size(), 1u);

    clock_.set(makeDate(3, 7, 2026), makeTime(23, 59));
    tick_.tick();
    EXPECT_EQ(allTasks().size(), 1u);

    clock_.set(makeDate(3, 8, 2026), makeTime(0, 0, 1));
    tick_.tick();
    EXPECT_TRUE(allTasks().empty());
    EXPECT_EQ(log_.back(), "History: Checked for tasks needing removal");
}

// A warning starts with the task's date and time, e.g. "MAR 2,2026 9:00AM.", then shows the
// message, or "Command:  " with two spaces for a program. For Both it shows the message, a
// carriage return, then "Command: " with one space.
TEST_F(TickTest, AdvanceWarningsByTaskType) {
    struct Case {
        const char* name;
        std::string type, message, command;
        std::string text;
    };
    const Case cases[] = {
        {"a message", "Display Message", "Bring the cake", "", "MAR 2,2026 9:00AM.Bring the cake"},
        {"a program", "Run Program", "", "backup.sh", "MAR 2,2026 9:00AM.Command:  backup.sh"},
        {"both", "Both", "Bring the cake", "backup.sh", "MAR 2,2026 9:00AM.Bring the cake\rCommand: backup.sh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        access_.table(store::scheduleTable()).empty();
        Schedule task = addTask("Party", c.type, makeDate(3, 2, 2026), makeTime(9, 0));
        task.Message = c.message;
        task.Command = c.command;
        task.AdvanceWarnDate = makeDate(3, 1, 2026);
        task.AdvanceWarnTime = makeTime(9, 0);
        store::Table<Schedule>(access_.table(store::scheduleTable())).put(task);
        const std::size_t before = ui_.shown().size();
        tick_.tick();
        ASSERT_EQ(ui_.shown().size(), before + 1);
        EXPECT_EQ(ui_.shown().back().caption, "Advanced Warning");
        EXPECT_EQ(ui_.shown().back().text, c.text);
        tick_.tick();
        // The second tick of the same occurrence shows nothing more, so the warning is recorded as
        // given.
        EXPECT_EQ(ui_.shown().size(), before + 1) << "one warning per occurrence";
    }
}

// After an occurrence is performed, its history record must not raise the advance warning again,
// whether or not a warning was shown before it ran.
TEST_F(TickTest, AHistoryRecordCarriesNoPendingWarning) {
    struct Case {
        const char* name;
        std::string scheduleType;
        std::int32_t warnedAt;  // when the first tick looks, before the task's moment; 0: none
    };
    const Case cases[] = {
        {"a daily task warned before it ran", "Day of Week", makeTime(9, 30)},
        {"a once task that ran before its warning came up", "Once", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        access_.table(store::scheduleTable()).empty();
        Schedule task = addTask("Party", "Display Message", makeDate(3, 2, 2026), makeTime(10, 0),
                                c.scheduleType);
        task.AdvanceWarnDate = makeDate(3, 2, 2026);
        task.AdvanceWarnTime = makeTime(9, 0);
        store::Table<Schedule>(access_.table(store::scheduleTable())).put(task);
        const std::size_t before = ui_.shown().size();
        std::size_t warnings = 0;
        if (c.warnedAt != 0) {
            clock_.set(makeDate(3, 2, 2026), c.warnedAt);
            tick_.tick();
            warnings = 1;
            ASSERT_EQ(ui_.shown().size(), before + warnings);
        }

        clock_.set(makeDate(3, 2, 2026), makeTime(10, 0));
        tick_.tick();  // performs the occurrence and makes its history record
        ASSERT_EQ(reminders_.shown.size(), 1u);
        reminders_.shown.clear();
        clock_.set(makeDate(3, 2, 2026), makeTime(10, 0, 2));
        tick_.tick();
        EXPECT_EQ(ui_.shown().size(), before + warnings)
            << "no warning about the occurrence just performed";
        // Completed rows are the history records. Each has AdvanceWarned set and keeps its
        // original AdvanceWarnDate.
        for (const Schedule& t : allTasks()) {
            if (t.Completed != 0) {
                EXPECT_EQ(t.AdvanceWarned, 1) << "history record " << t.ID;
                EXPECT_EQ(t.AdvanceWarnDate, makeDate(3, 2, 2026)) << "it keeps the warning it had";
            }
        }
        if (c.scheduleType != "Once") {
            // The next occurrence is warned about as usual.
            clock_.set(makeDate(3, 3, 2026), makeTime(9, 0, 1));
            tick_.tick();
            ASSERT_EQ(ui_.shown().size(), before + warnings + 1);
            EXPECT_EQ(ui_.shown().back().text, "MAR 3,2026 10:00AM.Message of Party");
        }
    }
}

// The task runs only on Saturdays. applyExceptions is called twice, as two saves would; each call
// must replace the copy the previous one made, so the table holds two rows after each call.
TEST_F(TickTest, AWeekendTaskSavedTwiceRunsOnTheMondayItIsMovedTo) {
    // Saturday 7 March with "Except Weekends" and "Next Day": the task form applies the exceptions
    // at each save, replacing the copy the save before made.
    Schedule task =
        addTask("Backup", "Run Program", makeDate(3, 7, 2026), makeTime(22, 0), "Day of Week");
    task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday = 0;
    task.ExceptWeekends = 1;
    task.ShiftType = "Next Day";
    task.OriginalID = task.ID;
    store::Table<Schedule>(access_.table(store::scheduleTable())).put(task);
    // Looks the task up by ID among all rows; if it is gone, it reports a failure and returns an
    // empty Schedule.
    const auto storedTask = [&] {
        for (const Schedule& t : allTasks()) {
            if (t.ID == task.ID) {
                return t;
            }
        }
        ADD_FAILURE() << "the task is gone";
        return Schedule{};
    };
    for (int save = 1; save <= 2; ++save) {
        SCOPED_TRACE(save);
        Schedule saved = storedTask();
        const ExceptionsOutcome outcome = recurrence_.applyExceptions(saved, false);
        ASSERT_TRUE(outcome.written) << outcome.error.text;
        ASSERT_EQ(allTasks().size(), 2u) << "one copy, the earlier one replaced";
    }

    // 7 March is the Saturday given in the comment above; 9 March at 22:00 is the Monday the copy
    // was moved to. Exactly one program start is logged over both ticks.
    clock_.set(makeDate(3, 7, 2026), makeTime(22, 0));
    tick_.tick();
    EXPECT_TRUE(shell_.requests.empty()) << "the Saturday is passed over";

    clock_.set(makeDate(3, 9, 2026), makeTime(22, 0));
    tick_.tick();
    EXPECT_EQ(shell_.requests.size(), 1u) << "the Monday copy runs";
    EXPECT_EQ(log_, std::vector<std::string>{"Run Program: /usr/bin/true"});
}

// The statements a connection runs, as SQLite reports them, while it lives.
class StatementTrace {
  public:
    explicit StatementTrace(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementTrace::seen, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace&) = delete;
    StatementTrace& operator=(const StatementTrace&) = delete;

    std::vector<std::string> statements;

  private:
    static int seen(unsigned, void* self, void* statement, void*) {
        static_cast<StatementTrace*>(self)->statements.emplace_back(
            sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        // A trace callback's return value is ignored by SQLite; 0 is the conventional value.
        return 0;
    }
    sqlite3* db_;
};

TEST_F(TickTest, AnIdleTickAsksTheFileOnlyWhetherItChanged) {
    const std::int32_t today = makeDate(3, 1, 2026);
    Schedule standUp =
        addTask("Stand-up", "Display Message", today, makeTime(10, 0), "Day of Week");
    standUp.AdvanceWarnDate = today;
    standUp.AdvanceWarnTime = makeTime(9, 45);
    store::Table<Schedule>(access_.table(store::scheduleTable())).put(standUp);
    clock_.set(today, makeTime(9, 0));
    tick_.tick();
    EXPECT_EQ(frame_.zone2, "Next: Stand-up");

    StatementTrace trace(access_.table(store::scheduleTable()).file()->handle());
    for (int minute = 1; minute <= 5; ++minute) {
        clock_.set(today, makeTime(9, minute));
        tick_.tick();
    }
    EXPECT_EQ(trace.statements, std::vector<std::string>(5, "PRAGMA data_version"))
        << "one look a tick, for the next task and the next advance warning";
    EXPECT_EQ(frame_.zone2, "Next: Stand-up");

    // Another station adds a task before it: the next tick reads it.
    {
        // A second Database on the same directory plays another station. The block closes it
        // before the next tick, which must then show the new, earlier task "Coffee".
        store::Database other(dir_.path());
        store::StandardWarnings warnings(ui_);
        store::FileAccess access(other, warnings);
        ASSERT_TRUE(access.openTable(store::scheduleTable()));
        Schedule coffee;
        coffee.ID = 99;
        coffee.Description = "Coffee";
        coffee.TaskType = "Display Message";
        coffee.ScheduleType = "Once";
        coffee.Date = today;
        coffee.Time = makeTime(9, 30);
        ASSERT_TRUE(store::Table<Schedule>(access.table(store::scheduleTable())).add(coffee).ok());
    }
    tick_.tick();
    EXPECT_EQ(frame_.zone2, "Next: Coffee");

    // Its moment comes with the file unchanged; once performed, the tick's own write is seen.
    clock_.set(today, makeTime(9, 30));
    tick_.tick();
    ASSERT_EQ(reminders_.shown.size(), 1u);
    EXPECT_EQ(reminders_.shown[0].title, "Coffee");
    clock_.set(today, makeTime(9, 31));
    tick_.tick();
    EXPECT_EQ(frame_.zone2, "Next: Stand-up");

    // So does the advance warning's, and then the task's own.
    trace.statements.clear();
    // At 9:45:00.01 the advance warning falls due. Writing it runs more than the two statements an
    // idle tick might, and then Stand-up is performed at 10:00.
    clock_.set(today, makeTime(9, 45, 0, 1));
    tick_.tick();
    ASSERT_FALSE(ui_.shown().empty());
    EXPECT_EQ(ui_.shown().back().caption, "Advanced Warning");
    EXPECT_GT(trace.statements.size(), 2u) << "the warning is written as given";
    clock_.set(today, makeTime(10, 0));
    tick_.tick();
    ASSERT_EQ(reminders_.shown.size(), 2u);
    EXPECT_EQ(reminders_.shown[1].title, "Stand-up");
}

// With startUpActive false, a due task is not shown. The title gains " (Inactive)", zone2 reads
// "Inactive" and the timer uses the inactive period.
TEST_F(TickTest, TheInactiveSchedulerOnlySaysSo) {
    settings_.startUpActive = false;
    addTask("Ignored", "Display Message", makeDate(3, 1, 2026), makeTime(10, 0));
    tick_.tick();
    EXPECT_TRUE(reminders_.shown.empty());
    EXPECT_EQ(frame_.title, "Agendix 98 (Inactive)");
    EXPECT_EQ(frame_.zone2, "Inactive");
    EXPECT_EQ(frame_.period, SchedulerTick::kInactivePeriod);
}

// With 60 reminders already open, the message goes to a plain message box in the user interface
// instead of the reminder windows.
TEST_F(TickTest, SixtyOpenRemindersFallBackToAPlainMessageBox) {
    reminders_.open = 60;
    addTask("Sixty-first", "Display Message", makeDate(3, 1, 2026), makeTime(10, 0));
    tick_.tick();
    EXPECT_TRUE(reminders_.shown.empty());
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].text, "Message of Sixty-first");
}

}  // namespace
}  // namespace agendix::engine
