/*
 * Drives TrayIcon against a FakeTray and a MainFrame that has no tables. Minimizing moves the
 * frame into the tray, unless the noTray setting or a missing notification area keeps it a
 * minimized window. The tip and the animated icon follow the frame title and the queued-script
 * flag, and the tray menu mirrors the frame's commands. The fixture hands TrayIcon its ports, and
 * FrameTickPort forwards tips and restores to it; the stop and log callbacks are recorded in stops
 * and log.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeTray.h"
#include "platform/fake/ScriptedUserInterface.h"
#include "shell/FrameTickPort.h"
#include "shell/MainFrame.h"
#include "shell/MainTables.h"
#include "shell/TrayIcon.h"
#include "store/StandardDate.h"

namespace agendix::shell {
namespace {

// This MainTables opens nothing and always succeeds, so the frame can open without any data
// directory.
class NoTables final : public MainTables {
  public:
    bool open() override { return true; }
    void release() override {}
};

// Turns a menu into its captions, writing "-" for each separator, so a whole menu layout can be
// compared as one list.
QStringList captions(QMenu& menu) {
    QStringList result;
    for (QAction* action : menu.actions()) {
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return result;
}

class TrayIconTest : public ::testing::Test {
  protected:
    // The frame must be open and started before the tray is installed. The title set here is what
    // the tray tip copies on minimizing.
    TrayIconTest() {
        // ports is declared after tray, so both members are built by the time this body runs.
        ports.setTray(&tray);
        EXPECT_TRUE(frame.open());
        QTRY_VERIFY(frame.started());
        frame.setWindowTitle(QStringLiteral("Agendix 98 - Water the plants 03/02/26 10:30AM"));
        tray.install();
    }
    // Uninstalls the tray before closing the frame, the reverse of the setup order.
    ~TrayIconTest() override {
        tray.uninstall();
        frame.close();
    }
    void minimize() {
        frame.showMinimized();
        // Runs the event loop twice, so the minimize and whatever the frame and tray do in reply
        // are processed before the test checks state.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    platform::FakeClock clock{store::makeDate(3, 2, 2026), store::makeTime(10, 0)};
    platform::ScriptedUserInterface ui;
    NoTables tables;
    MainFrame frame{clock, ui, tables};
    platform::FakeTray systemTray;
    store::SettingValues settings;
    bool scriptQueued = false;
    int stops = 0;
    std::vector<std::string> log;
    // The ports give TrayIcon the frame, the system tray and the settings. They also give three
    // callbacks: whether a script is queued, stop the script (counted in stops), and write a
    // labelled line to log.
    TrayIcon tray{TrayIcon::Ports{frame, systemTray, settings, [this] { return scriptQueued; },
                                  [this] { ++stops; },
                                  [this](std::string_view label, std::string_view data) {
                                      log.push_back(std::string(label) + ": " + std::string(data));
                                  }}};
    FrameTickPort ports{frame};
};

TEST_F(TrayIconTest, MinimizingPutsTheIconInTheTrayAndHidesTheFrame) {
    minimize();
    EXPECT_TRUE(tray.inTray());
    EXPECT_TRUE(systemTray.shown);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(systemTray.iconName, "tray_ico");
    EXPECT_EQ(systemTray.tip, "Agendix 98 - Water the plants 03/02/26 10:30AM");

    // The tick's tip is cut to 63 characters.
    ports.setTrayTip(std::string(40, 'a') + std::string(40, 'b'));
    // The tip keeps 40 a's plus the first 23 b's, which makes the 63 characters kept out of 80.
    EXPECT_EQ(systemTray.tip, std::string(40, 'a') + std::string(23, 'b'));

    // A click brings the frame back and takes the icon away.
    tray.takeOutOfTray();
    EXPECT_FALSE(tray.inTray());
    EXPECT_FALSE(systemTray.shown);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.isMinimized());
}

TEST_F(TrayIconTest, WithNoTrayOrNoNotificationAreaTheFrameSimplyMinimizes) {
    settings.noTray = true;
    minimize();
    EXPECT_FALSE(tray.inTray());
    EXPECT_FALSE(systemTray.shown);
    EXPECT_TRUE(frame.isMinimized());
    // With nothing in the tray, a tip from the tick must not touch the system tray at all.
    ports.setTrayTip("never shown");
    EXPECT_EQ(systemTray.modifications, 0);
    EXPECT_TRUE(log.empty());

    frame.showNormal();
    settings.noTray = false;
    // Now the setting allows the tray, but the notification area is absent.
    systemTray.present = false;
    minimize();
    EXPECT_FALSE(tray.inTray());
    EXPECT_FALSE(systemTray.shown);
    EXPECT_TRUE(frame.isMinimized());
    frame.showNormal();
    minimize();
    // Minimizing twice without a notification area logs the reason only once.
    const std::vector<std::string> saidOnce = {
        "No Notification Area: The frame minimizes as a window"};
    EXPECT_EQ(log, saidOnce);
}

TEST_F(TrayIconTest, TheMenuOffersStopRunningScriptOnlyWhileAScriptIsQueued) {
    minimize();
    const QStringList common = {
        "Add &Message", "Add &Program", "&View To Do", "&Options", "-", "&Restore", "-", "&About"};
    // Without a queued script, the menu holds the eight common entries followed by Exit.
    auto menu = tray.buildMenu();
    EXPECT_EQ(captions(*menu), common + QStringList({"E&xit Agendix"}));

    scriptQueued = true;
    menu = tray.buildMenu();
    EXPECT_EQ(captions(*menu), common + QStringList({"&Stop Running Script", "E&xit Agendix"}));
    // Index 8 is Stop Running Script, because the eight common entries come before it.
    menu->actions().at(8)->trigger();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(tray.inTray()) << "stopping the script leaves the frame in the tray";

    menu->actions().at(5)->trigger();  // "&Restore"
    EXPECT_FALSE(tray.inTray());
    EXPECT_TRUE(frame.isVisible());
}

// A command whose window is not built yet is disabled in the frame's menus; the tray menu says the
// same instead of only bringing the frame back, and offers it once the frame's command is live.
TEST_F(TrayIconTest, TheMenuEnablesACommandAsTheFramesMenuDoes) {
    minimize();
    const struct {
        const char* caption;
        Command command;
    } commands[] = {{"Add &Message", Command::AddMessageWizard},
                    {"Add &Program", Command::AddProgramWizard},
                    {"&View To Do", Command::ToDoList},
                    {"&Options", Command::Setup},
                    {"&About", Command::About}};
    // Finds an action by its exact caption. A caption missing from the menu fails the test and
    // counts as disabled.
    auto enabledIn = [](QMenu& menu, const char* caption) {
        for (QAction* action : menu.actions()) {
            if (action->text() == QLatin1String(caption)) {
                return action->isEnabled();
            }
        }
        ADD_FAILURE() << caption << " is not in the menu";
        return false;
    };
    // Flips each frame command and checks that the tray menu follows. It then restores the frame's
    // state, so later items and the last check see it unchanged.
    for (const auto& item : commands) {
        const bool live = frame.action(item.command)->isEnabled();
        EXPECT_EQ(enabledIn(*tray.buildMenu(), item.caption), live) << item.caption;
        frame.action(item.command)->setEnabled(!live);
        EXPECT_EQ(enabledIn(*tray.buildMenu(), item.caption), !live) << item.caption;
        frame.action(item.command)->setEnabled(live);
    }
    // Every command is back to its starting state after the loop, so this checks the state that
    // Setup starts in.
    EXPECT_FALSE(enabledIn(*tray.buildMenu(), "&Options")) << "Setup is not built yet";
}

TEST_F(TrayIconTest, TheIconAnimatesWhileAScriptRunsAndComesBackAtTheNextTick) {
    tray.refresh();
    EXPECT_EQ(systemTray.modifications, 0) << "out of the tray nothing animates";
    minimize();
    scriptQueued = true;
    std::vector<std::string> shown;
    for (int tick = 0; tick < 5; ++tick) {
        tray.refresh();
        shown.push_back(systemTray.iconName);
    }
    // With a script queued, each refresh steps through a cycle of four icons, so the fifth refresh
    // wraps around to the second one.
    EXPECT_EQ(shown, (std::vector<std::string>{"trayb_ico", "trayc_ico", "trayd_ico", "tray_ico",
                                               "trayb_ico"}));
    scriptQueued = false;
    tray.refresh();
    EXPECT_EQ(systemTray.iconName, "tray_ico");
    // Notes the modification count so far, because a refresh with nothing changed must add none.
    const int modifications = systemTray.modifications;
    tray.refresh();
    EXPECT_EQ(systemTray.modifications, modifications) << "no change, no modify";
}

TEST_F(TrayIconTest, WhenTheNotificationAreaGoesTheFrameComesBackMinimized) {
    minimize();
    ASSERT_FALSE(frame.isVisible());
    systemTray.present = false;
    // The refresh finds the notification area gone and puts the frame back on screen as a
    // minimized window.
    tray.refresh();
    EXPECT_FALSE(tray.inTray());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(frame.isMinimized());
    // Pending events from the restore are run, so any minimize handling has happened before the
    // tray state is checked again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(tray.inTray()) << "minimizing again finds no tray";
}

TEST_F(TrayIconTest, ADueTaskBringsTheFrameBackFromTheTray) {
    minimize();
    // The tick port's restore brings the frame back out of the tray just as a click does.
    ports.restoreFromTray();
    EXPECT_FALSE(tray.inTray());
    EXPECT_FALSE(systemTray.shown);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.isMinimized());

    // With noTray set, the frame was only minimized, and the same call restores it from that state
    // too.
    settings.noTray = true;
    minimize();
    ports.restoreFromTray();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.isMinimized());
}

TEST_F(TrayIconTest, ExitTakesTheIconAwayAndEndsTheProgram) {
    minimize();
    QSignalSpy closed(&frame, &MainFrame::closed);
    auto menu = tray.buildMenu();
    // The last action in the menu is Exit.
    menu->actions().last()->trigger();
    EXPECT_FALSE(systemTray.shown);
    EXPECT_FALSE(tray.inTray());
    // The close can arrive through the event loop, so the test waits up to two seconds unless the
    // signal has already come.
    EXPECT_TRUE(closed.wait(2000) || closed.count() == 1);
}

}  // namespace
}  // namespace agendix::shell
