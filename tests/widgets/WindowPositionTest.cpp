/*
 * Tests `saveWindowPosition` and `restoreWindowPosition`, which store a window's place under an
 * INI section as Maximize, XPosit, YPosit, Width and Height, and later apply it. Each test works
 * on a POSITION.INI in a fresh temporary directory. Tests either write the raw file text first or
 * save from a live window, then check the stored keys, the restored geometry and the maximized
 * state. The tests also pin down the edge rules. A maximized window stores its normal place, and a
 * minimized one stores nothing. Missing or unusable values leave the window untouched. Sizes are
 * capped to the screens, and a place on no screen is moved onto the primary screen.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <fstream>

#include "support/TempDir.h"
#include "widgets/WindowPosition.h"

namespace agendix::widgets {
namespace {

// `file_` is declared after `dir_` because it builds its path from `dir_`, and members are
// constructed in declaration order.
class WindowPositionTest : public ::testing::Test {
  protected:
    // Truncates and rewrites the file byte for byte, with binary mode so no newline translation
    // happens. An empty string therefore leaves an empty file rather than no file.
    void writePositions(const std::string& text) {
        std::ofstream(file_.path(), std::ios::binary) << text;
    }
    // Returns the whole file unchanged so a test can compare its exact bytes.
    std::string positions() const {
        std::ifstream in(file_.path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testing::TempDir dir_;
    store::IniFile file_{dir_ / "POSITION.INI"};
};

TEST_F(WindowPositionTest, AWindowComesBackWhereItWasSaved) {
    QWidget window;
    window.setGeometry(100, 120, 400, 300);
    window.show();
    // Saving only after the window is exposed means the stored values come from the place the
    // window system actually gave the shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    saveWindowPosition(window, file_, "ViewLog");
    EXPECT_EQ(file_.read("ViewLog", "Maximize"), "No");
    EXPECT_EQ(file_.read("ViewLog", "XPosit"), "100");
    EXPECT_EQ(file_.read("ViewLog", "YPosit"), "120");
    EXPECT_EQ(file_.read("ViewLog", "Width"), "400");
    EXPECT_EQ(file_.read("ViewLog", "Height"), "300");

    QWidget again;
    // The different starting size proves that the 400x300 checked below came from the restore.
    again.resize(50, 50);
    restoreWindowPosition(again, file_, "ViewLog");
    EXPECT_EQ(again.geometry(), QRect(100, 120, 400, 300));
    EXPECT_FALSE(again.isMaximized());
}

TEST_F(WindowPositionTest, AMaximizedWindowKeepsItsNormalPlaceAndComesBackMaximized) {
    QWidget window;
    window.setGeometry(100, 120, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.showMaximized();
    // Maximizing goes through the window manager and finishes later, so the state is polled rather
    // than checked once.
    QTRY_VERIFY(window.isMaximized());
    saveWindowPosition(window, file_, "Main");
    EXPECT_EQ(file_.read("Main", "Maximize"), "Yes");
    // These are the normal geometry from before maximizing, not the maximized frame's.
    EXPECT_EQ(file_.read("Main", "XPosit"), "100");
    EXPECT_EQ(file_.read("Main", "Width"), "400");

    QWidget again;
    restoreWindowPosition(again, file_, "Main");
    // `again` is never shown, so the requested state is read from `windowState`. `showNormal` then
    // reveals the normal geometry kept behind the maximized state.
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
    again.showNormal();
    EXPECT_EQ(again.geometry(), QRect(100, 120, 400, 300));
}

TEST_F(WindowPositionTest, AnIconizedWindowKeepsItsPreviousPlace) {
    // The file must stay byte-identical after the save, because a minimized window writes nothing
    // over its last place.
    writePositions("[Main]\nMaximize=No\nXPosit=10\nYPosit=20\nWidth=300\nHeight=200\n");
    QWidget window;
    window.setGeometry(200, 200, 500, 400);
    window.show();
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());
    saveWindowPosition(window, file_, "Main");
    EXPECT_EQ(positions(), "[Main]\nMaximize=No\nXPosit=10\nYPosit=20\nWidth=300\nHeight=200\n");
}

TEST_F(WindowPositionTest, WithoutASavedPlaceTheWindowStaysAsItIs) {
    struct Case {
        const char* name;
        std::string positions;
    };
    // In every case the window must keep its starting place and stay unmaximized. This holds even
    // where the section says Maximize=Yes, so an unusable position also discards the saved
    // maximized state.
    const std::vector<Case> cases = {
        {"no file", ""},
        {"another window's section",
         "[Main]\nXPosit=10\nYPosit=20\nWidth=300\nHeight=200\nMaximize=Yes\n"},
        {"no XPosit", "[ViewLog]\nYPosit=20\nWidth=300\nHeight=200\nMaximize=Yes\n"},
        {"blank values, as Setup's reset leaves them",
         "[ViewLog]\nMaximize=\nXPosit=\nYPosit=\nWidth=\nHeight=\n"},
        {"a position that is no number", "[ViewLog]\nXPosit=left\nYPosit=20\nMaximize=Yes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePositions(c.positions);
        QWidget window;
        window.setGeometry(30, 40, 250, 150);
        restoreWindowPosition(window, file_, "ViewLog");
        EXPECT_EQ(window.geometry(), QRect(30, 40, 250, 150));
        EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    }
}

TEST_F(WindowPositionTest, SavedPlacesAreTakenAsFarAsTheyMakeSense) {
    // `screen` is where a lost window is placed. `desktop` is the bounding box of every screen's
    // available area, used as the size cap.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect desktop;
    for (const QScreen* each : QGuiApplication::screens()) {
        desktop |= each->availableGeometry();
    }
    struct Case {
        const char* name;
        std::string positions;
        bool fixedSize;
        QRect expected;
    };
    // For example, on a single 1920x1080 desktop, Width=100000 gives QRect(60, 70, 1920, 1080).
    // The position is kept and only the size is cut. The extreme int32 values must land on the
    // same capped or moved results.
    const std::vector<Case> cases = {
        {"an XPosit of 0 means no place was saved",
         "[S]\nXPosit=0\nYPosit=50\nWidth=300\nHeight=200\n", false, QRect(30, 40, 250, 150)},
        {"a YPosit of 0 leaves the place as it is",
         "[S]\nXPosit=60\nYPosit=0\nWidth=300\nHeight=200\n", false, QRect(30, 40, 250, 150)},
        {"a fixed-size window keeps its size", "[S]\nXPosit=60\nYPosit=70\nWidth=500\nHeight=400\n",
         true, QRect(60, 70, 250, 150)},
        {"a width of 0 keeps the size", "[S]\nXPosit=60\nYPosit=70\nWidth=0\nHeight=400\n", false,
         QRect(60, 70, 250, 150)},
        {"a negative size keeps the size", "[S]\nXPosit=60\nYPosit=70\nWidth=-5\nHeight=-5\n",
         false, QRect(60, 70, 250, 150)},
        {"a place on no screen moves onto the primary screen",
         "[S]\nXPosit=-5000\nYPosit=9000\nWidth=300\nHeight=200\n", false,
         QRect(screen.topLeft(), QSize(300, 200))},
        {"a size beyond the screens is cut to them", "[S]\nXPosit=60\nYPosit=70\nWidth=100000\nHeight=100000\n",
         false, QRect(60, 70, desktop.width(), desktop.height())},
        {"the largest size there is", "[S]\nXPosit=60\nYPosit=70\nWidth=2147483647\nHeight=2147483647\n", false,
         QRect(60, 70, desktop.width(), desktop.height())},
        {"the farthest place there is", "[S]\nXPosit=2147483647\nYPosit=-2147483648\nWidth=300\nHeight=200\n",
         false, QRect(screen.topLeft(), QSize(300, 200))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePositions(c.positions);
        QWidget window;
        window.setGeometry(30, 40, 250, 150);
        if (c.fixedSize) {
            // The fixed size equals the starting size, so the expected 250x150 shows that the
            // saved 500x400 was ignored.
            window.setFixedSize(250, 150);
        }
        restoreWindowPosition(window, file_, "S");
        EXPECT_EQ(window.geometry(), c.expected);
    }
}

TEST_F(WindowPositionTest, AMaximizedWindowIsNotMovedButTakesTheSavedState) {
    writePositions("[S]\nXPosit=60\nYPosit=70\nWidth=300\nHeight=200\nMaximize=No\n");
    QWidget window;
    window.setGeometry(30, 40, 250, 150);
    window.show();
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    // Maximize=No takes the window out of maximized, but the saved 60,70,300,200 is not applied.
    // It returns to its own normal geometry.
    restoreWindowPosition(window, file_, "S");
    QTRY_VERIFY(!window.isMaximized());
    EXPECT_EQ(window.geometry(), QRect(30, 40, 250, 150));
}

TEST_F(WindowPositionTest, AnMdiChildIsKeptByItsSubWindow) {
    QMdiArea area;
    area.resize(800, 600);
    // The area takes ownership of the child through its sub-window, so the raw `new` is not
    // deleted here.
    auto* child = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(child);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    sub->setGeometry(10, 20, 300, 200);
    sub->showMaximized();
    QTRY_VERIFY(sub->isMaximized());
    // The sub-window, not the child, is saved, and its coordinates are relative to the MDI area.
    saveWindowPosition(*sub, file_, "BrowseSchedule");
    EXPECT_EQ(file_.read("BrowseSchedule", "Maximize"), "Yes");
    EXPECT_EQ(file_.read("BrowseSchedule", "XPosit"), "10");
    EXPECT_EQ(file_.read("BrowseSchedule", "YPosit"), "20");
    EXPECT_EQ(file_.read("BrowseSchedule", "Width"), "300");

    auto* other = new QWidget;
    QMdiSubWindow* sub2 = area.addSubWindow(other);
    sub2->show();
    // A second sub-window in the same area takes the saved state and, once normal, the saved
    // geometry.
    restoreWindowPosition(*sub2, file_, "BrowseSchedule");
    QTRY_VERIFY(sub2->isMaximized());
    sub2->showNormal();
    EXPECT_EQ(sub2->geometry(), QRect(10, 20, 300, 200));
}

}  // namespace
}  // namespace agendix::widgets
