/*
 * Starts external programs in two ways: launchProcess forwards the argument list to a callable
 * installed through setProcessLauncher, returning false when the list is empty or nothing is
 * installed, while launchDetachedProcess spawns the program itself with the current environment
 * and leaves a detached thread to reap it.
 */
#include "platform/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace plat {
namespace {

// A function-local static, so setProcessLauncher and launchProcess share one launcher whichever is
// called first.
ProcessLauncher& installedLauncher() {
    static ProcessLauncher launcher;
    return launcher;
}

}  // namespace

void setProcessLauncher(ProcessLauncher launcher) { installedLauncher() = std::move(launcher); }

bool launchProcess(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    const ProcessLauncher& launcher = installedLauncher();
    if (!launcher) {
        logInfo("start {} (no launcher installed)", arguments.front());
        return false;
    }
    logInfo("start {}", arguments.front());
    return launcher(arguments);
}

bool launchDetachedProcess(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // argv points into the caller's strings, which stay alive through the spawn; posix_spawnp
    // needs the closing nullptr.
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp returns its error number rather than setting errno, hence strerror(failed).
    const int failed = ::posix_spawnp(&child, argv.front(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        logError("could not start {}: {}", arguments.front(), std::strerror(failed));
        return false;
    }
    // The program runs on its own (a mail draft stays open as long as the user likes); a waiting
    // thread collects its end.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace plat
