#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Program.h"
#include "support/TempDir.h"

namespace agendix::app::testing {

// The whole program on a data directory and a settings directory of the test's own; the
// settings directory stands in XDG_CONFIG_HOME while the fixture lives.
class ProgramFixture : public ::testing::Test {
  protected:
    ProgramFixture() { setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1); }
    ~ProgramFixture() override { unsetenv("XDG_CONFIG_HOME"); }

    // ra98.INI as the user left it before the first start.
    void writeSettingsIni(const std::string& text) {
        std::filesystem::create_directories(config_ / "agendix");
        std::ofstream(config_ / "agendix" / "ra98.INI") << text;
    }

    // Opens the program and waits until its frame has gone through its start-up steps.
    static ::testing::AssertionResult started(Program& program) {
        if (!program.open()) {
            return ::testing::AssertionFailure() << "the data could not be opened";
        }
        if (!QTest::qWaitFor([&program] { return program.frame().started(); }, 5000)) {
            return ::testing::AssertionFailure() << "the frame did not start";
        }
        return ::testing::AssertionSuccess();
    }

    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    agendix::testing::TempDir data_;
    agendix::testing::TempDir config_;
};

}  // namespace agendix::app::testing
