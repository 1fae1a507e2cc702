#pragma once
// What a piece of work costs when run alone in a child process: the processor time it used and
// its peak resident memory. The benchmarks that set the game beside a bare SDL program run each
// side this way, so neither inherits the other's textures, caches or heap. Peak memory is taken in
// a fresh process (outputOfThisProgram): a forked child counts its parent's resident pages.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

namespace zelbench {

struct ChildCost {
    double seconds = 0.0;
    double peakMegabytes = 0.0;
};

inline ChildCost inChild(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return {cpu, static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// This process's peak resident memory so far (VmHWM), in MB.
inline double peakMegabytesOfThisProcess() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

// The path of the program `name` in this program's own folder (the build's bin folder).
inline std::string besideThisProgram(const std::string& name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// Runs `program` (found on PATH when it holds no slash) with `args`, in this program's environment
// with `setEnv`'s variables set, and returns what it printed on its standard output once it
// ended; empty when it could not start.
inline std::string outputOfProgram(const std::string& program, const std::vector<std::string>& args,
                                   const std::vector<std::pair<std::string, std::string>>& setEnv = {}) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const bool replaced = std::any_of(setEnv.begin(), setEnv.end(), [&variable](const auto& set) {
            return variable.rfind(set.first + "=", 0) == 0;
        });
        if (!replaced) environment.push_back(variable);
    }
    for (const auto& [name, value] : setEnv) environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const bool spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string reply;
    char buffer[256];
    for (ssize_t got; spawned && (got = read(out[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, static_cast<std::size_t>(got));
    close(out[0]);
    int status = 0;
    if (spawned) waitpid(child, &status, 0);
    return reply;
}

// Runs this program again with `args` (a fresh process: none of this one's pages count in its
// memory, as they do in a forked child's) and returns what it printed on its standard output.
inline std::string outputOfThisProgram(const std::vector<std::string>& args) {
    return outputOfProgram(std::filesystem::read_symlink("/proc/self/exe").string(), args);
}

// The flag a memory row's fresh process is started with, followed by the side it runs; the
// program's main() runs that side alone and ends with runMemorySide's "peak N" line.
constexpr const char* kMemoryChildFlag = "--peak-memory-child";

// Runs `side` in this process and prints its peak memory for peakOfFreshProcess; 0 on success.
inline int runMemorySide(const std::function<void()>& side) {
    side();
    std::printf("peak %.1f\n", peakMegabytesOfThisProcess());
    return 0;
}

// The peak memory of a fresh process of this program running one side, in MB (0: none reported).
inline double peakOfFreshProcess(const std::string& side) {
    const std::string reply = outputOfThisProgram({kMemoryChildFlag, side});
    const auto at = reply.rfind("peak ");
    return at == std::string::npos ? 0.0 : std::stod(reply.substr(at + 5));
}

// Runs the sides named `ours` and `bare` each in a fresh process once per iteration and reports
// the last pair's peak resident memory: ours_MB, bare_MB and their ratio.
inline void comparePeakMemory(benchmark::State& state, const std::string& ours, const std::string& bare) {
    double oursPeak = 0.0, barePeak = 0.0;
    for (auto _ : state) {
        oursPeak = peakOfFreshProcess(ours);
        barePeak = peakOfFreshProcess(bare);
    }
    if (oursPeak <= 0.0 || barePeak <= 0.0) {
        state.SkipWithError("a side's process reported nothing");
        return;
    }
    state.counters["ours_MB"] = oursPeak;
    state.counters["bare_MB"] = barePeak;
    state.counters["ratio"] = oursPeak / barePeak;
}

// Runs `ours` and `bare` each in a child of its own once per iteration and reports the processor
// time each child used: ours_ms, bare_ms and their ratio.
inline void compareProcessorTime(benchmark::State& state, const std::function<void()>& ours,
                                 const std::function<void()>& bare) {
    ChildCost oursCost, bareCost;
    for (auto _ : state) {
        oursCost = inChild(ours);
        bareCost = inChild(bare);
    }
    state.counters["ours_ms"] = oursCost.seconds * 1e3;
    state.counters["bare_ms"] = bareCost.seconds * 1e3;
    state.counters["ratio"] = oursCost.seconds / bareCost.seconds;
}

}  // namespace zelbench
