// The window tests' virtual X server script (run-under-xvfb.sh): a signal ends the program and the
// server at once, a killed script's watchdog ends its run, and what a run killed together with its
// watchdog leaves the next run sweeps, while the runs still going keep theirs. Each test runs the
// script with its own temporary folder ($TMPDIR), so tests side by side never see each other's runs.
// Every wait is for the event itself (a process's end, through a pidfd); the deadline only bounds
// a wait for a script that hangs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ScratchFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kHangGuardMs = 60000;
constexpr int kScriptSkipped = 77;
// The fd on which the program tells its pid.
constexpr int kReportFd = 9;
// A program that says its pid and then sleeps far longer than any test.
const std::vector<std::string> kSleepingProgram{"sh", "-c", "echo $$ >&9 && exec sleep 100000 9>&-"};

// A process watched through a pidfd, which names that very process even once its pid is reused.
class Watched {
public:
    explicit Watched(pid_t pid) : fd_(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))), pid_(pid) {}
    // Whatever a failed test leaves running goes with it.
    ~Watched() {
        if (fd_ < 0) return;
        if (!endsWithin(0)) ::syscall(SYS_pidfd_send_signal, fd_, SIGKILL, nullptr, 0);
        ::close(fd_);
    }
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;

    bool watched() const { return fd_ >= 0; }
    pid_t pid() const { return pid_; }
    // Whether it ends within `ms` (0: whether it has ended).
    bool endsWithin(int ms) const {
        pollfd ended{fd_, POLLIN, 0};
        return ::poll(&ended, 1, ms) == 1;
    }

private:
    int fd_;
    pid_t pid_;
};

// The pid noted in a run folder's file ("PID START").
pid_t notedPid(const fs::path& file) {
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// The start time of process `pid` (clock ticks after boot, field 22 of /proc/PID/stat), as the
// script reads it; also of a process that has ended and is not yet waited for. Empty when there
// is no such process.
std::string startTimeOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return {};
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // Fields 3 to 22.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return field;
}

// The folder name a run of the script started at `start` by process `pid` makes (its last part
// mktemp's).
std::string runFolderName(pid_t pid, const std::string& start, const std::string& unique) {
    return "zel-xvfb." + std::to_string(pid) + "-" + start + "." + unique;
}

// One run of the script in the temporary folder `tmp`, the test's child.
class ScriptRun {
public:
    ScriptRun(const std::string& tmp, const std::vector<std::string>& program) : tmp_(tmp) {
        std::vector<std::string> args{"sh", ZEL_RUN_UNDER_XVFB_SCRIPT};
        args.insert(args.end(), program.begin(), program.end());
        std::vector<std::string> env{"TMPDIR=" + tmp};
        for (char** entry = environ; *entry; ++entry) {
            if (std::strncmp(*entry, "TMPDIR=", 7) != 0) env.emplace_back(*entry);
        }
        // Made before the fork: the child only calls what is safe between fork and exec.
        std::vector<char*> argv, envp;
        for (auto& arg : args) argv.push_back(arg.data());
        for (auto& entry : env) envp.push_back(entry.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // The signals the script traps, as a shell started from a terminal has them (one that
            // starts with a signal ignored cannot trap it).
            for (const int trapped : {SIGHUP, SIGINT, SIGTERM}) ::signal(trapped, SIG_DFL);
            if (::dup2(report[1], kReportFd) < 0) ::_exit(126);
            ::execve("/bin/sh", argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(report[1]);
        report_ = report[0];
    }
    ~ScriptRun() {
        if (report_ >= 0) ::close(report_);
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    pid_t pid() const { return pid_; }
    // The program's pid once it runs; none when the script ended first (then see exitStatus).
    std::optional<pid_t> programPid() {
        std::string line;
        for (;;) {
            pollfd readable{report_, POLLIN, 0};
            if (::poll(&readable, 1, kHangGuardMs) != 1) return std::nullopt;
            char c = 0;
            if (::read(report_, &c, 1) != 1) return std::nullopt;
            if (c == '\n') return std::stoi(line);
            line += c;
        }
    }
    // The script's wait status, once it has ended; none when it hangs.
    std::optional<int> exitStatus() {
        if (status_) return status_;
        const Watched script(pid_);
        if (!script.watched() || !script.endsWithin(kHangGuardMs)) return std::nullopt;
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) status_ = status;
        return status_;
    }
    // The run's folder: the one whose name names this script.
    fs::path folder() const {
        const std::string named = "zel-xvfb." + std::to_string(pid_) + "-";
        for (const auto& entry : fs::directory_iterator(tmp_)) {
            if (entry.path().filename().string().rfind(named, 0) == 0) return entry.path();
        }
        return {};
    }

private:
    std::string tmp_;
    pid_t pid_ = -1;
    int report_ = -1;
    std::optional<int> status_;
};

int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status); }

class RunUnderXvfbTest : public ::testing::Test {
protected:
    // Starts a run of the long-sleeping program and waits until the program runs; none (with the
    // test skipped or failed) when it never does.
    std::optional<pid_t> startSleeping(ScriptRun& run) {
        if (const auto program = run.programPid()) return program;
        const auto status = run.exitStatus();
        if (status && exitCode(*status) == kScriptSkipped) {
            skipped_ = true;
        } else {
            ADD_FAILURE() << "the program never ran; the script's status: " << (status ? exitCode(*status) : 0);
        }
        return std::nullopt;
    }

    plat::ScratchFolder tmp{"xvfb-runs"};
    bool skipped_ = false;
};

// The script used to wait for its foreground program before any trap ran: a signal was acted on
// only when the program ended (here: never), and the server outlived a killed script.
TEST_F(RunUnderXvfbTest, ASignalEndsTheProgramAndTheServerAtOnceAndLeavesNothing) {
    for (const int sent : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(sent));
        ScriptRun run(tmp.path(), kSleepingProgram);
        const auto program = startSleeping(run);
        if (skipped_) GTEST_SKIP() << "no Xvfb or xauth here";
        ASSERT_TRUE(program.has_value());
        const fs::path folder = run.folder();
        ASSERT_FALSE(folder.empty());
        const Watched sleeping(*program), server(notedPid(folder / "server.pid"));
        ASSERT_TRUE(sleeping.watched() && server.watched());

        ASSERT_EQ(::kill(run.pid(), sent), 0);
        const auto status = run.exitStatus();
        ASSERT_TRUE(status.has_value()) << "the script did not act on the signal";
        EXPECT_EQ(exitCode(*status), 128 + sent);
        // The script returns once both have ended and the folder is gone.
        EXPECT_TRUE(sleeping.endsWithin(0)) << "the program still runs";
        EXPECT_TRUE(server.endsWithin(0)) << "the server still runs";
        EXPECT_FALSE(fs::exists(folder));
    }
}

TEST_F(RunUnderXvfbTest, AKilledScriptsWatchdogStopsTheProgramAndTheServerAndRemovesTheFolder) {
    ScriptRun run(tmp.path(), kSleepingProgram);
    const auto program = startSleeping(run);
    if (skipped_) GTEST_SKIP() << "no Xvfb or xauth here";
    ASSERT_TRUE(program.has_value());
    const fs::path folder = run.folder();
    ASSERT_FALSE(folder.empty());
    const Watched sleeping(*program), server(notedPid(folder / "server.pid")),
        watchdog(notedPid(folder / "watchdog.pid"));
    ASSERT_TRUE(sleeping.watched() && server.watched() && watchdog.watched());

    ASSERT_EQ(::kill(run.pid(), SIGKILL), 0);
    ASSERT_TRUE(run.exitStatus().has_value());
    EXPECT_TRUE(server.endsWithin(kHangGuardMs)) << "the server outlived its script";
    EXPECT_TRUE(sleeping.endsWithin(kHangGuardMs)) << "the program outlived its script";
    // The watchdog removes the folder last.
    ASSERT_TRUE(watchdog.endsWithin(kHangGuardMs));
    EXPECT_FALSE(fs::exists(folder));
}

// A whole process group killed takes the watchdog with the script; the server and the program may
// live on. The next run sweeps them and the folder, and leaves a run still going as it is.
TEST_F(RunUnderXvfbTest, TheNextRunSweepsWhatARunKilledWithItsWatchdogLeftAndSparesLiveRuns) {
    ScriptRun live(tmp.path(), kSleepingProgram);
    const auto liveProgram = startSleeping(live);
    if (skipped_) GTEST_SKIP() << "no Xvfb or xauth here";
    ASSERT_TRUE(liveProgram.has_value());
    const fs::path liveFolder = live.folder();
    ASSERT_FALSE(liveFolder.empty());
    const Watched liveServer(notedPid(liveFolder / "server.pid"));
    ASSERT_TRUE(liveServer.watched());

    ScriptRun killed(tmp.path(), kSleepingProgram);
    const auto program = startSleeping(killed);
    ASSERT_TRUE(program.has_value());
    const fs::path killedFolder = killed.folder();
    ASSERT_FALSE(killedFolder.empty());
    const Watched sleeping(*program), server(notedPid(killedFolder / "server.pid")),
        watchdog(notedPid(killedFolder / "watchdog.pid"));
    ASSERT_TRUE(sleeping.watched() && server.watched() && watchdog.watched());
    ASSERT_EQ(::kill(watchdog.pid(), SIGKILL), 0);
    ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
    ASSERT_TRUE(killed.exitStatus().has_value());
    ASSERT_TRUE(watchdog.endsWithin(kHangGuardMs));
    ASSERT_FALSE(server.endsWithin(0)) << "the server is what such a kill leaves";
    ASSERT_TRUE(fs::exists(killedFolder));

    ScriptRun next(tmp.path(), {"true"});
    const auto status = next.exitStatus();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(exitCode(*status), 0);
    EXPECT_FALSE(fs::exists(killedFolder));
    EXPECT_TRUE(server.endsWithin(kHangGuardMs)) << "the leftover server was not stopped";
    EXPECT_TRUE(sleeping.endsWithin(kHangGuardMs)) << "the leftover program was not stopped";
    EXPECT_TRUE(fs::exists(liveFolder)) << "a run still going lost its folder";
    EXPECT_FALSE(liveServer.endsWithin(0)) << "a run still going lost its server";

    ASSERT_EQ(::kill(live.pid(), SIGTERM), 0);
    const auto liveStatus = live.exitStatus();
    ASSERT_TRUE(liveStatus.has_value());
    EXPECT_EQ(exitCode(*liveStatus), 128 + SIGTERM);
    EXPECT_FALSE(fs::exists(liveFolder));
}

// A run's folder exists before the script has noted anything in it, and each note is a file being
// written for a moment. The sweep once took a folder whose script file was still empty (the starting
// run then failed), and left for good the empty folder of a run killed before its first note. A
// folder whose script still runs is kept whatever it holds; one whose script has ended is swept
// whatever it holds.
TEST_F(RunUnderXvfbTest, TheSweepSparesARunThatIsStartingAndTakesOneKilledWhileStarting) {
    // This test's process stands for a starting script; a child that has ended for a killed one.
    const pid_t starting = ::getpid();
    const pid_t killed = ::fork();
    if (killed == 0) ::_exit(0);
    ASSERT_GT(killed, 0);
    // Read before the child is waited for: its start time once it has ended.
    const Watched killedChild(killed);
    ASSERT_TRUE(killedChild.endsWithin(kHangGuardMs));
    const std::string killedStart = startTimeOf(killed);
    ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
    ASSERT_FALSE(killedStart.empty());
    const std::string startingStart = startTimeOf(starting);
    ASSERT_FALSE(startingStart.empty());

    // What a starting run's folder holds at some instant: nothing yet, a note being written (empty,
    // or a part not yet renamed), the watchdog's note.
    const struct {
        const char* holds;
        std::vector<std::pair<std::string, std::string>> files;
    } instants[] = {
        {"nothing", {}},
        {"an empty script file", {{"script.pid", ""}}},
        {"an empty watchdog file", {{"watchdog.pid", ""}}},
        {"a watchdog file's part", {{"watchdog.pid.part", ""}}},
        {"a pipe and half a note", {{"alive", ""}, {"watchdog.pid", std::to_string(killed)}}},
    };
    std::vector<fs::path> keep, sweep;
    int unique = 0;
    for (const auto& instant : instants) {
        for (const bool scriptRuns : {true, false}) {
            const fs::path folder = fs::path(tmp.path()) /
                                    runFolderName(scriptRuns ? starting : killed, scriptRuns ? startingStart : killedStart,
                                                  "case" + std::to_string(++unique));
            fs::create_directory(folder);
            for (const auto& [name, text] : instant.files) std::ofstream(folder / name) << text;
            (scriptRuns ? keep : sweep).push_back(folder);
        }
    }

    ScriptRun next(tmp.path(), {"true"});
    const auto status = next.exitStatus();
    ASSERT_TRUE(status.has_value());
    if (exitCode(*status) == kScriptSkipped) GTEST_SKIP() << "no Xvfb or xauth here";
    EXPECT_EQ(exitCode(*status), 0);
    for (std::size_t i = 0; i < keep.size(); ++i) {
        SCOPED_TRACE(instants[i].holds);
        EXPECT_TRUE(fs::exists(keep[i])) << "a run that is starting lost its folder";
        EXPECT_FALSE(fs::exists(sweep[i])) << "a run killed while starting left its folder";
    }
}

TEST_F(RunUnderXvfbTest, TheProgramsExitCodeIsTheScripts) {
    for (const int code : {0, 3}) {
        ScriptRun run(tmp.path(), {"sh", "-c", "exit " + std::to_string(code)});
        const auto status = run.exitStatus();
        ASSERT_TRUE(status.has_value());
        if (exitCode(*status) == kScriptSkipped) GTEST_SKIP() << "no Xvfb or xauth here";
        EXPECT_EQ(exitCode(*status), code);
    }
    EXPECT_TRUE(fs::is_empty(tmp.path())) << "a run left its folder";
}

}  // namespace
