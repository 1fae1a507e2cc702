#pragma once
// The data folders and the only file access the rest of the program uses.
// Data folder: $ZELVANE_DATA_DIR, else $XDG_DATA_HOME/zelvane, else ~/.local/share/zelvane.
// Documents folder: "Documents" inside it. Folders are created owner-only (0700) on demand.
// Cache folder: $ZELVANE_CACHE_DIR, else $XDG_CACHE_HOME/zelvane, else ~/.cache/zelvane: what is
// kept there can be made again, so it may be deleted at any time; the data folder holds only what
// must be kept.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace plat {

std::string dataDirectory();
// The documents folder's name in the data folder.
inline constexpr char kDocumentsFolderName[] = "Documents";
std::string documentsDirectory();
std::string cacheDirectory();
// Overrides the data folder for this process (tests, profiles); nullopt returns to the
// environment's choice.
void setDataDirectoryOverride(std::optional<std::string> directory);
bool hasDataDirectoryOverride();

// Makes sure the data folder exists and can be written, and says so once when it cannot (a file
// stands in its place, or it is not writable): settings and progress will not be saved this run.
// Later saves into it then fail with a debug line only. Programs call it at start.
// A usable folder is also locked for this process (an exclusive flock on the folder itself, held
// until the process ends, dies or checks another folder): one copy of the program saves into a
// folder at a time. When another copy holds it, this one says so in one line, answers false and
// runs without saving: every write and every move-aside into the folder fails quietly.
bool checkDataDirectory();

enum class DataFolderState { Usable, Unusable, InUseByAnotherCopy };
// checkDataDirectory's check and lock, for a program that ends when another copy holds the
// folder: that case is not logged (the program tells the player), and the folder is left exactly
// as it was (only the lock is tried). An unusable folder is said once, as checkDataDirectory says it.
DataFolderState claimDataDirectory();

// Removes the temporary files that saves into the data folder and its folders left when their
// process was killed before the rename (see writeFileAtomically), each with a log line; a
// temporary whose writer may still be running is left alone. Programs call it at start, before
// anything is saved.
void removeLeftoverTemporaryFiles();
// The same for the files of one other folder the program writes in (not its folders): the cache
// folder's, called before its files are first written.
void removeLeftoverTemporaryFilesIn(const std::string& folder);

std::string joinPath(const std::string& directory, const std::string& name);
// The folder part of a path ("." for a bare name, "/" for a name at the root).
std::string parentDirectory(const std::string& path);
// Whether `path` is `folder` or lies below it, by their texts (no link is followed).
bool isPathInside(const std::string& path, const std::string& folder);
// A plain file name: not empty, no '/', not "." or "..", no NUL.
bool isPlainFileName(const std::string& name);
// Creates the folder and its parents (new ones with `mode`); true when it exists afterwards. A
// folder that cannot be made is said as writeFileAtomically says its faults.
bool ensureDirectory(const std::string& path, unsigned mode = 0700);
// Whether anything stands at `path`. False also when the path cannot be reached: never the test
// of whether a file may be written over (tryReadFile tells "none" from "unreachable").
bool fileExists(const std::string& path);

// Larger than any file the program reads (data files, pictures, sounds).
inline constexpr std::size_t kMaxReadBytes = 256u << 20;
// The whole file; nullopt when it cannot be read (missing: no log line; other errors: logged).
// Only regular files are read (a pipe or a device is refused without waiting on it), and only up
// to `maxBytes`.
std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);
// What reading a file came to, for callers that give their own log line.
struct FileRead {
    std::optional<std::string> contents;  // the whole file, when it was read
    // No file there (ENOENT): not an error, and a file may be made there. Any other failure to
    // reach the file (a file where one of its folders belongs, a folder without permission, a
    // read error) is a problem: the file may be there, unreachable until the place is mended,
    // and whoever could not read it must not write over it.
    bool missing = false;
    std::string problem;                  // otherwise, why it could not be read
    int error = 0;                        // and the errno of the step that failed; 0 for a refusal
    bool tooLarge = false;                // refused as larger than the reader's limit
};
// As readFile, without a log line.
FileRead tryReadFile(const std::string& path, std::size_t maxBytes = kMaxReadBytes);
// Reads a regular file of exactly `out.size()` bytes into `out` (no copy in between, for large
// files of a known size); false when the file is missing, of another size or cannot be read
// (logged unless missing), `out` then holding no promised content.
bool readFileExactly(const std::string& path, std::span<std::uint8_t> out);
// A run of bytes of a file: `out.size()` bytes from `offset`.
struct FilePart {
    std::uint64_t offset = 0;
    std::span<std::uint8_t> out;
};
// Reads each part of a regular file of exactly `fileBytes` bytes into its `out`, the file opened
// once (rows of a picture kept as raw pixels); false as readFileExactly is false, and when a part
// lies beyond the file's end.
bool readFileParts(const std::string& path, std::uint64_t fileBytes, std::span<const FilePart> parts);

// Which folders a write may create: the whole chain of missing parents (the program's own data
// folders), or only the file's own folder (paths given on the command line).
enum class FolderCreation { WithParents, ParentOnly };
// Writes a temporary file of its own next to `path` (unique per writer, never an existing file),
// flushes and fsyncs it, sets `mode`, renames it over `path` and fsyncs the folder. Two writers
// of one file each replace it whole; the last rename wins. On any failure the temporary file is
// removed, the error logged, the old file left as it was, and the answer is false. A fault of the
// environment (a read-only or full file system, no permission, a file where a folder belongs) is
// said once per run at error level for each place it spoils, and at debug level when a save in
// that place meets it again. The places of the data folder are each of its folders (Documents/,
// Preferences/, Keychain/...), the files in the data folder itself, and the data folder whole (a
// fault of the folder itself or above it); their line names the place and what is not saved
// there. The cache folder is one place, and so is any other folder. Inside a data folder that
// checkDataDirectory found unusable, every fault is said at debug level only. Temporary
// files left by writers that died mid-write are removed by the next write of the same file, and
// by removeLeftoverTemporaryFiles.
bool writeFileAtomically(const std::string& path, const std::string& contents, unsigned mode = 0600,
                         FolderCreation folders = FolderCreation::WithParents);
// Renames a file that could not be read to "<path>.damaged-<YYYYMMDD-HHMMSS>" (with a counter
// when that name is taken); returns the new path, nullopt when the rename failed.
std::optional<std::string> moveFileAside(const std::string& path);

// Failure injection for tests of the atomic write: called before each step; answering true
// makes that step fail as the operating system would.
enum class WriteStep { Open, Write, Sync, Rename };
using WriteFaultInjector = std::function<bool(WriteStep step, const std::string& path)>;
void setWriteFaultInjector(WriteFaultInjector injector);

} // namespace plat
