/*
 * Exercises the desktop launcher: isAddress sorting strings into addresses and file names,
 * DesktopShell::execute starting programs through PosixProcesses and mapping failures to its
 * status codes, and PosixProcesses following a child to its exit code. The fixture writes a small
 * shell script into a temporary directory whose name contains a space. The script records its
 * arguments, each followed by '|', in args.txt beside itself, so a test reads back exactly how its
 * parameter string was split. Starting is asynchronous, so every launch is followed by waitForArgs
 * polling for that file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/DesktopShell.h"
#include "support/TempDir.h"

namespace agendix::platform {
namespace {

TEST(DesktopShell, TellsAddressesFromFileNames) {
    struct Case {
        const char* text;
        bool address;
    };
    // A space inside a URL still counts as an address, a drive letter's colon does not make one,
    // and an empty scheme before ':' is rejected.
    const Case cases[] = {
        {"http://example.org/a b", true}, {"mailto:someone@example.org", true}, {"www.example.org", true},
        {"WWW.Example.org", true},        {"c:\\windows\\notepad.exe", false},   {"/usr/bin/true", false},
        {"notes.txt", false},             {"ftp://host/file", true},             {":nothing", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isAddress(c.text), c.address) << c.text;
    }
}

class DesktopShellFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the directory and the program name contain spaces, so launching works only if paths
        // are quoted or passed whole.
        std::filesystem::create_directories(dir_ / "my programs");
        program_ = dir_ / "my programs" / "record args";
        std::ofstream script(program_);
        // dirname "$0" puts args.txt beside the script whatever the working directory is, which
        // the relative and current-directory tests rely on.
        script << "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
        script.close();
        // The script is started directly rather than through sh, so it must be executable;
        // owner_all replaces the existing bits with rwx for the owner.
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }

    // Polls up to 300 times at 10 ms, about 3 s, then waits 20 ms more because the file can exist
    // before printf has written to it; returns an empty string if it never appears.
    std::string waitForArgs() {
        const auto file = dir_ / "my programs" / "args.txt";
        for (int i = 0; i < 300 && !std::filesystem::exists(file); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(file);
        std::string text;
        std::getline(in, text);
        return text;
    }

    agendix::testing::TempDir dir_;
    std::filesystem::path program_;
    PosixProcesses processes_;
    // Members are built in declaration order, so processes_ exists before shell_ is constructed
    // from it.
    DesktopShell shell_{processes_};
};

TEST_F(DesktopShellFiles, StartsProgramsDirectlyAndReportsWhatIsMissing) {
    // The quoted "two three" must arrive as a single argument, giving one|two three|.
    EXPECT_EQ(shell_.execute({"open", program_.string(), "one \"two three\"", "", 1}), DesktopShell::kStarted);
    EXPECT_EQ(waitForArgs(), "one|two three|");

    // A missing file in an existing directory is kFileNotFound; a missing directory gives
    // kPathNotFound instead.
    EXPECT_EQ(shell_.execute({"open", (dir_ / "my programs" / "absent").string(), "", "", 1}),
              DesktopShell::kFileNotFound);
    EXPECT_EQ(shell_.execute({"open", (dir_ / "no such dir" / "absent").string(), "", "", 1}),
              DesktopShell::kPathNotFound);
    EXPECT_EQ(shell_.execute({"open", "", "", "", 1}), DesktopShell::kFileNotFound);
    // "explore" on a plain file reports kPathNotFound, and an unknown verb gives kNoAssociation.
    EXPECT_EQ(shell_.execute({"explore", program_.string(), "", "", 1}), DesktopShell::kPathNotFound);
    EXPECT_EQ(shell_.execute({"frobnicate", program_.string(), "", "", 1}), DesktopShell::kNoAssociation);
}

TEST_F(DesktopShellFiles, ARelativeProgramIsFoundInTheGivenDirectory) {
    EXPECT_EQ(shell_.execute({"open", "record args", "relative", (dir_ / "my programs").string(), 1}),
              DesktopShell::kStarted);
    EXPECT_EQ(waitForArgs(), "relative|");
}

// A program in the current directory (where the launcher puts a task's directory) named like one on
// PATH: the one found here is the one that starts.
TEST_F(DesktopShellFiles, AProgramFoundInTheCurrentDirectoryIsTheOneStarted) {
    // This copy records its arguments, so "mine|" proves it ran and not a "true" found on PATH.
    std::filesystem::copy_file(program_, dir_ / "my programs" / "true");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_ / "my programs");
    const int result = shell_.execute({"open", "true", "mine", "", 1});
    // The working directory is process-wide, so it is put back right after the launch, before any
    // expectation.
    std::filesystem::current_path(previous);
    EXPECT_EQ(result, DesktopShell::kStarted);
    EXPECT_EQ(waitForArgs(), "mine|");
}

TEST(PosixProcessesTest, FollowsAProcessToItsExitCode) {
    PosixProcesses processes;
    const ProcessHandle sleeper = processes.start({"sleep 0.2", "", 0, 1});
    ASSERT_NE(sleeper, 0);
    EXPECT_EQ(processes.exitCode(sleeper), Processes::kStillActive);
    // Waiting 600 ms leaves margin over the 0.2 s sleep before exitCode is read again.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(processes.exitCode(sleeper), 0);
    const ProcessHandle failing = processes.start({"sh -c \"exit 3\"", "", 0, 1});
    ASSERT_NE(failing, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(processes.exitCode(failing), 3);
    // A start that fails yields handle 0.
    EXPECT_EQ(processes.start({"/no/such/program", "", 0, 1}), 0);
}

}  // namespace
}  // namespace agendix::platform

namespace agendix::platform {
namespace {

TEST_F(DesktopShellFiles, BareNamesAreFoundBesideTheProgramFirst) {
    // The second constructor argument is a directory searched first for bare names, so "record
    // args" is found with no working directory given.
    DesktopShell besideUs(processes_, (dir_ / "my programs").string());
    EXPECT_EQ(besideUs.execute({"open", "record args", "beside", "", 1}), DesktopShell::kStarted);
    EXPECT_EQ(waitForArgs(), "beside|");
    EXPECT_EQ(besideUs.execute({"open", "no-such-program-anywhere", "", "", 1}), DesktopShell::kFileNotFound);
}

}  // namespace
}  // namespace agendix::platform
