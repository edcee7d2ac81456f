// Start-up as the user sees it: from starting the process to its first top-level window mapped on
// the X display of the environment (xvfb-run, no window manager), and the peak resident memory
// by then. The bare Qt anchor (bench_idle_anchor) beside Agendix on a new and on an existing data
// directory; AGENDIX_PROGRAM names another Agendix executable to measure.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
// Last: its macros (None, Status...) would clash with the store's names.
#include <X11/Xlib.h>

namespace agendix::bench {
namespace {

double peakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6));
        }
    }
    return 0;
}

// Seconds from starting the program in the directory to its first window mapped; 0 on failure.
double startToMapped(const std::string& program, const std::filesystem::path& directory, double& peak) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 0;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        std::filesystem::current_path(directory);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double seconds = 0;
    const auto deadline = started + std::chrono::seconds(20);
    while (seconds == 0 && std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) == 0) {
            usleep(200);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
    }
    peak = peakKiB(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    return seconds;
}

void measure(benchmark::State& state, const std::string& program, bool existing) {
    ScratchDir warm;
    double peak = 0;
    if (existing) {
        startToMapped(program, warm.path(), peak);  // makes the data file
    }
    for (auto _ : state) {
        ScratchDir fresh;
        const double seconds = startToMapped(program, existing ? warm.path() : fresh.path(), peak);
        if (seconds == 0) {
            state.SkipWithError("no window was mapped");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_rss_KiB"] = peak;
}

std::string agendixProgram() {
    const char* given = std::getenv("AGENDIX_PROGRAM");
    return given != nullptr ? given : AGENDIX_PROGRAM;
}

void BM_StartAnchor(benchmark::State& state) { measure(state, AGENDIX_IDLE_ANCHOR, false); }
BENCHMARK(BM_StartAnchor)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartAgendixNewDirectory(benchmark::State& state) { measure(state, agendixProgram(), false); }
BENCHMARK(BM_StartAgendixNewDirectory)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartAgendixExistingDirectory(benchmark::State& state) { measure(state, agendixProgram(), true); }
BENCHMARK(BM_StartAgendixExistingDirectory)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace agendix::bench
