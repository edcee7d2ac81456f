#include "engine/SchedulerTick.h"

#include "store/Text.h"

#include <algorithm>
#include <cctype>

#include "store/DataDictionary.h"
#include "store/StandardDate.h"
#include "store/Table.h"
#include "store/TaskScript.h"
#include "store/Transaction.h"

namespace agendix::engine {
namespace {

using store::Schedule;
using store::Scripting;

constexpr std::int32_t kTenMinutes = 60000;
constexpr std::int32_t kDay = store::kLastHundredth;

using store::trimRight;

std::string trimLeft(std::string text) {
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    return text;
}

bool showsMessage(const std::string& type) { return type == "Display Message" || type == "Both"; }
bool runsProgram(const std::string& type) { return type == "Run Program" || type == "Both"; }

bool isBeep(const std::string& file) {
    std::string upper = trimRight(file);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper == "BEEP";
}

// A text cut to at most `width` characters, as the fixed fields and windows hold it.
std::string cut(std::string text, std::size_t width) {
    if (text.size() > width) {
        text.resize(width);
    }
    return text;
}

}  // namespace

SchedulerTick::SchedulerTick(Ports ports, const store::SettingValues& settings, std::string productName)
    : ports_(std::move(ports)), settings_(settings), productName_(std::move(productName)) {}

int SchedulerTick::addBrowser(std::function<void()> refresh) {
    browsers_.emplace_back(nextBrowserId_, std::move(refresh));
    return nextBrowserId_++;
}

void SchedulerTick::removeBrowser(int id) {
    std::erase_if(browsers_, [id](const auto& entry) { return entry.first == id; });
}

void SchedulerTick::notifyBrowsers() {
    const auto browsers = browsers_;  // a browser may close while it refreshes
    for (const auto& [id, refresh] : browsers) {
        refresh();
    }
}

void SchedulerTick::tick() {
    if (inTick_) {
        return;  // a prompt of this tick is open: its own event loop brought us here
    }
    inTick_ = true;
    tickStamp_.reset();
    scriptRunning_ = false;
    if (clipboardCheck) {
        clipboardCheck();
    }
    if (settings_.startUpActive) {
        checkNextTask();
        checkAdvanceWarning();
        removeHistory();
        if (!ports_.scripts.empty()) {
            scriptRunning_ = true;
            ports_.frame.setTimerPeriod(kScriptPeriod);
            ports_.scripts.runTick();
            ports_.frame.setScriptIndicator(true);
        } else {
            ports_.frame.setScriptIndicator(false);
            ports_.frame.setTimerPeriod(kActivePeriod);
        }
    } else {
        ports_.frame.setTitle(productName_ + " (Inactive)");
        ports_.frame.setStatusZone2("Inactive");
        ports_.frame.setScriptIndicator(false);
        ports_.frame.setTimerPeriod(kInactivePeriod);
    }
    if (trayRefresh) {
        trayRefresh();
    }
    inTick_ = false;
}

const std::optional<Schedule>& SchedulerTick::look(store::StoredTable& table, const char* key,
                                                   bool watch, Look& look, bool& failed) {
    failed = false;
    store::ChangeStamp stamp;
    // Taken before the read: a change that comes in between is seen at the next tick. A file
    // that cannot say is read, as if it changed.
    bool known = true;
    if (tickStamp_) {
        // Asked once a tick: another station's write after that is seen at the next tick, this
        // process's own writes (a claim) at once.
        stamp = *tickStamp_;
        stamp.ownChanges = table.file()->ownChanges();
    } else if ((known = table.file()->changeStamp(stamp).ok())) {
        tickStamp_ = stamp;
    }
    if (known && look.stamp == stamp) {
        return look.task;
    }
    store::Table<Schedule> schedule(table);
    schedule.setKey(key);
    if (watch) {
        schedule.watch();
    }
    Schedule task;
    const store::StoreError error = schedule.next(task);
    if (error.ok()) {
        look.task = std::move(task);
    } else {
        look.task.reset();
        failed = !error.is(store::ErrorKind::NoMoreRecords);
    }
    if (known && !failed) {
        look.stamp = stamp;
    } else {
        look.stamp.reset();
    }
    return look.task;
}

void SchedulerTick::checkNextTask() {
    auto use = ports_.access.use(store::scheduleTable());
    if (!use.ok()) {
        return;
    }
    bool failed = false;
    const std::optional<Schedule>& first =
        look(use.table(), "KeyDateEnabled", false, nextTask_, failed);
    if (failed || !first || first->Disabled != 0) {
        ports_.frame.setTitle(productName_);
        ports_.frame.setStatusZone2("");
        return;
    }
    Schedule task = *first;
    const std::string description = trimRight(task.Description);
    std::string title = productName_;
    if (ports_.frame.iconized()) {
        title += " - " + description + " " + store::formatDate("d3", task.Date) + " " +
                 store::formatTime("T3", task.Time);
    }
    ports_.frame.setTitle(title);
    if (ports_.scripts.empty()) {
        ports_.frame.setStatusZone2("Next: " + description);
    }
    if (!settings_.noTray) {
        ports_.frame.setTrayTip(cut(title, 63));
    }
    const int moment =
        compareDateTime(ports_.clock.today(), ports_.clock.now(), task.Date, task.Time);
    if (moment >= 0 && !waitingToRetry()) {
        performDueTask(task);
        notifyBrowsers();
    } else if (windowMonitorStep) {
        windowMonitorStep();
    }
}

void SchedulerTick::soundAlarm(const Schedule& task) {
    if (task.Alarm == 0) {
        return;
    }
    if (isBeep(task.AlarmFile)) {
        ports_.sound.beep();
    } else {
        ports_.sound.play(trimRight(task.AlarmFile));  // a sound that cannot play is passed over
    }
}

bool SchedulerTick::askToRun(const Schedule& task, const char* question, const char* caption) {
    const platform::MessageButton answer = ports_.ui.message(platform::MessageRequest{
        trimRight(task.Description) + question, caption, platform::MessageIcon::Question,
        platform::Yes | platform::No, platform::No});
    return answer == platform::Yes;
}

void SchedulerTick::showReminder(const Schedule& task, bool withReply) {
    if (ports_.reminders.openReminderCount() >= kMaxReminderWindows) {
        ports_.ui.message(platform::MessageRequest{trimRight(task.Message), trimRight(task.Description),
                                                   platform::MessageIcon::Information, platform::Ok, platform::Ok});
        return;
    }
    ReminderHandover handover;
    handover.title = task.Description;
    handover.text = task.Message;
    handover.sound = task.Alarm != 0 ? task.AlarmFile : std::string();
    if (withReply && task.Path.rfind("Reply to:", 0) == 0) {
        handover.replyPath = task.Path.substr(9, 240);
        ports_.reminders.showMessageWithReplyPath(handover);
    } else {
        ports_.reminders.showMessage(handover);
    }
}

void SchedulerTick::launch(const Schedule& task) {
    LaunchRequest request;
    request.taskId = task.ID;
    request.command = task.Command;
    request.path = task.Path;
    ports_.launcher.launch(request);
    if (!ports_.scripts.empty()) {
        ports_.frame.setTimerPeriod(kScriptPeriod);
    }
}

void SchedulerTick::performDueTask(Schedule& task) {
    const std::int32_t today = ports_.clock.today();
    const std::int32_t now = ports_.clock.now();
    const bool performs = task.SkipNextTime == 0;
    bool skipped = false;
    std::string skipLog;

    bool attended = false;
    auto attend = [&] {
        if (attended) {
            return;
        }
        attended = true;
        if (settings_.maximizeOnRun ||
            (showsMessage(task.TaskType) && !settings_.useModalMessage)) {
            ports_.frame.restoreFromTray();
        }
        soundAlarm(task);
    };

    if (performs) {
        const std::int64_t late =
            static_cast<std::int64_t>(today - task.Date) * kDay + (now - task.Time);
        if (decision_ && decision_->row == task.position.row &&
            decision_->changeCount == task.position.changeCount) {
            skipped = decision_->skipped;
            skipLog = decision_->skipLog;
            attended = true;  // the user was called to this occurrence when the question was asked
        } else if (task.SkipIfMissed != 0 && late > kTenMinutes) {
            skipped = true;
        } else if (task.Date < today && task.Warn != 0 && task.TaskType != "Display Message") {
            attend();
            if (!askToRun(task, " was not run.  Run it now?", "Missed Task")) {
                skipLog = "Missed task skipped";
                skipped = true;
            }
        } else if (task.UserSkip != 0) {
            attend();
            if (!askToRun(task, " is due to run.  Run it now?", "Confirm Task")) {
                skipLog = "Task skipped";
                skipped = true;
            }
        }
    }
    decision_.reset();

    // The task moved on, as the claim writes it. A prompt may have been open for a long time, but
    // the advance is made from the moment the task was found due, as if the answer came at once.
    Schedule next = task;
    if (performs) {
        next.LastRunDate = today;
        next.LastRunTime = now;
    }
    if (next.Date < today && next.SkipIfMissed != 0) {
        ports_.recurrence.advanceSchedule(next, today, 0);
    } else {
        ports_.recurrence.advanceSchedule(next, today, now);
    }

    store::StoreError error;
    switch (claim(task, next, skipped, error)) {
        case Claim::Lost:
            return;  // another station changed or performed it; the next tick looks again
        case Claim::Failed:
            if (performs) {
                decision_ =
                    Decision{task.position.row, task.position.changeCount, skipped, skipLog};
            }
            writeFailed(trimRight(task.Description), error);
            return;
        case Claim::Made:
            writeSucceeded();
            break;
    }

    // The occurrence is ours: nothing of it is written after this point, so it is performed at
    // most once whatever happens to the file or the process from here on.
    if (performs) {
        if (!skipLog.empty()) {
            ports_.log(skipLog, task.Description);
        }
        attend();
        if (showsMessage(task.TaskType) && !skipped) {
            showReminder(task, true);
        }
        if (runsProgram(task.TaskType) && !skipped) {
            launch(task);  // loads the task's script, so a finished task keeps it until then
        }
    }
    if (next.Completed != 0) {
        finishOnceTask(next);
    }
}

SchedulerTick::Claim SchedulerTick::claim(const Schedule& read, Schedule& next, bool skipped,
                                          store::StoreError& error) {
    const auto failed = [&](store::StoreError e) {
        error = std::move(e);
        return Claim::Failed;
    };
    store::StoredTable& scheduleTable = ports_.access.table(store::scheduleTable());
    store::StoredTable& scripting = ports_.access.table(store::scriptingTable());
    store::StoredTable& holidays = ports_.access.table(store::holidaysTable());
    store::Transaction transaction;
    if (store::StoreError e = transaction.begin({&scheduleTable, &scripting, &holidays}); !e.ok()) {
        return failed(e);
    }
    store::Table<Schedule> schedule(scheduleTable);

    // Inside the transaction nobody else writes: the task as stored now is what the claim decides
    // on.
    Schedule current;
    if (store::StoreError e = schedule.reget(read.position, current); !e.ok()) {
        return e.is(store::ErrorKind::RecordNotFound) ? Claim::Lost : failed(e);
    }
    if (current.position.changeCount != read.position.changeCount) {
        return Claim::Lost;
    }

    const std::int32_t entryId = read.ID;
    auto makeHistory = [&](Schedule& record) {
        record.Completed = 1;
        record.Disabled = 1;
        record.Date = read.Date;
        record.Time = read.Time;
        record.AdvanceWarnDate = read.AdvanceWarnDate;
        record.AdvanceWarnTime = read.AdvanceWarnTime;
        // The occurrence is over: its warning, given or not, is not due any more. Left pending,
        // the next tick would warn about an occurrence already performed.
        record.AdvanceWarned = 1;
    };

    next.position = current.position;
    next.position.watched = true;
    if (next.Completed != 0) {
        // A "Once" task has run: it becomes its own history record. One without history is only
        // deleted once it has been performed, since starting its program loads its script.
        makeHistory(next);
        if (store::StoreError e = schedule.put(next); !e.ok()) {
            return failed(e);
        }
        return (error = transaction.commit()).ok() ? Claim::Made : Claim::Failed;
    }

    // The warning moves with the task: it is kept as an offset from the occurrence.
    next.SkipNextTime = 0;
    if (read.AdvanceWarnDate != 0) {
        next.AdvanceWarnDate = read.AdvanceWarnDate - read.Date + next.Date;
    }
    if (read.AdvanceWarnTime != 0) {
        next.AdvanceWarnTime = read.AdvanceWarnTime - read.Time + next.Time;
    }
    next.AdvanceWarned = 0;
    const ExceptionsOutcome exceptions = ports_.recurrence.applyExceptions(next, true);
    if (!exceptions.written) {
        // A failed holiday lookup counts as no holiday; a write the file refuses fails the claim.
        if (exceptions.error.is(store::ErrorKind::FileSystemError) ||
            exceptions.error.is(store::ErrorKind::FileLocked)) {
            return failed(exceptions.error);
        }
        if (store::StoreError e = schedule.put(next); !e.ok()) {
            return failed(e);
        }
    }

    if (next.NoHistory == 0) {
        Schedule history = next;
        makeHistory(history);
        if (skipped) {
            history.Description = store::fitText(store::scheduleTable().fields[4],
                                                 "(Skipped) " + history.Description);
        }
        history.position = {};
        if (store::StoreError e = ports_.recurrence.addScheduleCopy(history); !e.ok()) {
            return failed(e);
        }
        if (settings_.saveScripts && history.ID != entryId) {
            if (store::StoreError e = store::deleteTaskScript(scripting, history.ID); !e.ok()) {
                return failed(e);
            }
            const store::ScriptCopy copied = store::copyTaskScript(scripting, entryId, history.ID);
            if (!copied.read.ok()) {
                return failed(copied.read);
            }
            if (!copied.added.ok()) {
                return failed(copied.added);
            }
        }
    }
    return (error = transaction.commit()).ok() ? Claim::Made : Claim::Failed;
}

void SchedulerTick::finishOnceTask(const Schedule& task) {
    if (task.NoHistory == 0 && settings_.saveScripts) {
        return;
    }
    // Tidying after the occurrence: a failure leaves a completed, disabled record (or its script
    // items) that history removal takes away later, never a task that runs again.
    store::StoredTable& scheduleTable = ports_.access.table(store::scheduleTable());
    store::StoredTable& scripting = ports_.access.table(store::scriptingTable());
    store::Transaction transaction;
    if (!transaction.begin({&scheduleTable, &scripting}).ok()) {
        return;
    }
    if (!store::deleteTaskScript(scripting, task.ID).ok()) {
        return;
    }
    if (task.NoHistory != 0) {
        store::Table<Schedule> schedule(scheduleTable);
        Schedule current;
        // Deleted only as this station left it: an edit made meanwhile elsewhere is kept.
        if (!schedule.reget(task.position, current).ok() ||
            current.position.changeCount != task.position.changeCount ||
            !schedule.remove(current).ok()) {
            return;
        }
    }
    (void)transaction.commit();
}

bool SchedulerTick::waitingToRetry() const {
    if (retryWait_ == 0) {
        return false;
    }
    const std::int64_t moment =
        static_cast<std::int64_t>(ports_.clock.today()) * kDay + ports_.clock.now();
    return moment < retryAt_;
}

void SchedulerTick::writeFailed(const std::string& description, const store::StoreError& error) {
    if (!failureShown_) {
        failureShown_ = true;
        const std::string reason =
            trimRight(error.text) +
            (error.fileSystemText.empty() ? std::string() : " - " + error.fileSystemText);
        ports_.log("Task not performed",
                   description + ": the schedule could not be written (" + reason + ")");
        ports_.ui.message(platform::MessageRequest{
            description + " was not performed: the schedule could not be written (" + reason +
                ").  Nothing is run or shown until it can be written; the scheduler keeps trying.",
            "Schedule Not Written", platform::MessageIcon::Exclamation, platform::Ok,
            platform::Ok});
    }
    retryWait_ = retryWait_ == 0 ? kFirstRetryWait : std::min(retryWait_ * 2, kLongestRetryWait);
    // Counted from after the message, which may have been open for a while.
    retryAt_ =
        static_cast<std::int64_t>(ports_.clock.today()) * kDay + ports_.clock.now() + retryWait_;
}

void SchedulerTick::writeSucceeded() {
    if (failureShown_) {
        ports_.log("Schedule written", "the scheduler performs tasks again");
    }
    failureShown_ = false;
    retryWait_ = 0;
}

void SchedulerTick::deleteScriptItems(std::int32_t taskId) {
    if (auto use = ports_.access.use(store::scriptingTable()); use.ok()) {
        (void)store::deleteTaskScript(use.table(), taskId);
    }
}

void SchedulerTick::checkAdvanceWarning() {
    if (waitingToRetry()) {
        return;
    }
    auto use = ports_.access.use(store::scheduleTable());
    if (!use.ok()) {
        return;
    }
    bool failed = false;
    const std::optional<Schedule>& first =
        look(use.table(), "KeyAdvanced", true, nextWarning_, failed);
    if (failed || !first || first->AdvanceWarned != 0 || first->ScheduleType.empty()) {
        return;
    }
    Schedule task = *first;
    store::Table<Schedule> schedule(use.table());
    const std::int32_t today = ports_.clock.today();
    const bool due = today > task.AdvanceWarnDate ||
                     (today == task.AdvanceWarnDate && ports_.clock.now() > task.AdvanceWarnTime);
    if (!due) {
        return;
    }
    // Marked as given before it is shown, as an occurrence is claimed before it is performed: one
    // station shows it, once, and an edit made meanwhile by another station is not written over.
    const Schedule shown = task;
    task.AdvanceWarned = 1;
    if (const store::StoreError error = schedule.put(task); !error.ok()) {
        if (!error.is(store::ErrorKind::ChangedByAnotherStation) &&
            !error.is(store::ErrorKind::RecordNotFound)) {
            writeFailed(trimRight(task.Description), error);
        }
        return;
    }
    writeSucceeded();
    if (shown.SkipNextTime == 0) {
        ports_.log("Advanced Warning", shown.Description);
        const std::string when =
            store::formatDate("d3", shown.Date) + " " + store::formatTime("t3", shown.Time) + ".";
        const std::string message = trimRight(shown.Message);
        const std::string command = trimRight(shown.Command);
        std::string text;
        if (shown.TaskType == "Display Message") {
            text = when + shown.Message;
        } else if (shown.TaskType == "Run Program") {
            text = when + "Command:  " + shown.Command;
        } else if (shown.TaskType == "Both" || !command.empty()) {
            text = trimLeft(when + message + "\r" + "Command: " + shown.Command);
        } else {
            text = trimLeft(when + message);
        }
        ports_.ui.message(platform::MessageRequest{text, "Advanced Warning",
                                                   platform::MessageIcon::Information, platform::Ok,
                                                   platform::Ok});
    }
}

void SchedulerTick::removeHistory() {
    const std::int32_t today = ports_.clock.today();
    if (settings_.historyExpires == 0 || today == lastHistoryDay_) {
        return;
    }
    lastHistoryDay_ = today;
    auto use = ports_.access.use(store::scheduleTable());
    if (!use.ok()) {
        return;
    }
    store::Table<Schedule> schedule(use.table());
    Schedule disabled;
    disabled.Disabled = 1;
    disabled.Date = INT32_MIN;
    disabled.Time = INT32_MIN;
    schedule.setPosition("KeyDateEnabled", disabled);
    auto report = [&](const store::StoreError& error) {
        ports_.ui.message(platform::MessageRequest{error.text + " error while removing history", "Cannot Remove History",
                                                   platform::MessageIcon::Exclamation, platform::Ok, platform::Ok});
    };
    Schedule task;
    for (;;) {
        const store::StoreError error = schedule.next(task);
        if (error.is(store::ErrorKind::NoMoreRecords)) {
            break;
        }
        if (!error.ok()) {
            report(error);
            break;
        }
        // Disabled tasks come by date: the first one too young ends the pass.
        if (static_cast<std::int64_t>(task.Date) + settings_.historyExpires > today) {
            break;
        }
        if (task.Completed == 0 && !settings_.removeUncompleted) {
            continue;
        }
        if (settings_.saveScripts) {
            deleteScriptItems(task.ID);
        }
        if (const store::StoreError removed = schedule.remove(task); !removed.ok()) {
            report(removed);
        }
    }
    ports_.log("History", "Checked for tasks needing removal");
    notifyBrowsers();
}

void SchedulerTick::runTaskNow(Schedule& task) {
    soundAlarm(task);
    bool skipped = false;
    if (task.Date < ports_.clock.today() && task.Warn != 0 && task.TaskType != "Display Message") {
        skipped = !askToRun(task, " was not run.  Run it now?", "Missed Task");
    } else if (task.UserSkip != 0) {
        skipped = !askToRun(task, " is due to run.  Run it now?", "Confirm Task");
    }
    task.LastRunDate = ports_.clock.today();
    task.LastRunTime = ports_.clock.now();
    if (skipped) {
        return;
    }
    if (showsMessage(task.TaskType)) {
        if (ports_.reminders.openReminderCount() >= kMaxReminderWindows) {
            showReminder(task, false);
        } else {
            ReminderHandover handover{task.Description, task.Message, task.Alarm != 0 ? task.AlarmFile : "", ""};
            ports_.reminders.showMessage(handover);
        }
    }
    if (runsProgram(task.TaskType)) {
        launch(task);
    }
}

}  // namespace agendix::engine
