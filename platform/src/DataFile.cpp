#include "platform/DataFile.h"

#include <mutex>
#include <set>

#include "FileFaultLog.h"
#include "platform/Log.h"

namespace plat {
namespace {

// What this run knows of the data folder's files, by path. Kept paths are never taken off the
// list: a later read that succeeds finds the file the player mended, not the one the run holds in
// memory. Services read and write from other threads too.
struct RunFiles {
    std::mutex mutex;
    std::set<std::string> kept;
    std::set<std::string> judged;  // read (whatever came of it) or written this run
};

RunFiles& runFiles() {
    static auto* files = new RunFiles();
    return *files;
}

// True the first time the path is kept in this run.
bool keepPath(const std::string& path) {
    const std::lock_guard lock(runFiles().mutex);
    runFiles().judged.insert(path);
    return runFiles().kept.insert(path).second;
}

bool isKeptPath(const std::string& path) {
    const std::lock_guard lock(runFiles().mutex);
    return runFiles().kept.contains(path);
}

bool isJudged(const std::string& path) {
    const std::lock_guard lock(runFiles().mutex);
    return runFiles().judged.contains(path);
}

void judged(const std::string& path) {
    const std::lock_guard lock(runFiles().mutex);
    runFiles().judged.insert(path);
}

} // namespace

DataFile::DataFile(std::string relativePath, std::string owner, std::size_t maxBytes)
    : relativePath_(std::move(relativePath)), owner_(std::move(owner)), maxBytes_(maxBytes) {}

std::string DataFile::path() const { return joinPath(dataDirectory(), relativePath_); }

std::optional<std::string> DataFile::read(std::string* oversize) const {
    const std::string where = path();
    // Kept for this run: not read again, so what the run holds is never mixed with the file, and
    // the log line is said once.
    if (isKeptPath(where)) return std::nullopt;
    FileRead read = tryReadFile(where, maxBytes_);
    if (read.contents || read.missing || (read.tooLarge && oversize)) {
        judged(where);
        if (read.tooLarge && oversize) *oversize = read.problem;
        return std::move(read.contents);
    }
    if (keepPath(where)) {
        const FileFaultLog::Saying saying = FileFaultLog::sayReadFault(where, read.error);
        log(saying.level, format("{}: {} cannot be read ({}); it stays as it is and is not written over in this run, "
                                 "which goes on in memory{}",
                                 owner_, where, read.problem, saying.unsaved.empty() ? "" : "; " + saying.unsaved));
    }
    return std::nullopt;
}

std::optional<std::string> DataFile::look() const {
    const std::string where = path();
    // What the run holds of a kept file is not the file's: a look gets nothing either.
    if (isKeptPath(where)) return std::nullopt;
    return std::move(tryReadFile(where, maxBytes_).contents);
}

bool DataFile::write(const std::string& contents) const {
    const std::string where = path();
    // Written before it was read: whether it may be written over is judged first.
    if (!isJudged(where)) (void)read();
    if (isKeptPath(where)) return false;
    return writeFileAtomically(where, contents, 0600);
}

bool DataFile::isKept() const { return isKeptPath(path()); }

bool DataFile::keep() const { return keepPath(path()); }

std::optional<std::string> DataFile::moveAside() const {
    if (isKept()) return std::nullopt;
    return moveFileAside(path());
}

} // namespace plat
