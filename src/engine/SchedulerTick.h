#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ProgramLauncher.h"
#include "engine/Recurrence.h"
#include "engine/TickPorts.h"
#include "platform/Clock.h"
#include "platform/Sound.h"
#include "platform/UserInterface.h"
#include "store/FileAccess.h"
#include "store/Settings.h"

namespace agendix::engine {

// The heartbeat of the scheduler: on every timer event of the frame it looks at the one task that
// comes next and performs it when its moment has come, gives at most one advance warning, removes
// old history once a day, drives the script queue and sets the next timer period.
//
// Several stations may share one data file, so an occurrence is claimed before it is performed:
// one transaction checks that nobody changed the task since it was read and writes its advance
// together with its history record. Only the station whose claim commits performs it. A claim
// that cannot be written performs nothing; the user hears of it once and the tick tries again
// later, at growing intervals.
//
// A tick reads the schedule only when the file changed since the last read (written here or by
// another station) or a moment it read has come: the next task and the next advance warning are
// kept between ticks, so a waiting program asks the file nothing but whether it changed.
class SchedulerTick {
public:
    using LogWriter = std::function<void(std::string_view label, std::string_view data)>;

    struct Ports {
        // Schedule, Scripting and Holidays are open for the life of the frame: opening a table
        // during a tick could meet another station's lock, and a failed open halts the program.
        store::FileAccess& access;
        Recurrence& recurrence;
        ProgramLauncher& launcher;
        Reminders& reminders;
        ScriptQueue& scripts;
        TickFrame& frame;
        const platform::Clock& clock;
        platform::UserInterface& ui;
        platform::Sound& sound;
        LogWriter log;
    };

    // The settings are read at every tick, so changes made in Setup apply at once.
    SchedulerTick(Ports ports, const store::SettingValues& settings, std::string productName);

    // One tick. A tick that comes while a prompt of the tick is open does nothing.
    void tick();

    // Performs the task once from a list, without moving it on: not written, not logged.
    void runTaskNow(store::Schedule& task);

    // Open schedule lists register here to be told when the tick changed the schedule.
    int addBrowser(std::function<void()> refresh);
    void removeBrowser(int id);
    // Tells the registered lists that the schedule changed; also for changes made beside the
    // tick, such as a reminder's snooze.
    void notifyBrowsers();

    // Hooks for the clipboard saver, the window-title monitor and the tray icon, which the
    // shell sets when it has them.
    std::function<void()> clipboardCheck;
    std::function<void()> windowMonitorStep;
    std::function<void()> trayRefresh;

    // The parts of a tick, in the order tick() runs them.
    void checkNextTask();
    void checkAdvanceWarning();
    void removeHistory();

    static constexpr int kScriptPeriod = 50;
    static constexpr int kActivePeriod = 125;
    static constexpr int kInactivePeriod = 250;
    static constexpr int kMaxReminderWindows = 60;
    // After a write failure the tick waits this long before trying again, twice as long after each
    // further failure, up to the longest wait (hundredths of a second).
    static constexpr std::int32_t kFirstRetryWait = 500;
    static constexpr std::int32_t kLongestRetryWait = 30000;

private:
    enum class Claim { Made, Lost, Failed };
    // The answer given to a prompt for an occurrence whose claim then failed: the retry uses it
    // instead of asking (and sounding the alarm) again, as long as the task is unchanged.
    struct Decision {
        std::int64_t row = 0;
        std::int64_t changeCount = 0;
        bool skipped = false;
        std::string skipLog;
    };

    // The first record along a key, as last read, for as long as the file is unchanged.
    struct Look {
        std::optional<store::ChangeStamp> stamp;
        std::optional<store::Schedule> task;  // none: the key holds no record
    };
    // The first record along `key` (watched when `watch`), read again only when the file changed.
    const std::optional<store::Schedule>& look(store::StoredTable& table, const char* key,
                                               bool watch, Look& look, bool& failed);

    void performDueTask(store::Schedule& task);
    Claim claim(const store::Schedule& read, store::Schedule& next, bool skipped, store::StoreError& error);
    void finishOnceTask(const store::Schedule& task);
    bool waitingToRetry() const;
    void writeFailed(const std::string& description, const store::StoreError& error);
    void writeSucceeded();
    void soundAlarm(const store::Schedule& task);
    bool askToRun(const store::Schedule& task, const char* question, const char* caption);
    void showReminder(const store::Schedule& task, bool withReply);
    void launch(const store::Schedule& task);
    void deleteScriptItems(std::int32_t taskId);

    Ports ports_;
    const store::SettingValues& settings_;
    std::string productName_;
    bool inTick_ = false;
    bool scriptRunning_ = false;
    std::int32_t lastHistoryDay_ = 0;
    std::vector<std::pair<int, std::function<void()>>> browsers_;
    int nextBrowserId_ = 1;
    std::optional<Decision> decision_;
    Look nextTask_;
    Look nextWarning_;
    std::optional<store::ChangeStamp> tickStamp_;  // the file's stamp as this tick found it
    bool failureShown_ = false;
    std::int32_t retryWait_ = 0;
    std::int64_t retryAt_ = 0;  // the moment (day * hundredths a day + time) of the next try
};

}  // namespace agendix::engine
