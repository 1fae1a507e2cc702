#pragma once
// Hands a command to the desktop as a new process (the mail program of the developer export). The
// command is a list of arguments, the program's name first, passed as they are: no shell ever reads
// them, so no text in them is interpreted. The program installs the launcher of its desktop;
// without one (headless runs, tests) the command is only logged. Tests install a recorder.
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Returns whether the process was started.
using ProcessLauncher = std::function<bool(const std::vector<std::string>& arguments)>;

// nullptr: back to logging only.
void setProcessLauncher(ProcessLauncher launcher);
// Logs the program's name and gives the command to the installed launcher; false without one, for
// an empty command, or when the launcher could not start it.
bool launchProcess(const std::vector<std::string>& arguments);

// The desktop launcher: starts the program found on PATH with the arguments, without waiting for
// it and without a shell; false (logged) when it is not found or cannot start. Its end is collected
// so that it leaves no zombie.
bool launchDetachedProcess(const std::vector<std::string>& arguments);

}  // namespace plat
