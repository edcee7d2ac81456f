#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "app/Program.h"
#include "app/ProgramFixture.h"
#include "shell/ReminderWindow.h"
#include "store/Table.h"

namespace agendix::app {
namespace {

using ProgramTest = testing::ProgramFixture;

// The whole program on a fresh data directory, as a first start would find it.
TEST_F(ProgramTest, AFirstStartWritesItsVersionLogsAndClosesInOrder) {
    writeSettingsIni("[Settings]\r\nLogEvents=1\r\n");
    {
        Program program(data_.path());
        ASSERT_TRUE(started(program));
        EXPECT_EQ(program.frame().windowTitle(), "Agendix 98 1.0");

        QAction* viewLog = program.frame().action(shell::Command::ViewLog);
        ASSERT_TRUE(viewLog->isEnabled());
        viewLog->trigger();
        EXPECT_EQ(program.frame().mdiArea()->subWindowList().size(), 1);

        program.frame().close();
    }

    const std::string log = readFile(data_ / "RO97Vovo.DAR");
    EXPECT_NE(log.find("Started                       Agendix 98 1.0"), std::string::npos) << log;
    EXPECT_NE(log.find("Exit Agendix"), std::string::npos) << log;
    EXPECT_LT(log.find("Started"), log.find("Exit Agendix"));
    EXPECT_TRUE(std::filesystem::exists(data_ / "POSITION.INI"));

    // The version row and the row made from the INI fallback are in the table now.
    store::Database database(data_.path());
    store::StoredTable& stored = database.table(store::configurationTable());
    ASSERT_TRUE(stored.open().ok());
    store::Table<store::Configuration> configuration(stored);
    store::Configuration version{"Version"};
    ASSERT_TRUE(configuration.get("KeyDataType", version).ok());
    EXPECT_EQ(version.DataValue, "1.0");
    store::Configuration logEvents{"LogEvents"};
    ASSERT_TRUE(configuration.get("KeyDataType", logEvents).ok());
    EXPECT_EQ(logEvents.DataValue, "1");
}

// Other users of the machine see nothing of the owner's tasks, settings or log, whatever the
// umask: a first start makes every file for the owner only, and a settings directory it has to
// make as well.
TEST_F(ProgramTest, AFirstStartMakesItsFilesForTheOwnerOnly) {
    const mode_t previousMask = ::umask(022);
    {
        Program program(data_.path());
        ASSERT_TRUE(started(program));
        program.services().settings.putConfig("LogEvents", "1");
        program.services().settings.load();
        program.services().settings.settingsIni().write("Settings", "Debug", "0");
        program.frame().close();
    }
    ::umask(previousMask);

    const auto mode = [](const std::filesystem::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 0777) : -1;
    };
    const struct {
        std::filesystem::path path;
        int mode;
    } expected[] = {
        {data_ / "Ag97.TPS", 0600},
        {data_ / "POSITION.INI", 0600},
        {data_ / "RO97Vovo.DAR", 0600},
        {config_ / "agendix", 0700},
        {config_ / "agendix" / "ra98.INI", 0600},
    };
    for (const auto& file : expected) {
        EXPECT_EQ(mode(file.path), file.mode) << file.path;
    }
}

// A program the user ran and that has ended is collected while Agendix runs on; it does not stay
// a zombie (<defunct>) until Agendix exits.
TEST_F(ProgramTest, AnEndedProgramIsCollectedWhileTheProgramRuns) {
    {
        Program program(data_.path());
        ASSERT_TRUE(started(program));
        const platform::ProcessHandle child = program.processes().spawn({"true"}, "", 0);
        ASSERT_NE(child, 0);
        const std::filesystem::path entry = "/proc/" + std::to_string(child);
        QTRY_VERIFY_WITH_TIMEOUT(!std::filesystem::exists(entry), 5000);
        program.frame().close();
    }
}

// A snooze adds a task beside the tick; the open schedule lists hear of it as they hear of the
// tick's own changes.
TEST_F(ProgramTest, ASnoozeTellsTheOpenScheduleLists) {
    {
        Program program(data_.path());
        ASSERT_TRUE(started(program));
        ProgramServices services = program.services();
        int refreshes = 0;
        const int browser = services.tick.addBrowser([&refreshes] { ++refreshes; });

        store::Schedule task;
        task.TaskType = "Display Message";
        task.ScheduleType = "Once";
        task.Description = "Stand-up";
        task.Date = services.clock.today();
        task.Time = services.clock.now();
        ASSERT_TRUE(services.recurrence.addScheduleCopy(task).ok());
        shell::ReminderWindow* reminder = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&reminder] {
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (auto* found = qobject_cast<shell::ReminderWindow*>(window)) {
                        reminder = found;
                    }
                }
                return reminder != nullptr;
            }(),
            5000);

        const int before = refreshes;
        QPushButton* snooze = nullptr;
        for (QPushButton* button : reminder->findChildren<QPushButton*>()) {
            if (button->text() == "&Snooze") {
                snooze = button;
            }
        }
        ASSERT_NE(snooze, nullptr);
        QTest::mouseClick(snooze, Qt::LeftButton);
        EXPECT_GT(refreshes, before) << "the lists are told of the snoozed task at once";

        services.tick.removeBrowser(browser);
        program.frame().close();
    }
}

}  // namespace
}  // namespace agendix::app
