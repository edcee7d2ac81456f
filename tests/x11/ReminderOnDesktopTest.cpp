// A due message task on a real X display: the tick opens a real reminder window, the desktop lists
// it, and Alt+S typed through the X server snoozes it into a new task.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "engine/SchedulerTick.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeShell.h"
#include "platform/fake/FakeSound.h"
#include "platform/fake/ScriptedUserInterface.h"
#include "platform/x11/X11Platform.h"
#include "shell/ReminderWindow.h"
#include "shell/ReminderWindows.h"
#include "store/DataDictionary.h"
#include "store/StandardDate.h"
#include "store/Table.h"
#include "support/TempDir.h"
#include "support/TickDoubles.h"
#include "x11/X11Fixture.h"

namespace agendix {
namespace {

// Polls `condition`, running Qt events for up to 50 ms between checks so windows get mapped and
// key presses delivered. It returns true at once if the condition already holds, and false once
// more than 10 seconds have passed.
bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// Runs the whole path on a live display: one tick opens a reminder for a task due now, the desktop
// lists it, and an X-level Alt+S snoozes it into a new task.
TEST(ReminderOnDesktop, ADueMessageOpensARealWindowThatAltSSnoozes) {
    platform::X11DesktopWindows windows;
    platform::X11Keyboard keyboard;
    // Both helpers are built before the check, and the test is skipped rather than failed when
    // they find no display.
    if (!windows.available()) {
        GTEST_SKIP() << "no X display";
    }
    testing::TempDir dir;
    platform::FakeClock clock{store::makeDate(6, 1, 2026), store::makeTime(9, 0)};
    platform::ScriptedUserInterface ui;
    platform::FakeSound sound;
    platform::FakeShell shell;
    platform::FakeProcesses processes;
    store::Database database(dir.path());
    store::StandardWarnings warnings(ui);
    store::FileAccess access(database, warnings);
    // The test stops if any of the four tables fails to open.
    for (const store::TableDef* def :
         {&store::scheduleTable(), &store::scriptingTable(), &store::holidaysTable(), &store::todoTable()}) {
        ASSERT_TRUE(access.openTable(*def));
    }
    engine::Recurrence recurrence(database.table(store::scheduleTable()), database.table(store::holidaysTable()), ui,
                                  clock);
    engine::ProgramLauncher launcher(shell, processes, ui, [](std::string_view, std::string_view) {},
                                     [](std::int32_t, std::uint32_t) {});
    store::SettingValues settings;
    std::vector<std::string> log;
    // Each log entry is "label: data"; the first entry is checked at the end.
    auto writeLog = [&log](std::string_view label, std::string_view data) {
        log.push_back(std::string(label) + ": " + std::string(data));
    };
    shell::ReminderWindows reminders(shell::ReminderServices{access, recurrence, launcher, writeLog, settings, clock,
                                                             ui, sound, store::IniFile(dir / "POSITION.INI")});
    testing::QuietFrame frame;
    testing::NoScripts scripts;
    engine::SchedulerTick tick(
        engine::SchedulerTick::Ports{access, recurrence, launcher, reminders, scripts, frame, clock, ui, sound, writeLog},
        settings, "Agendix 98");

    store::Schedule task;
    task.TaskType = "Display Message";
    task.ScheduleType = "Once";
    task.Description = "Dentist at ten";
    task.Message = "Bring the insurance card.";
    // The fake clock does not advance, so a task dated today at the current time is due on the
    // very first tick.
    task.Date = clock.today();
    task.Time = clock.now();
    ASSERT_TRUE(recurrence.addScheduleCopy(task).ok());

    tick.tick();
    platform::WindowHandle handle = 0;
    // The window appears only after events are processed, so the desktop's window list is polled
    // for the title "Message - " followed by the description.
    ASSERT_TRUE(waitFor([&] {
        for (const auto& window : windows.topLevelWindows()) {
            if (window.title == "Message - Dentist at ten") {
                handle = window.handle;
                return true;
            }
        }
        return false;
    })) << "the desktop lists the reminder by its task";
    ASSERT_EQ(reminders.windows().size(), 1u);
    EXPECT_EQ(reminders.windows().front()->title(), "Dentist at ten");
    EXPECT_EQ(reminders.windows().front()->text(), "Bring the insurance card.");

    // The window manager activates the window, and Qt must report an active window before the key
    // is sent, so the key reaches the reminder.
    ASSERT_TRUE(windows.activate(handle));
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() != nullptr; }));
    // The key code and the Alt modifier are combined into one value.
    ASSERT_TRUE(keyboard.pressKey('S' + platform::AltModifier));
    ASSERT_TRUE(waitFor([&] { return reminders.openReminderCount() == 0; })) << "Alt+S snoozes and closes it";

    // Reading by KeyDateEnabled, the first row must be the snoozed copy. Its time of 9:10 is ten
    // minutes after the fixed clock's 9:00.
    store::Table<store::Schedule> schedule(access.table(store::scheduleTable()));
    schedule.setKey("KeyDateEnabled");
    store::Schedule snoozed;
    ASSERT_TRUE(schedule.next(snoozed).ok());
    EXPECT_EQ(snoozed.Category, "Snooze");
    EXPECT_EQ(snoozed.Description, "Dentist at ten");
    EXPECT_EQ(snoozed.Time, store::makeTime(9, 10));
    EXPECT_EQ(log.front(), "Message: Dentist at ten ");
}

// With a window manager that keeps new windows from taking the focus, a reminder that falls due
// while the user works in another window (the frame, here a window of this same program) still
// comes in front of it, where it can be seen.
class ReminderInFront : public platform::testing::X11Fixture {};

// The message is handed straight to the reminder windows, with no tick. A smaller `stackPosition`
// means higher in the stack, so front of the frame means a lower number than the frame's.
TEST_P(ReminderInFront, AReminderComesInFrontOfTheWindowInUse) {
    testing::TempDir dir;
    platform::FakeClock clock{store::makeDate(6, 1, 2026), store::makeTime(9, 0)};
    platform::ScriptedUserInterface ui;
    platform::FakeSound sound;
    platform::FakeShell shell;
    platform::FakeProcesses processes;
    store::Database database(dir.path());
    store::StandardWarnings warnings(ui);
    store::FileAccess access(database, warnings);
    engine::Recurrence recurrence(database.table(store::scheduleTable()),
                                  database.table(store::holidaysTable()), ui, clock);
    engine::ProgramLauncher launcher(
        shell, processes, ui, [](std::string_view, std::string_view) {},
        [](std::int32_t, std::uint32_t) {});
    store::SettingValues settings;
    shell::ReminderWindows reminders(shell::ReminderServices{
        access, recurrence, launcher, [](std::string_view, std::string_view) {}, settings, clock,
        ui, sound, store::IniFile(dir / "POSITION.INI")});

    platform::testing::NotesWindow frame("Agendix 98");
    frame.setGeometry(0, 0, 1000, 800);
    focus(frame);
    // This wait happens while the frame holds the focus.
    QTest::qWait(1500);  // the reminder falls due a while after the user last touched the program
    reminders.showMessage(engine::ReminderHandover{"Dentist at ten", "Bring the card.", "", ""});
    ASSERT_EQ(reminders.windows().size(), 1u);
    // The Qt window id is turned into a platform handle so its listed title and stack place can be
    // queried from X.
    const auto reminder = static_cast<platform::WindowHandle>(reminders.windows().front()->winId());
    ASSERT_TRUE(platform::testing::eventually(
        [&] { return listedTitle(reminder) == "Message - Dentist at ten"; }));
    EXPECT_TRUE(platform::testing::eventually([&] {
        return stackPosition(reminder) < stackPosition(frame.handle());
    })) << "the reminder is behind the window in use";
    QTest::qWait(1000);  // and stays in front once the window manager has settled both
    EXPECT_LT(stackPosition(reminder), stackPosition(frame.handle()));
}

// The suite runs only under Openbox, with `desktopName` naming each instance.
INSTANTIATE_TEST_SUITE_P(Desktops, ReminderInFront,
                         ::testing::Values(platform::testing::Desktop::Openbox),
                         platform::testing::desktopName);

}  // namespace
}  // namespace agendix
