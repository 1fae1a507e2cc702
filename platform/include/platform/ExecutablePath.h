#pragma once
// The program's own file, whichever way it was started: exec'd by name, or given to the dynamic
// loader (`/lib64/ld-linux-x86-64.so.2 path/to/program ...`, how a program on a noexec mount is
// run), where /proc/self/exe names the loader and the program is the file the loader was given.
#include <string>

namespace plat {

// An absolute path; empty when it cannot be told.
std::string executablePath();

}  // namespace plat
