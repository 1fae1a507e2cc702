#pragma once
// Decoded copies of large images kept in a folder, so a later start reads a sprite sheet's pixels
// instead of decoding it again (decoding the home scene's two character sheets was a sixth of the
// processor time before the first frame). A copy is found by the SHA-256 of the encoded file's
// bytes and the decoder's version, so a changed picture or decoder never meets an old copy. A
// copy that cannot be read or written costs only the decoding it would have saved.
//
// The folder holds no more than its limit (but below): room is made before a copy is written, counting
// every file in the folder (a write's temporary file too), by removing copies; a writer holds the
// folder locked from making room to its rename (threads and processes). A copy is used when it
// is written and whenever it is read or offered (kept()); each use sets the file's modification
// time to the moment of use, which orders the uses of earlier runs whatever the mount does with
// access times (noatime, relatime). Copies used by this cache (this run) are never removed to
// make room, and a picture that does not fit beside them, or beside nothing (larger than the
// limit), is not kept and removes nothing.
//
// A start's own pictures come first. A run of the game at a device class (`startName`: one cache
// folder may serve several in turn) counts the copies it uses until its first frame is shown
// (startShown()) as that class's start set, written down in the folder (`start-NAME.list`, one
// copy's file name a line). Room is made from the copies on no class's start list, those least
// recently used first; only a copy of a start (written before its first frame) may also take the
// place of another class's start copies, again the least recently used first. So a session's
// other pictures never push a start's out, whichever class wrote them: they yield, and are not
// kept. Until its first frame a start removes only what its class's list says it will not read.
// With no list of its class yet (its first start, a folder of an older version) it removes
// nothing then, and what it keeps goes over the limit (by its start set at most) until its
// first frame: then, its set known, the folder is brought under the limit (a folder left over it
// by an older version too).
//
// Every read is checked (DecodedCopyFile): a copy cut short, of another picture, or whose bytes
// changed on the disk is never shown. It is said in one log line and removed, and the picture is
// decoded again and kept anew by whoever asks for its pixels next.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "fw/PixelBuffer.h"
#include "fw/RenderBackend.h"

namespace render {

class DecodedImageCache {
public:
    // Images smaller than this (decoded) decode about as fast as their copy is read.
    static constexpr std::size_t kMinDecodedBytes = 1u << 20;
    // Measured headless: a session through all nine worlds of the map leaves 250 MiB at the
    // retina iPad's size (its home scene 111 MiB) and 61 MiB at the phone's (26 MiB). The limit
    // holds the iPad's whole session beside the phone's start (276 MiB), and the phone's beside
    // the iPad's start, with room to spare.
    static constexpr std::uintmax_t kDefaultLimitBytes = 320u << 20;

    // A cache that keeps no start set (a tool's, a test's): every write is a session's.
    explicit DecodedImageCache(std::string folder, std::uintmax_t limitBytes = kDefaultLimitBytes);
    // The cache of a run of the game at the device class `startName` (a plain name: letters,
    // digits and '-'), whose start lasts until startShown().
    DecodedImageCache(std::string folder, std::string startName, std::uintmax_t limitBytes = kDefaultLimitBytes);

    using Decoder = std::function<std::optional<fw::PixelBuffer>()>;

    // The pixels of the PNG file `encoded`: its kept copy, else what `decode` gives, kept for the
    // next time. An image too small to keep, or wider or higher than `maxSide`, is only decoded.
    std::optional<fw::PixelBuffer> decoded(std::span<const std::uint8_t> encoded, int maxSide, const Decoder& decode) const;
    // The decoded pixels of the PNG file `encoded` when a copy is kept; nullopt when none is, or
    // the image is too small to be kept or wider or higher than `maxSide`.
    std::optional<fw::PixelBuffer> find(std::span<const std::uint8_t> encoded,
                                        int maxSide = std::numeric_limits<int>::max()) const;
    // The size of the kept copy of the PNG file `encoded` and a reader of its parts, which reads
    // only the rows it is asked for (a cell of a sprite sheet without the sheet); nullopt as for
    // find().
    std::optional<fw::KeptPixels> kept(std::span<const std::uint8_t> encoded,
                                       int maxSide = std::numeric_limits<int>::max()) const;
    // Keeps `decoded`, the pixels of the PNG file `encoded`, unless it is too small.
    void keep(std::span<const std::uint8_t> encoded, const fw::PixelBuffer& decoded) const;

    // Waits for the work startShown() began.
    ~DecodedImageCache();
    DecodedImageCache(const DecodedImageCache&) = delete;
    DecodedImageCache& operator=(const DecodedImageCache&) = delete;

    // The run's first frame is shown: the copies used so far are its class's start set (from now
    // on what the run keeps is a session's). On a thread of its own the set is written down for
    // the next starts and the folder is brought under the limit, so the frames after the first
    // never wait for the disk. Once a run; nothing for a cache without a start name.
    void startShown() const;
    // Returns once what startShown() began is done (a look at the folder right after it).
    void waitForStartWritten() const;

    const std::string& folder() const { return folder_; }

private:
    struct KeptCopy;
    using TileChecksums = std::shared_ptr<const std::vector<std::uint64_t>>;

    // The copy for `encoded`; nullopt for an image not kept (small, larger than `maxSide`, or
    // without a PNG header).
    std::optional<KeptCopy> copyFor(std::span<const std::uint8_t> encoded, int maxSide) const;
    static std::optional<fw::PixelBuffer> read(const KeptCopy& copy);
    // The checksums of the copy's tiles from its header; none when there is no copy or it is not
    // this image's (then removed, logged).
    static TileChecksums readHeader(const KeptCopy& copy);
    static std::optional<fw::PixelBuffer> readRegion(const KeptCopy& copy, const TileChecksums& checksums, int x, int y,
                                                     int w, int h);
    // Whether a file of the copy's size is there: false when there is none, and when there is one
    // of another size (then removed, logged).
    static bool isThere(const KeptCopy& copy);
    // Says why the copy is not its image's and removes it.
    static void discard(const KeptCopy& copy, const std::string& why);
    void write(const KeptCopy& copy, const fw::PixelBuffer& decoded) const;
    // Counts `copy` as used now: by this run, and in its file's time for later runs.
    void markUsed(const KeptCopy& copy) const;
    // Removes copies until `bytes` more fit under the limit, in the order the class comment
    // gives, none of this run's; false (and nothing removed) when they cannot fit. `forStart`:
    // room for a start copy (or the trim at the first frame), which may take other classes'.
    bool makeRoomFor(std::uintmax_t bytes, bool forStart) const;
    // The names on every class's start list in the folder.
    std::unordered_set<std::string> startCopies() const;
    std::string startListPath() const;
    // Writes the start set down when it changed and brings the folder under the limit.
    void writeStartSet(std::vector<std::string> names, bool listChanged) const;

    // This run's uses, shared by the threads that decode (the image prefetcher's and the main one).
    struct RunUses {
        std::mutex mutex;
        std::unordered_set<std::string> names;  // of the copies' files
        // Until the first frame is shown: what this class's list says the start reads (nullopt
        // when there is no list), never removed while the start lasts.
        bool starting = false;
        std::optional<std::unordered_set<std::string>> expected;
        std::unordered_set<std::string> startSet;  // once the first frame is shown
    };

    std::string folder_;
    std::string startName_;  // empty: no start set kept
    std::uintmax_t limitBytes_;
    std::unique_ptr<RunUses> uses_ = std::make_unique<RunUses>();
    // Held from making room to the rename of the copy written: two writes of this run never both
    // count on the same free space (nor, by a lock on the folder, two runs).
    std::unique_ptr<std::mutex> writing_ = std::make_unique<std::mutex>();
    mutable std::thread startWriter_;  // started by startShown(), joined before the cache goes
};

}  // namespace render
