#include "platform/ExecutablePath.h"

#include <errno.h>
#include <sys/auxv.h>

#include <filesystem>
#include <system_error>

namespace plat {

std::string executablePath() {
    std::error_code error;
    // The kernel names the loader it started for a program in AT_BASE; none when the file it
    // started is the loader itself, which then put the program's path in argv[0].
    if (getauxval(AT_BASE) == 0 && program_invocation_name != nullptr && *program_invocation_name != '\0') {
        const auto given = std::filesystem::absolute(program_invocation_name, error);
        if (!error && std::filesystem::is_regular_file(given, error)) {
            return std::filesystem::weakly_canonical(given, error).string();
        }
    }
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.string();
}

}  // namespace plat
