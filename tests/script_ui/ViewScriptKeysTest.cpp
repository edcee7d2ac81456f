/*
 * Tests how the key list file is chosen, that the list written by the build matches
 * script::keyCodesListing(), and how ViewScriptKeys shows that list in a TextViewer. The fixture
 * gives each test an empty temporary data directory, a scripted user interface that records the
 * messages it shows, and a POSITION.INI store. The viewer tests open the window and then wait for
 * its loadFinished signal before checking lines, title, geometry or reported errors. After
 * closing, deferred deletions must be processed before checking that the window is gone and its
 * place stored.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRect>
#include <QRegularExpression>
#include <QSignalSpy>
#include <fstream>
#include <set>

#include "platform/fake/ScriptedUserInterface.h"
#include "script/KeyCodesListing.h"
#include "script_ui/ViewScriptKeys.h"
#include "support/TempDir.h"

namespace agendix::script_ui {
namespace {

namespace fs = std::filesystem;

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before the caller reads it.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The list the build writes beside the agendix executable (build/src/app), seen from this test
// program (build/tests).
fs::path builtKeyCodesFile() {
    // The test program runs in build/tests, so one step up and then into src/app reaches the
    // executable's directory.
    return fs::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "src" / "app" /
           script::kKeyCodesFileName;
}

std::set<std::string> listedNames(const QStringList& lines) {
    // Matches a name of capitals and digits at the start of a line, followed by two or more spaces
    // and a non-blank; "MYKEY     My own key" captures "MYKEY". A heading or a line with a single
    // space is not counted.
    static const QRegularExpression entry(QStringLiteral("^([A-Z0-9]+) {2,}\\S"));
    // A set counts a name listed twice only once.
    std::set<std::string> names;
    for (const QString& line : lines) {
        const auto match = entry.match(line);
        if (match.hasMatch()) {
            names.insert(match.captured(1).toStdString());
        }
    }
    return names;
}

TEST(KeyCodesFile, IsTakenFromTheDataDirectoryFirstThenBesideTheProgram) {
    struct Case {
        const char* label;
        bool inData;
        bool besideProgram;
        bool programKnown;
        const char* expected;  // "data" or "program"
    };
    const std::vector<Case> cases = {
        {"in both", true, true, true, "data"},
        {"in the data directory", true, false, true, "data"},
        {"beside the program", false, true, true, "program"},
        {"in neither: the data directory's, reported missing", false, false, true, "data"},
        {"program directory unknown", false, false, false, "data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Fresh directories per case keep files written by earlier cases out of later ones.
        testing::TempDir data;
        testing::TempDir program;
        if (c.inData) {
            writeFile(data / "KEYCODES.TXT", "x\n");
        }
        if (c.besideProgram) {
            writeFile(program / "KEYCODES.TXT", "x\n");
        }
        // An empty path is what keyCodesFile is given when the program directory is not known.
        const fs::path programDirectory = c.programKnown ? program.path() : fs::path();
        const fs::path expected =
            std::string(c.expected) == "data" ? data / "KEYCODES.TXT" : program / "KEYCODES.TXT";
        EXPECT_EQ(keyCodesFile(data.path(), programDirectory), expected);
    }
}

TEST(KeyCodesFile, IsBuiltFromTheKeyNameTable) {
    std::ifstream in(builtKeyCodesFile(), std::ios::binary);
    // Streaming the path into the failure shows where the build list was looked for.
    ASSERT_TRUE(in) << builtKeyCodesFile();
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, script::keyCodesListing());
}

class ViewScriptKeysTest : public ::testing::Test {
  protected:
    void waitForLoad(widgets::TextViewer& viewer) {
        // The spy is made after open() returns, so this only works because loading finishes later,
        // inside wait(), which runs the event loop for up to ten seconds.
        QSignalSpy finished(&viewer, &widgets::TextViewer::loadFinished);
        ASSERT_TRUE(finished.wait(10000));
    }

    testing::TempDir data_;
    platform::ScriptedUserInterface ui_;
    // Members are built in declaration order, so data_ exists before its path is used here.
    store::IniFile positions_{data_ / "POSITION.INI"};
};

TEST_F(ViewScriptKeysTest, ShowsTheKeyListBesideTheProgramAndKeepsItsPlace) {
    // The ViewLog section checks that storing this window's place leaves other windows' entries
    // alone.
    writeFile(positions_.path(),
              "[ViewLog]\nMaximize=No\nXPosit=1\nYPosit=2\nWidth=300\nHeight=200\n"
              "[ViewScriptKeys]\nMaximize=No\nXPosit=40\nYPosit=50\nWidth=500\nHeight=300\n");
    const fs::path programDirectory = builtKeyCodesFile().parent_path();
    ViewScriptKeys keys(ui_, positions_, data_.path(), programDirectory);

    widgets::TextViewer& viewer = keys.open();
    waitForLoad(viewer);
    EXPECT_EQ(viewer.windowTitle(), "List of Key Abbreviations");
    EXPECT_EQ(viewer.geometry(), QRect(40, 50, 500, 300));
    // No message shown means the file loaded without error.
    EXPECT_TRUE(ui_.shown().empty());
    const std::set<std::string> names = listedNames(viewer.lines());
    EXPECT_EQ(names.size(), 623u);
    EXPECT_EQ(names.count("CTRLALTDELETE"), 1u);

    // Opening it again brings the same window forward.
    EXPECT_EQ(&keys.open(), &viewer);

    viewer.setGeometry(60, 70, 520, 320);
    viewer.close();
    // Processing the deferred deletion destroys the closed window; the window pointer is then null
    // and the place set just above (60, 70, 520, 320) reads back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(keys.window(), nullptr);
    EXPECT_EQ(positions_.read("ViewScriptKeys", "XPosit"), "60");
    EXPECT_EQ(positions_.read("ViewScriptKeys", "Width"), "520");
    EXPECT_EQ(positions_.read("ViewLog", "XPosit"), "1");
}

TEST_F(ViewScriptKeysTest, PrefersTheListInTheDataDirectory) {
    writeFile(data_ / "KEYCODES.TXT", "MYKEY     My own key\n");
    ViewScriptKeys keys(ui_, positions_, data_.path(), builtKeyCodesFile().parent_path());
    widgets::TextViewer& viewer = keys.open();
    waitForLoad(viewer);
    EXPECT_EQ(viewer.lines(), QStringList{QStringLiteral("MYKEY     My own key")});
}

TEST_F(ViewScriptKeysTest, AMissingListIsReportedUnderItsDataDirectoryName) {
    // Neither this directory nor the data directory holds a list, so loading fails.
    testing::TempDir program;
    ViewScriptKeys keys(ui_, positions_, data_.path(), program.path());
    widgets::TextViewer& viewer = keys.open();
    waitForLoad(viewer);
    ASSERT_EQ(ui_.shown().size(), 1u);
    EXPECT_EQ(ui_.shown()[0].caption, "File Load Error");
    EXPECT_EQ(
        ui_.shown()[0].text.rfind((data_ / "KEYCODES.TXT").string() + " File Load Error.  ", 0),
        0u);
    EXPECT_TRUE(viewer.lines().empty());
}

}  // namespace
}  // namespace agendix::script_ui
