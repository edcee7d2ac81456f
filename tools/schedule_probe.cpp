// Prepares and inspects the data file of a fault run (tools/occurrence-faults.sh): fills Schedule
// with due tasks whose program records each run, then reports what the stations left behind.
//   schedule-probe seed DIR PROGRAM once|daily BACKLOG [BURSTS BURST_SIZE DELAY_SECONDS]
//   schedule-probe report DIR
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "platform/Clock.h"
#include "store/Database.h"
#include "store/FileAccess.h"
#include "store/StandardDate.h"
#include "store/Table.h"
#include "store/Text.h"

namespace {

using agendix::store::Schedule;

// Adds a backlog of tasks already due, then bursts of tasks due shortly after now, and flushes
// them. It returns 0 on success and 1 as soon as the stream, an add or the flush fails.
int seed(agendix::store::StoredTable& stored, const std::string& program, bool daily, int backlog, int bursts,
         int burstSize, int delaySeconds) {
    agendix::platform::SystemClock clock;
    const std::int32_t today = clock.today();
    const std::int32_t now = clock.now();
    agendix::store::Table<Schedule> schedule(stored);
    if (!stored.stream().ok()) {
        return 1;
    }
    int id = 0;
    // IDs count up from 1, and each task's command passes its own ID to the program. The report
    // groups rows by the "task-N" description.
    auto add = [&](std::int32_t date, std::int32_t time) {
        Schedule task;
        task.ID = ++id;
        task.Description = "task-" + std::to_string(id);
        task.TaskType = "Run Program";
        task.ScheduleType = daily ? "Day of Week" : "Once";
        task.Sunday = task.Monday = task.Tuesday = task.Wednesday = task.Thursday = task.Friday = task.Saturday =
            daily ? 1 : 0;
        task.Date = date;
        task.Time = time;
        task.Command = program + " " + std::to_string(id);
        return schedule.add(task).ok();
    };
    // The backlog: due earlier today (or yesterday just after midnight), eight at each moment.
    for (int i = 0; i < backlog; ++i) {
        // Times are in hundredths of a second, so 360000 is one hour before now and each group of
        // eight is one second later. With a backlog of 20, tasks 0–7 are at now−360000, tasks 8–15
        // at +100 and tasks 16–19 at +200. The max keeps the time at 1 or more.
        const std::int32_t time = std::max<std::int32_t>(now - 360000 + (i / 8) * 100, 1);
        if (!add(today, time)) {
            return 1;
        }
    }
    for (int b = 0; b < bursts; ++b) {
        std::int32_t date = today;
        // Burst b falls `delaySeconds` plus 2·b seconds after now. With a delay of 30, burst 1 is
        // at now+3200.
        std::int32_t time = now + (delaySeconds + 2 * b) * 100;
        // A time past the last hundredth of the day wraps into the next day: the date moves on by
        // one and `kLastHundredth` is subtracted.
        if (time > agendix::store::kLastHundredth) {
            date += 1;
            time -= agendix::store::kLastHundredth;
        }
        for (int i = 0; i < burstSize; ++i) {
            if (!add(date, time)) {
                return 1;
            }
        }
    }
    return stored.flush().ok() ? 0 : 1;
}

int report(agendix::store::StoredTable& stored) {
    std::string integrity;
    // Every row the check returns is appended to one string. Returning 0 lets the callback see the
    // remaining rows.
    sqlite3_exec(
        stored.file()->handle(), "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "";
            return 0;
        },
        &integrity, nullptr);
    agendix::platform::SystemClock clock;
    agendix::store::Table<Schedule> schedule(stored);
    schedule.setKey("KeyID");
    std::map<std::string, int> history;
    std::map<std::string, Schedule> tasks;
    int due = 0;
    Schedule task;
    while (schedule.next(task).ok()) {
        // Every row with a nonzero Completed field adds one to its name's history count.
        const std::string name = agendix::store::trimRight(task.Description);
        if (task.Completed != 0) {
            ++history[name];
        }
        if (task.Disabled == 0) {
            // Only enabled rows are kept, and a later row with the same name replaces an earlier
            // one.
            tasks[name] = task;
            if (task.Date < clock.today() || (task.Date == clock.today() && task.Time <= clock.now())) {
                ++due;
            }
        }
    }
    int duplicates = 0;
    int torn = 0;  // a recurring task moved on without its history, or history of a task not moved on
    for (const auto& [name, count] : history) {
        // A name counts as duplicated when it has more than one completed record.
        duplicates += count > 1 ? 1 : 0;
    }
    for (const auto& [name, pending] : tasks) {
        const bool movedOn = pending.LastRunDate != 0;
        const int recorded = history.count(name) != 0 ? history[name] : 0;
        // A pending task is torn when it has a last run date but no history, or history but no
        // last run date.
        torn += (movedOn && recorded == 0) || (!movedOn && recorded != 0) ? 1 : 0;
    }
    // Everything is printed on one space-separated key=value line for the calling script.
    std::cout << "integrity=" << integrity << " due=" << due << " history=" << history.size()
              << " duplicates=" << duplicates << " torn=" << torn << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means bad usage or an unknown command, and 1 means the data file failed.
    if (argc < 3) {
        std::cerr << "usage: schedule-probe seed DIR PROGRAM once|daily BACKLOG [BURSTS SIZE DELAY] | report DIR\n";
        return 2;
    }
    const std::string command = argv[1];
    agendix::store::Database database(argv[2]);
    agendix::store::StoredTable& stored = database.table(agendix::store::scheduleTable());
    if (command == "seed" && argc >= 6) {
        // Seeding creates the schedule file and then opens it; the report only opens an existing
        // one.
        if (!stored.create().ok() || !stored.open().ok()) {
            std::cerr << "cannot create the data file\n";
            return 1;
        }
        // The burst arguments count only when all three are given. Otherwise each is 0, and `atoi`
        // also gives 0 for text that is not a number.
        const int bursts = argc >= 9 ? std::atoi(argv[6]) : 0;
        return seed(stored, argv[3], std::string(argv[4]) == "daily", std::atoi(argv[5]), bursts,
                    argc >= 9 ? std::atoi(argv[7]) : 0, argc >= 9 ? std::atoi(argv[8]) : 0);
    }
    if (command == "report") {
        if (!stored.open().ok()) {
            std::cerr << "cannot open the data file\n";
            return 1;
        }
        return report(stored);
    }
    std::cerr << "unknown command\n";
    return 2;
}
