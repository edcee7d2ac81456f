// Stations sharing one data file: each occurrence is claimed by one of them and performed once,
// whatever the others do meanwhile and whether the file takes the write or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <thread>

#include "engine/SchedulerTick.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSound.h"
#include "platform/fake/ScriptedUserInterface.h"
#include "store/DataDictionary.h"
#include "store/DataFile.h"
#include "store/StandardDate.h"
#include "store/Table.h"
#include "store/Text.h"
#include "support/TempDir.h"
#include "support/TickDoubles.h"

namespace agendix::engine {
namespace {

using store::makeDate;
using store::makeTime;
using store::Schedule;

struct CountingReminders final : Reminders {
    std::vector<ReminderHandover> shown;
    int openReminderCount() const override { return 0; }
    void showMessage(const ReminderHandover& h) override { shown.push_back(h); }
    void showMessageWithReplyPath(const ReminderHandover& h) override { shown.push_back(h); }
};

// One station: its own connection to the shared data file, its own user and its own tick.
struct Station {
    Station(const std::filesystem::path& directory, const platform::Clock& theClock)
        : database(directory), clock(theClock) {
        for (const store::TableDef* def :
             {&store::scheduleTable(), &store::scriptingTable(), &store::holidaysTable()}) {
            EXPECT_TRUE(access.openTable(*def));
        }
    }

    store::Table<Schedule> schedule() {
        return store::Table<Schedule>(access.table(store::scheduleTable()));
    }
    Schedule task(std::int32_t id) {
        auto table = schedule();
        Schedule found;
        found.ID = id;
        EXPECT_TRUE(table.get("KeyID", found).ok());
        return found;
    }
    // Writes to the station's connection fail as they do on a read-only file.
    void readOnly(bool on) {
        ASSERT_TRUE(access.table(store::scheduleTable())
                        .file()
                        ->execute(on ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0")
                        .ok());
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> all;
        for (const auto& request : ui.shown()) {
            all.push_back(request.caption);
        }
        return all;
    }

    store::Database database;
    const platform::Clock& clock;
    platform::ScriptedUserInterface ui;
    store::StandardWarnings warnings{ui};
    store::FileAccess access{database, warnings};
    platform::FakeSound sound;
    platform::FakeShell shell;
    platform::FakeProcesses processes;
    std::vector<std::string> log;
    ProgramLauncher launcher{shell, processes, ui,
                             [this](std::string_view l, std::string_view d) {
                                 log.push_back(std::string(l) + ": " + std::string(d));
                             },
                             [](std::int32_t, std::uint32_t) {}};
    Recurrence recurrence{database.table(store::scheduleTable()),
                          database.table(store::holidaysTable()), ui, clock};
    agendix::testing::QuietFrame frame;
    CountingReminders reminders;
    agendix::testing::NoScripts scripts;
    store::SettingValues settings;
    SchedulerTick tick{
        SchedulerTick::Ports{access, recurrence, launcher, reminders, scripts, frame, clock, ui,
                             sound,
                             [this](std::string_view l, std::string_view d) {
                                 log.push_back(std::string(l) + ": " + std::string(d));
                             }},
        settings, "Agendix 98"};
};

class TickClaimTest : public ::testing::Test {
  protected:
    Schedule addTask(const std::string& description, const std::string& type, std::int32_t date,
                     std::int32_t time, const std::string& scheduleType = "Once") {
        Schedule task;
        task.Description = description;
        task.TaskType = type;
        task.ScheduleType = scheduleType;
        task.Date = date;
        task.Time = time;
        task.Message = "Message of " + description;
        task.Command = type == "Display Message" ? "" : "/usr/bin/true " + description;
        if (scheduleType == "Day of Week") {
            task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday =
                task.Friday = task.Saturday = 1;
        }
        EXPECT_TRUE(a_.recurrence.addScheduleCopy(task).ok());
        return task;
    }
    void update(Station& station, Schedule& task) {
        ASSERT_TRUE(station.schedule().put(task).ok());
    }

    std::vector<Schedule> history(Station& station) {
        auto schedule = station.schedule();
        schedule.setKey("KeyID");
        std::vector<Schedule> records;
        Schedule record;
        while (schedule.next(record).ok()) {
            if (record.Completed != 0) {
                records.push_back(record);
            }
        }
        return records;
    }

    agendix::testing::TempDir dir_;
    platform::FakeClock clock_{makeDate(3, 1, 2026), makeTime(10, 0)};
    Station a_{dir_.path(), clock_};
    Station b_{dir_.path(), clock_};
};

// The two stations tick at the same time on threads of their own through a backlog of due
// tasks, many of them due at one moment. Every occurrence is performed by exactly one of them and
// leaves exactly one history record.
TEST_F(TickClaimTest, TwoStationsTickingTogetherPerformEachOccurrenceOnce) {
    constexpr int kOnce = 160;
    constexpr int kRecurring = 40;
    for (int i = 0; i < kOnce; ++i) {
        // Bursts of eight due at one moment, the moments a minute apart, all before now.
        addTask("once-" + std::to_string(i), i % 3 == 0 ? "Both" : "Run Program",
                makeDate(3, 1, 2026), makeTime(8, i / 8));
    }
    for (int i = 0; i < kRecurring; ++i) {
        addTask("daily-" + std::to_string(i), "Run Program", makeDate(3, 1, 2026), makeTime(9, 59),
                "Day of Week");
    }
    auto run = [](Station& station) {
        for (int idle = 0; idle < 3;) {
            const std::size_t before = station.shell.requests.size();
            station.tick.tick();
            // A frame ticks about once a second; without any pause one station could keep the
            // other from the file past its lock time-out.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            idle = station.shell.requests.size() == before ? idle + 1 : 0;
        }
    };
    std::thread other([&] { run(b_); });
    run(a_);
    other.join();

    std::map<std::string, int> runs;
    for (const Station* station : {&a_, &b_}) {
        for (const auto& request : station->shell.requests) {
            ++runs[request.file];
        }
    }
    EXPECT_EQ(runs.size(), static_cast<std::size_t>(kOnce + kRecurring));
    for (const auto& [task, count] : runs) {
        EXPECT_EQ(count, 1) << task;
    }
    EXPECT_EQ(a_.reminders.shown.size() + b_.reminders.shown.size(),
              static_cast<std::size_t>((kOnce + 2) / 3));
    const auto records = history(a_);
    EXPECT_EQ(records.size(), static_cast<std::size_t>(kOnce + kRecurring));
    std::map<std::string, int> recorded;
    for (const auto& record : records) {
        ++recorded[store::trimRight(record.Description)];
    }
    EXPECT_EQ(recorded.size(), records.size()) << "one history record per occurrence";
    for (const Station* station : {&a_, &b_}) {
        for (const auto& message : station->ui.shown()) {
            ADD_FAILURE() << message.caption << ": " << message.text;
        }
    }
}

// Both stations ask "Confirm Task" for the same occurrence; the second one answers while the
// first one's question is still open. The first answer to be written is the one that counts.
TEST_F(TickClaimTest, AnOccurrenceConfirmedOnTwoStationsAtOnceIsPerformedByTheFirstToClaimIt) {
    struct Case {
        const char* name;
        platform::MessageButton first, second;
        std::size_t secondRuns;
        const char* history;
    };
    const Case cases[] = {
        {"both run it", platform::Yes, platform::Yes, 1, "Sync"},
        {"the second skips it", platform::Yes, platform::No, 0, "(Skipped) Sync"},
        {"the second runs it", platform::No, platform::Yes, 1, "Sync"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        a_.access.table(store::scheduleTable()).empty();
        a_.shell.requests.clear();
        b_.shell.requests.clear();
        Schedule task =
            addTask("Sync", "Run Program", makeDate(3, 1, 2026), makeTime(10, 0), "Day of Week");
        task.UserSkip = 1;
        update(a_, task);
        a_.ui.answer(c.first);
        b_.ui.answer(c.second);
        a_.ui.whileShown = [&](const platform::MessageRequest&) { b_.tick.tick(); };
        a_.tick.tick();
        a_.ui.whileShown = nullptr;

        EXPECT_TRUE(a_.shell.requests.empty()) << "the first station lost its claim";
        EXPECT_EQ(b_.shell.requests.size(), c.secondRuns);
        const auto records = history(a_);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(store::trimRight(records[0].Description), c.history);
        EXPECT_EQ(a_.task(task.ID).Date, makeDate(3, 2, 2026));

        // The first station's next tick finds the task moved on and does nothing.
        a_.tick.tick();
        EXPECT_TRUE(a_.shell.requests.empty());
        EXPECT_EQ(history(a_).size(), 1u);
    }
}

// Another station edits the task while "Confirm Task" is open. The edit stays; the occurrence is
// asked for again and performed as edited.
TEST_F(TickClaimTest, AnEditByAnotherStationDuringConfirmTaskSurvives) {
    Schedule task =
        addTask("Old name", "Both", makeDate(3, 1, 2026), makeTime(10, 0), "Day of Week");
    task.UserSkip = 1;
    update(a_, task);
    a_.ui.whileShown = [&](const platform::MessageRequest&) {
        Schedule edited = b_.task(task.ID);
        edited.Description = "New name";
        edited.Message = "New message";
        edited.Alarm = 1;
        edited.AlarmFile = "BEEP";
        update(b_, edited);
        a_.ui.whileShown = nullptr;
    };
    a_.ui.answer(platform::Yes);
    a_.tick.tick();
    EXPECT_TRUE(a_.shell.requests.empty());
    EXPECT_TRUE(a_.reminders.shown.empty());
    EXPECT_EQ(store::trimRight(a_.task(task.ID).Description), "New name") << "not written over";
    EXPECT_TRUE(history(a_).empty());

    a_.ui.answer(platform::Yes);
    a_.tick.tick();
    EXPECT_EQ(a_.ui.shown().back().text, "New name is due to run.  Run it now?");
    ASSERT_EQ(a_.reminders.shown.size(), 1u);
    EXPECT_EQ(store::trimRight(a_.reminders.shown[0].text), "New message");
    EXPECT_EQ(a_.shell.requests.size(), 1u);
    const Schedule moved = a_.task(task.ID);
    EXPECT_EQ(store::trimRight(moved.Description), "New name");
    EXPECT_EQ(store::trimRight(moved.Message), "New message");
    EXPECT_EQ(moved.Alarm, 1);
    EXPECT_EQ(moved.Date, makeDate(3, 2, 2026));
    const auto records = history(a_);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(store::trimRight(records[0].Description), "New name");
}

// The file refuses every write: the due program is not started and the reminder not shown, on
// any tick; the user is told once. When the file takes writes again, the occurrence is performed
// once, after a wait that grows with each failed try.
TEST_F(TickClaimTest, AWriteTheFileRefusesPerformsNothingSaysSoOnceAndIsRetriedLater) {
    Schedule task = addTask("Backup", "Both", makeDate(3, 1, 2026), makeTime(10, 0), "Day of Week");
    task.UserSkip = 1;
    update(a_, task);
    a_.readOnly(true);
    a_.ui.answer(platform::Yes);
    const std::int32_t today = makeDate(3, 1, 2026);
    for (int second = 0; second < 20; ++second) {
        clock_.set(today, makeTime(10, 0, second));
        a_.tick.tick();
    }
    EXPECT_TRUE(a_.shell.requests.empty());
    EXPECT_TRUE(a_.reminders.shown.empty());
    EXPECT_EQ(a_.captions(), (std::vector<std::string>{"Confirm Task", "Schedule Not Written"}))
        << "asked once, told once";
    EXPECT_EQ(std::count_if(a_.log.begin(), a_.log.end(),
                            [](const std::string& line) {
                                return line.rfind("Task not performed: Backup", 0) == 0;
                            }),
              1);
    // Tries at 10:00:00 (retry after 5 s), 10:00:05 (10 s), 10:00:15 (20 s): the next at 10:00:35.
    a_.readOnly(false);
    clock_.set(today, makeTime(10, 0, 34));
    a_.tick.tick();
    EXPECT_TRUE(a_.shell.requests.empty()) << "still waiting";
    clock_.set(today, makeTime(10, 0, 35));
    a_.tick.tick();
    EXPECT_EQ(a_.shell.requests.size(), 1u);
    EXPECT_EQ(a_.reminders.shown.size(), 1u);
    EXPECT_EQ(a_.ui.shown().size(), 2u) << "the answer given before the failure counts";
    EXPECT_EQ(a_.log.back(), "Run Program: /usr/bin/true Backup");
    EXPECT_EQ(history(a_).size(), 1u);
    EXPECT_EQ(a_.task(task.ID).LastRunDate, today);
    for (int second = 36; second < 40; ++second) {
        clock_.set(today, makeTime(10, 0, second));
        a_.tick.tick();
    }
    EXPECT_EQ(a_.shell.requests.size(), 1u);

    // A later failure is told again, once.
    Schedule later = addTask("Report", "Run Program", today, makeTime(10, 1));
    a_.readOnly(true);
    for (int second = 0; second < 10; ++second) {
        clock_.set(today, makeTime(10, 1, second));
        a_.tick.tick();
    }
    EXPECT_EQ(a_.shell.requests.size(), 1u);
    EXPECT_EQ(a_.captions().back(), "Schedule Not Written");
    EXPECT_EQ(a_.ui.shown().size(), 3u);
    a_.readOnly(false);
    (void)later;
}

// Another station holds the file longer than the lock time-out just as a task falls due: nothing
// runs, the program goes on, and a later tick after the lock is gone performs the occurrence once,
// with one history record. A station that is writing lets the task be read, so the claim is what
// times out and the user is told; a station holding the file exclusively stops the read itself,
// and the tick just finds nothing to do until the lock is gone.
TEST(TickClaimLockTest, ALockHeldPastTheTimeOutDelaysTheOccurrenceAndPerformsItOnce) {
    struct Case {
        const char* name;
        bool exclusive;
        std::vector<std::string> captions;
    };
    for (const Case& c : {Case{"another station writing", false, {"Schedule Not Written"}},
                          Case{"another station holding the file exclusively", true, {}}}) {
        SCOPED_TRACE(c.name);
        agendix::testing::TempDir dir;
        const std::int32_t today = makeDate(3, 1, 2026);
        platform::FakeClock clock{today, makeTime(10, 0)};
        Station a{dir.path(), clock};
        Station b{dir.path(), clock};
        Schedule task;
        task.Description = "Backup";
        task.TaskType = "Run Program";
        task.ScheduleType = "Day of Week";
        task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday =
            task.Saturday = 1;
        task.Date = today;
        task.Time = makeTime(10, 0);
        task.Command = "/usr/bin/true";
        ASSERT_TRUE(a.recurrence.addScheduleCopy(task).ok());

        store::DataFile& other = *b.access.table(store::scheduleTable()).file();
        ASSERT_TRUE(other.begin(c.exclusive).ok());
        a.tick.tick();  // waits the lock time-out out
        EXPECT_TRUE(a.shell.requests.empty());
        EXPECT_EQ(a.captions(), c.captions);
        ASSERT_TRUE(other.commit().ok());

        for (int second = 1; second <= 10; ++second) {
            clock.set(today, makeTime(10, 0, second));
            a.tick.tick();
            b.tick.tick();
        }
        EXPECT_EQ(a.shell.requests.size() + b.shell.requests.size(), 1u);
        EXPECT_EQ(a.task(task.ID).Date, today + 1);
        EXPECT_EQ(a.captions(), c.captions) << "told at most once";
        auto schedule = a.schedule();
        schedule.setKey("KeyID");
        int history = 0;
        for (Schedule record; schedule.next(record).ok();) {
            history += record.Completed != 0 ? 1 : 0;
        }
        EXPECT_EQ(history, 1);
    }
}

// An advance warning is marked as given before it shows: a station ticking while another shows it
// does not show it again, and a warning whose mark cannot be written is not shown on every tick.
TEST_F(TickClaimTest, AnAdvanceWarningIsShownByOneStationOnce) {
    Schedule task = addTask("Party", "Display Message", makeDate(3, 2, 2026), makeTime(9, 0));
    task.AdvanceWarnDate = makeDate(3, 1, 2026);
    task.AdvanceWarnTime = makeTime(9, 0);
    update(a_, task);

    b_.readOnly(true);
    for (int i = 0; i < 5; ++i) {
        b_.tick.tick();
    }
    EXPECT_EQ(b_.captions(), std::vector<std::string>{"Schedule Not Written"});

    a_.ui.whileShown = [&](const platform::MessageRequest&) { b_.tick.tick(); };
    b_.readOnly(false);
    clock_.set(makeDate(3, 1, 2026), makeTime(10, 1));  // past b's wait
    a_.tick.tick();
    a_.ui.whileShown = nullptr;
    EXPECT_EQ(a_.captions(), std::vector<std::string>{"Advanced Warning"});
    EXPECT_EQ(b_.captions(), std::vector<std::string>{"Schedule Not Written"});
}

}  // namespace
}  // namespace agendix::engine
