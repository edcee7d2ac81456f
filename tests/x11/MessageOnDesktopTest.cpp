// A message shown over a window the user works in (a task form over the frame) gives the
// keyboard back to that window when it closes, so what the user types next lands there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/qt/QtUserInterface.h"
#include "x11/X11Fixture.h"

namespace agendix {
namespace {

using platform::testing::eventually;
using platform::testing::NotesWindow;

class MessageOnDesktop : public platform::testing::X11Fixture {};

TEST_P(MessageOnDesktop, TheWindowInUseGetsTheKeyboardBackWhenAMessageCloses) {
    NotesWindow frame("Agendix 98");
    frame.setGeometry(0, 0, 900, 700);
    show(frame);
    NotesWindow form("Adding a Schedule Task");
    form.setGeometry(150, 150, 500, 400);
    focus(form);
    ASSERT_TRUE(eventually([&] { return QApplication::activeWindow() == &form; }));

    platform::QtUserInterface ui;
    ui.setParentWindow(&frame);  // as the program sets it
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box != nullptr && box->isActiveWindow()) {
            answer.stop();
            box->accept();
        }
    });
    answer.start(100);
    ui.message(platform::MessageRequest{"\"abc\" is not a date for Next Date to Perform Task.",
                                        "Invalid Date", platform::MessageIcon::Exclamation,
                                        platform::Ok, platform::Ok});

    EXPECT_TRUE(eventually([&] { return QApplication::activeWindow() == &form; }));
    QTest::qWait(500);  // and keeps it once the window manager has settled
    EXPECT_EQ(QApplication::activeWindow(), &form) << "the keyboard went to the frame behind";
}

INSTANTIATE_TEST_SUITE_P(Desktops, MessageOnDesktop,
                         ::testing::Values(platform::testing::Desktop::Openbox),
                         platform::testing::desktopName);

}  // namespace
}  // namespace agendix
