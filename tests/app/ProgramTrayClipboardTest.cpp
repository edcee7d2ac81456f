#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "app/Program.h"
#include "app/ProgramFixture.h"
#include "shell/BrowseClipboard.h"

namespace agendix::app {
namespace {

using ProgramClipboardTest = testing::ProgramFixture;
using ProgramTrayTest = testing::ProgramFixture;

shell::BrowseClipboard* clipboardBrowser(shell::MainFrame& frame) {
    for (QMdiSubWindow* window : frame.mdiArea()->subWindowList()) {
        if (auto* browser = qobject_cast<shell::BrowseClipboard*>(window->widget())) {
            return browser;
        }
    }
    return nullptr;
}

// The running program with the clipboard saver chosen for start-up and monitoring on: the
// browser opens at start, the tick stores the clipboard's text, the menu command finds the open
// browser again.
TEST_F(ProgramClipboardTest, TheSaverOpensAtStartAndTheTickStoresTheClipboard) {
    writeSettingsIni("[Settings]\r\nMonitorClipboard=1\r\nStartUpClipboardSaver=1\r\n");
    QGuiApplication::clipboard()->setText(QStringLiteral("Renew the passport"));
    {
        Program program(data_.path());
        ASSERT_TRUE(started(program));
        shell::BrowseClipboard* browser = clipboardBrowser(program.frame());
        ASSERT_NE(browser, nullptr);
        QAction* saver = program.frame().action(shell::Command::ClipboardSaver);
        EXPECT_TRUE(saver->isEnabled());
        saver->trigger();
        EXPECT_EQ(program.frame().mdiArea()->subWindowList().size(), 1)
            << "the open browser comes forward";

        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                browser->list()->reload();
                return browser->list()->rows().rowCount() == 1;
            }(),
            10000);
        EXPECT_EQ(browser->list()->rows().data(0, 1, Qt::DisplayRole).toString(),
                  "Renew the passport");
        program.frame().close();
    }
}

// Where the desktop has no notification area (here: offscreen), a minimized frame stays an
// ordinary minimized window, a task brings it back, and the event log says so once.
TEST_F(ProgramTrayTest, WithoutANotificationAreaTheFrameMinimizesAsAWindow) {
    writeSettingsIni("[Settings]\r\nLogEvents=1\r\nStartUpMinimized=1\r\n");
    {
        Program program(data_.path());
        ASSERT_TRUE(started(program));
        QTRY_VERIFY(program.frame().isMinimized());
        QTest::qWait(50);
        EXPECT_FALSE(program.tray().inTray());
        EXPECT_TRUE(program.frame().isVisible());
        program.frame().showNormal();
        program.frame().showMinimized();
        QTest::qWait(50);
        EXPECT_TRUE(program.frame().isMinimized());
        program.frame().close();
    }
    const std::string log = readFile(data_ / "RO97Vovo.DAR");
    const std::string said = "No Notification Area";
    const auto first = log.find(said);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(said, first + 1), std::string::npos) << log;
}

}  // namespace
}  // namespace agendix::app
