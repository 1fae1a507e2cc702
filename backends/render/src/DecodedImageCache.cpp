#include "render/DecodedImageCache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "DecodedCopyFile.h"
#include "platform/Digest.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace render {

// Where the copy of an image is kept, and its file's layout.
struct DecodedImageCache::KeptCopy {
    std::string path;
    DecodedCopyFile file;
};

namespace {

// Raised whenever the pixels decoding gives for the same file, or the layout of a copy's file,
// could change.
constexpr int kDecoderVersion = 2;
constexpr std::string_view kSuffix = ".pixels";
constexpr std::string_view kStartListPrefix = "start-", kStartListSuffix = ".list";
// Far more than the names of every copy a start could read.
constexpr std::size_t kMaxStartListBytes = 1u << 20;

bool isStartName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// The copies' names a start list holds; lines that name no copy are passed over.
std::unordered_set<std::string> namesOnList(const std::string& list) {
    std::unordered_set<std::string> names;
    std::size_t from = 0;
    while (from < list.size()) {
        std::size_t end = list.find('\n', from);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(from, end - from);
        if (plat::isPlainFileName(name) && name.size() > kSuffix.size() && name.ends_with(kSuffix)) {
            names.insert(std::move(name));
        }
        from = end + 1;
    }
    return names;
}

std::uint32_t bigEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return (std::uint32_t{bytes[offset]} << 24) | (std::uint32_t{bytes[offset + 1]} << 16) |
           (std::uint32_t{bytes[offset + 2]} << 8) | std::uint32_t{bytes[offset + 3]};
}

// Width and height from a PNG file's header; nullopt when it has none.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(std::span<const std::uint8_t> encoded) {
    constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (encoded.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), encoded.begin())) {
        return std::nullopt;
    }
    return std::make_pair(bigEndian32(encoded, 16), bigEndian32(encoded, 20));
}

// An exclusive lock on the folder while it lives (none when the folder cannot be opened, as
// before its first copy): another copy of the game keeping copies in the same folder (from
// another data folder) waits, so the two never both count on the same free space. `ifFree`: only
// when no one holds it now (held() tells).
class FolderLock {
public:
    explicit FolderLock(const std::string& folder, bool ifFree = false)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        int locked = -1;
        while ((locked = ::flock(fd_, ifFree ? LOCK_EX | LOCK_NB : LOCK_EX)) != 0 && errno == EINTR) {
        }
        held_ = locked == 0;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

}  // namespace

DecodedImageCache::DecodedImageCache(std::string folder, std::uintmax_t limitBytes)
    : folder_(std::move(folder)), limitBytes_(limitBytes) {}

DecodedImageCache::DecodedImageCache(std::string folder, std::string startName, std::uintmax_t limitBytes)
    : DecodedImageCache(std::move(folder), limitBytes) {
    if (!isStartName(startName)) {
        plat::logWarning("decoded images: \"{}\" names no start; no start set is kept", startName);
        return;
    }
    startName_ = std::move(startName);
    uses_->starting = true;
    // Missing before the class's first start; one that cannot be read is as good as none.
    if (auto list = plat::tryReadFile(startListPath(), kMaxStartListBytes).contents) {
        uses_->expected = namesOnList(*list);
    }
}

std::string DecodedImageCache::startListPath() const {
    return plat::joinPath(folder_, std::string(kStartListPrefix) + startName_ + std::string(kStartListSuffix));
}

std::optional<DecodedImageCache::KeptCopy> DecodedImageCache::copyFor(std::span<const std::uint8_t> encoded,
                                                                  int maxSide) const {
    const auto size = pngSize(encoded);
    if (!size) return std::nullopt;
    const auto [width, height] = *size;
    // A header may claim any size: only one the decoder would take is looked for.
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(maxSide) ||
        height > static_cast<std::uint32_t>(maxSide) || std::uint64_t{width} * height * 4u < kMinDecodedBytes) {
        return std::nullopt;
    }
    const plat::Bytes digest =
        plat::sha256(std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
    const std::string path =
        plat::joinPath(folder_, "v" + std::to_string(kDecoderVersion) + "-" + plat::toLowerHex(digest) + "-" +
                                    std::to_string(width) + "x" + std::to_string(height) + std::string(kSuffix));
    return KeptCopy{path, DecodedCopyFile(static_cast<int>(width), static_cast<int>(height),
                                          DecodedCopyFile::Source{encoded.size(), digest})};
}

void DecodedImageCache::discard(const KeptCopy& copy, const std::string& why) {
    plat::logWarning("decoded images: the copy {} is not its picture's ({}); it is decoded again", copy.path, why);
    std::error_code error;
    std::filesystem::remove(copy.path, error);
}

bool DecodedImageCache::isThere(const KeptCopy& copy) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(copy.path, error);
    if (error) return false;  // none kept (every image of a first start)
    if (bytes == copy.file.fileBytes()) return true;
    discard(copy, plat::format("it holds {} bytes, not {}", bytes, copy.file.fileBytes()));
    return false;
}

std::optional<fw::PixelBuffer> DecodedImageCache::read(const KeptCopy& copy) {
    // Nothing is allocated for a copy that is not there.
    if (!isThere(copy)) return std::nullopt;
    std::vector<std::uint8_t> header(static_cast<std::size_t>(copy.file.headerBytes()));
    fw::PixelBuffer pixels(copy.file.width(), copy.file.height());
    const plat::FilePart parts[] = {
        {0, header},
        {copy.file.headerBytes(), std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(pixels.pixels.data()),
                                                          pixels.pixels.size() * sizeof(std::uint32_t))},
    };
    if (!plat::readFileParts(copy.path, copy.file.fileBytes(), parts)) return std::nullopt;
    const auto check = copy.file.checkHeader(header);
    std::string mismatch = check.mismatch;
    if (mismatch.empty()) mismatch = copy.file.checkTiles({pixels, 0, 0}, check.tileChecksums);
    if (mismatch.empty()) return pixels;
    discard(copy, mismatch);
    return std::nullopt;
}

DecodedImageCache::TileChecksums DecodedImageCache::readHeader(const KeptCopy& copy) {
    if (!isThere(copy)) return nullptr;
    std::vector<std::uint8_t> header(static_cast<std::size_t>(copy.file.headerBytes()));
    const plat::FilePart part{0, header};
    if (!plat::readFileParts(copy.path, copy.file.fileBytes(), std::span(&part, 1))) return nullptr;
    auto check = copy.file.checkHeader(header);
    if (check.mismatch.empty()) return std::make_shared<const std::vector<std::uint64_t>>(std::move(check.tileChecksums));
    discard(copy, check.mismatch);
    return nullptr;
}

// The tiles around the region are read and checked, and the region copied out of them.
std::optional<fw::PixelBuffer> DecodedImageCache::readRegion(const KeptCopy& copy, const TileChecksums& checksums, int x,
                                                             int y, int w, int h) {
    const int width = copy.file.width(), height = copy.file.height();
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > width - w || y > height - h) return std::nullopt;
    // The copy may have been cut or removed since it was offered.
    if (!isThere(copy)) return std::nullopt;
    const DecodedCopyFile::Area tiles = copy.file.tilesAround({x, y, w, h});
    fw::PixelBuffer read(tiles.width, tiles.height);
    std::vector<plat::FilePart> rows(static_cast<std::size_t>(tiles.height));
    const std::size_t rowBytes = static_cast<std::size_t>(tiles.width) * sizeof(std::uint32_t);
    for (int row = 0; row < tiles.height; ++row) {
        auto* out = reinterpret_cast<std::uint8_t*>(&read.at(0, row));
        rows[static_cast<std::size_t>(row)] = {copy.file.offsetOf(tiles.x, tiles.y + row),
                                               std::span<std::uint8_t>(out, rowBytes)};
    }
    if (!plat::readFileParts(copy.path, copy.file.fileBytes(), rows)) return std::nullopt;
    if (const std::string mismatch = copy.file.checkTiles({read, tiles.x, tiles.y}, *checksums); !mismatch.empty()) {
        discard(copy, mismatch);
        return std::nullopt;
    }
    fw::PixelBuffer pixels(w, h);
    for (int row = 0; row < h; ++row) {
        const auto from = read.pixels.begin() + static_cast<std::ptrdiff_t>(y - tiles.y + row) * tiles.width +
                          (x - tiles.x);
        std::copy(from, from + w, &pixels.at(0, row));
    }
    return pixels;
}

void DecodedImageCache::write(const KeptCopy& copy, const fw::PixelBuffer& decoded) const {
    if (decoded.width != copy.file.width() || decoded.height != copy.file.height()) return;
    std::lock_guard writing(*writing_);
    const FolderLock otherRuns(folder_);
    bool forStart = false;
    {
        // A picture the start asked for and whose decode ended after its first frame is still the start's.
        std::lock_guard lock(uses_->mutex);
        forStart = uses_->starting || uses_->startSet.contains(std::filesystem::path(copy.path).filename().string());
    }
    if (!makeRoomFor(copy.file.fileBytes(), forStart)) {
        plat::logDebug("decoded images: {} is not kept ({} bytes do not fit under the limit of {}{})", copy.path,
                       copy.file.fileBytes(), limitBytes_,
                       copy.file.fileBytes() > limitBytes_ ? "" : " beside the copies this run uses");
        return;
    }
    if (plat::writeFileAtomically(copy.path, copy.file.contentsFor(decoded))) markUsed(copy);
}

void DecodedImageCache::markUsed(const KeptCopy& copy) const {
    {
        std::lock_guard lock(uses_->mutex);
        uses_->names.insert(std::filesystem::path(copy.path).filename().string());
    }
    // Set, not left to the access time, which most mounts update late or never. A copy not there
    // (yet), or one that cannot be touched, only keeps its older time.
    std::error_code error;
    std::filesystem::last_write_time(copy.path, std::filesystem::file_time_type::clock::now(), error);
}

std::optional<fw::PixelBuffer> DecodedImageCache::decoded(std::span<const std::uint8_t> encoded, int maxSide,
                                                          const Decoder& decode) const {
    const auto copy = copyFor(encoded, maxSide);
    if (!copy) return decode();
    markUsed(*copy);
    if (auto kept = read(*copy)) return kept;
    auto pixels = decode();
    if (pixels) write(*copy, *pixels);
    return pixels;
}

std::optional<fw::PixelBuffer> DecodedImageCache::find(std::span<const std::uint8_t> encoded, int maxSide) const {
    const auto copy = copyFor(encoded, maxSide);
    if (!copy) return std::nullopt;
    markUsed(*copy);
    return read(*copy);
}

std::optional<fw::KeptPixels> DecodedImageCache::kept(std::span<const std::uint8_t> encoded, int maxSide) const {
    const auto copy = copyFor(encoded, maxSide);
    if (!copy) return std::nullopt;
    // Used from the offer on: its parts are read as they are drawn, and a trim of this run keeps it.
    markUsed(*copy);
    TileChecksums checksums = readHeader(*copy);
    if (!checksums) return std::nullopt;
    return fw::KeptPixels{copy->file.width(), copy->file.height(),
                          [copy = *copy, checksums = std::move(checksums)](int x, int y, int w, int h) {
                              return readRegion(copy, checksums, x, y, w, h);
                          }};
}

void DecodedImageCache::keep(std::span<const std::uint8_t> encoded, const fw::PixelBuffer& decoded) const {
    if (const auto copy = copyFor(encoded, std::numeric_limits<int>::max())) write(*copy, decoded);
}

// Called on the frames' thread: it never waits for a write of another thread or run, whose own
// room-making already brings the folder under the limit.
void DecodedImageCache::startShown() const {
    if (startName_.empty()) return;
    std::vector<std::string> names;
    bool listChanged = false;
    {
        std::lock_guard lock(uses_->mutex);
        if (!uses_->starting) return;
        uses_->starting = false;
        uses_->startSet = uses_->names;
        // A start that read what the one before it read leaves its list as it is.
        listChanged = !uses_->expected || *uses_->expected != uses_->names;
        names.assign(uses_->names.begin(), uses_->names.end());
        uses_->expected.reset();
    }
    startWriter_ = std::thread([this, names = std::move(names), listChanged]() mutable {
        writeStartSet(std::move(names), listChanged);
    });
}

void DecodedImageCache::waitForStartWritten() const {
    if (startWriter_.joinable()) startWriter_.join();
}

DecodedImageCache::~DecodedImageCache() { waitForStartWritten(); }

void DecodedImageCache::writeStartSet(std::vector<std::string> names, bool listChanged) const {
    if (listChanged) {
        std::sort(names.begin(), names.end());
        std::string list;
        for (const std::string& name : names) list += name + "\n";
        // Not written, the next start knows no set and removes nothing until its first frame.
        plat::writeFileAtomically(startListPath(), list);
    }
    // After a copy being written here or by another run: on this thread waiting costs no frame.
    const std::lock_guard writing(*writing_);
    const FolderLock otherRuns(folder_);
    if (otherRuns.held()) makeRoomFor(0, true);
}

std::unordered_set<std::string> DecodedImageCache::startCopies() const {
    std::unordered_set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kStartListPrefix) || !name.ends_with(kStartListSuffix)) continue;
        if (auto list = plat::tryReadFile(it->path().string(), kMaxStartListBytes).contents) {
            names.merge(namesOnList(*list));
        }
    }
    return names;
}

// Marked uses are weighed under the same lock as they are made: a copy offered on another thread
// while room is made is either this run's before it is weighed, or gone before it is read (and
// then decoded again).
bool DecodedImageCache::makeRoomFor(std::uintmax_t bytes, bool forStart) const {
    if (bytes > limitBytes_) return false;
    struct Removable {
        std::filesystem::path path;
        std::filesystem::file_time_type lastUsed;
        std::uintmax_t bytes;
        bool onAStartList = false;
    };
    std::vector<Removable> removable;
    std::uintmax_t total = 0;
    std::lock_guard lock(uses_->mutex);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        // Every file counts, a write's temporary file or one put there by hand too; only copies go.
        std::error_code fileError;
        if (!std::filesystem::is_regular_file(it->symlink_status(fileError))) continue;
        const std::uintmax_t fileBytes = it->file_size(fileError);
        if (fileError) continue;
        total += fileBytes;
        const std::string name = it->path().filename().string();
        if (it->path().extension() != kSuffix || name.front() == '.' || uses_->names.contains(name)) continue;
        const auto lastUsed = it->last_write_time(fileError);
        if (!fileError) removable.push_back({it->path(), lastUsed, fileBytes});
    }
    if (total + bytes <= limitBytes_) return true;
    // A start that knows not what it will read removes nothing before its first frame: what it
    // keeps goes over the limit until then, when its set is known and the folder trimmed.
    if (uses_->starting && !uses_->expected) return true;
    const std::unordered_set<std::string> startCopies = this->startCopies();
    std::erase_if(removable, [&](Removable& file) {
        const std::string name = file.path.filename().string();
        if (uses_->starting && uses_->expected->contains(name)) return true;  // about to be read
        file.onAStartList = startCopies.contains(name);
        return file.onAStartList && !forStart;
    });
    std::uintmax_t freeable = 0;
    for (const Removable& file : removable) freeable += file.bytes;
    // A write that cannot fit removes nothing; a trim (no bytes) goes as far as it can.
    if (bytes > 0 && total - std::min(total, freeable) + bytes > limitBytes_) return false;
    std::sort(removable.begin(), removable.end(), [](const Removable& a, const Removable& b) {
        if (a.onAStartList != b.onAStartList) return b.onAStartList;
        return a.lastUsed != b.lastUsed ? a.lastUsed < b.lastUsed : a.path < b.path;
    });
    for (const Removable& file : removable) {
        if (total + bytes <= limitBytes_) break;
        std::error_code removeError;
        std::filesystem::remove(file.path, removeError);
        if (!removeError) total -= file.bytes;  // removed, or gone already
    }
    return total + bytes <= limitBytes_;
}

}  // namespace render
