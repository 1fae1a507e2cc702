#pragma once
// The data folders and the only file access the rest of the program uses.
// Data folder: $ZELVANE_DATA_DIR, else $XDG_DATA_HOME/zelvane, else ~/.local/share/zelvane.
// Documents folder: "Documents" inside it. Folders are created owner-only (0700) on demand.
#include <functional>
#include <optional>
#include <string>

namespace plat {

std::string dataDirectory();
std::string documentsDirectory();
// Overrides the data folder for this process (tests, profiles); nullopt returns to the
// environment's choice.
void setDataDirectoryOverride(std::optional<std::string> directory);

std::string joinPath(const std::string& directory, const std::string& name);
// A plain file name: not empty, no '/', not "." or "..", no NUL.
bool isPlainFileName(const std::string& name);
// Creates the folder and its parents (new ones with `mode`); true when it exists afterwards.
bool ensureDirectory(const std::string& path, unsigned mode = 0700);
bool fileExists(const std::string& path);

// The whole file; nullopt when it cannot be read (missing: no log line; other errors: logged).
std::optional<std::string> readFile(const std::string& path);
// Writes `path.tmp`, flushes and fsyncs it, sets `mode`, renames it over `path` and fsyncs the
// folder. On any failure the temporary file is removed, the error logged, the old file left as
// it was, and the answer is false.
bool writeFileAtomically(const std::string& path, const std::string& contents, unsigned mode = 0600);
// Renames a file that could not be read to "<path>.damaged-<YYYYMMDD-HHMMSS>" (with a counter
// when that name is taken); returns the new path, nullopt when the rename failed.
std::optional<std::string> moveFileAside(const std::string& path);

// Failure injection for tests of the atomic write: called before each step; answering true
// makes that step fail as the operating system would.
enum class WriteStep { Open, Write, Sync, Rename };
using WriteFaultInjector = std::function<bool(WriteStep step, const std::string& path)>;
void setWriteFaultInjector(WriteFaultInjector injector);

} // namespace plat
