// The whole program on a data directory, put through the states the accessibility walk reads:
// reads one command a line from standard input, brings its windows into that state and answers
// "ready" on standard output.
//   windows   the frame with a schedule list holding one task, and the task form on that task
//   tray      the frame minimized into the notification area, with the tray menu open
//   quit      the program ends
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/Program.h"
#include "app/ScheduleWindows.h"
#include "shell/Icons.h"
#include "store/StandardDate.h"
#include "store/Table.h"

namespace {

using agendix::app::Program;

void answer(const std::string& text) {
    std::cout << text << std::endl;
}

void addTask(Program& program) {
    auto use = program.services().access.use(agendix::store::scheduleTable());
    agendix::store::Table<agendix::store::Schedule> schedule(use.table());
    agendix::store::Schedule task;
    task.ID = 1;
    task.Description = "Water the plants";
    task.TaskType = "Display Message";
    task.ScheduleType = "Once";
    task.Date = program.services().clock.today() + 1;
    task.Time = agendix::store::makeTime(9, 0);
    if (!schedule.add(task).ok()) {
        answer("error: the task could not be added");
    }
}

void openWindows(Program& program) {
    addTask(program);
    agendix::schedule_ui::BrowseSchedule* list =
        agendix::app::openScheduleBrowser(program.services());
    if (list == nullptr) {
        answer("error: no schedule list");
        return;
    }
    list->refresh();
    list->addTask();  // the task form, over the list
    QTest::qWait(500);
    answer("ready");
}

void intoTray(Program& program) {
    program.frame().showMinimized();
    if (!QTest::qWaitFor([&] { return program.tray().inTray(); }, 5000)) {
        answer("error: the frame did not go into the tray");
        return;
    }
    program.tray().showMenu();
    QTest::qWait(500);
    answer("ready");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: AccessibilityProbe DATA-DIRECTORY\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Agendix"));
    QApplication::setWindowIcon(agendix::shell::frameIcon());

    Program program{std::filesystem::path(argv[1])};
    program.setScheduleOpener(
        [&program] { agendix::app::openScheduleBrowser(program.services()); });
    if (!program.open()) {
        return 1;
    }
    QApplication::setQuitOnLastWindowClosed(false);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            input.setEnabled(false);
            program.frame().close();
            QApplication::quit();
        } else if (line == "windows") {
            openWindows(program);
        } else if (line == "tray") {
            intoTray(program);
        } else {
            answer("error: unknown command " + line);
        }
    });
    if (!QTest::qWaitFor([&] { return program.frame().started(); }, 10000)) {
        answer("error: the frame did not start");
        return 1;
    }
    answer("started");
    return QApplication::exec();
}
