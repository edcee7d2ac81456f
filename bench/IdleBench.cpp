// A program at rest: the CPU time it takes and how often it wakes over a period after start-up,
// for the bare Qt anchor (bench_idle_anchor) and for Agendix on an empty and on a 100,000-task
// data directory. Runs the programs on the X display of its environment (xvfb-run).
//
// The time is the scheduler's own count of the nanoseconds each thread ran
// (/proc/PID/task/*/schedstat), read at the start and the end of the period: getrusage() sees a
// child only once it has ended, start-up included. Threads started during the period count from
// zero; threads that ended during it are left out. The period is AGENDIX_IDLE_SECONDS (60 by
// default); AGENDIX_PROGRAM names another Agendix executable to measure.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "BenchSupport.h"

namespace agendix::bench {
namespace {

struct Rest {
    double cpuNs = 0;
    double switches = 0;  // voluntary and involuntary
};

// Each thread's count so far, by thread id.
std::map<std::string, Rest> restOf(pid_t pid) {
    std::map<std::string, Rest> threads;
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        Rest& rest = threads[task.path().filename().string()];
        std::ifstream schedstat(task.path() / "schedstat");
        schedstat >> rest.cpuNs;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                rest.switches += std::stod(line.substr(line.find(':') + 1));
            }
        }
    }
    return threads;
}

// What the threads that lived through the period did in it. A thread that ended meanwhile (Qt's
// pool lets idle threads go after 30 s) takes its counts along: it would make the sum go down.
Rest during(const std::map<std::string, Rest>& first, const std::map<std::string, Rest>& last) {
    Rest sum;
    for (const auto& [thread, end] : last) {
        const auto start = first.find(thread);
        const Rest begin = start != first.end() ? start->second : Rest{};
        sum.cpuNs += end.cpuNs - begin.cpuNs;
        sum.switches += end.switches - begin.switches;
    }
    return sum;
}

double seconds() {
    const char* text = std::getenv("AGENDIX_IDLE_SECONDS");
    return text != nullptr ? std::atof(text) : 60.0;
}

// Starts the program in the directory, lets it settle, and measures the period.
void measure(benchmark::State& state, const std::string& program,
             const std::filesystem::path& directory) {
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::filesystem::current_path(directory);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::seconds(5));  // start-up and first ticks
        const auto first = restOf(pid);
        const double period = seconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(period));
        const auto last = restOf(pid);
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        if (first.empty()) {
            state.SkipWithError("the program ended before the period began");
            break;
        }
        state.SetIterationTime(period);
        const Rest rest = during(first, last);
        state.counters["cpu_ms"] = rest.cpuNs / 1e6;
        state.counters["switches"] = rest.switches;
        state.counters["period_s"] = period;
    }
}

std::string agendixProgram() {
    const char* given = std::getenv("AGENDIX_PROGRAM");
    return given != nullptr ? given : AGENDIX_PROGRAM;
}

void BM_IdleAnchor(benchmark::State& state) {
    ScratchDir dir;
    measure(state, AGENDIX_IDLE_ANCHOR, dir.path());
}
BENCHMARK(BM_IdleAnchor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_IdleAgendix(benchmark::State& state) {
    ScratchDir dir;
    if (state.range(0) > 0) {
        // Every task in the future, no warnings pending: nothing is due during the period.
        fillTaskFile(dir.path(), static_cast<std::int32_t>(state.range(0)), [](store::Schedule& task) {
            task.Date += 365 * 40;
            task.AdvanceWarnDate = 0;
            task.AdvanceWarnTime = 0;
        });
    }
    measure(state, agendixProgram(), dir.path());
}
BENCHMARK(BM_IdleAgendix)->Arg(0)->Arg(100'000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace agendix::bench
