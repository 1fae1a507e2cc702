#pragma once
// Decoded copies of large images kept in a folder, so a later start reads a sprite sheet's pixels
// instead of decoding it again (decoding the home scene's two character sheets was a sixth of the
// processor time before the first frame). A copy is found by the SHA-256 of the encoded file's
// bytes and the decoder's version, so a changed picture or decoder never meets an old copy. A
// copy that cannot be read or written costs only the decoding it would have saved.
//
// The folder never holds more than its limit: room is made before a copy is written, counting
// every file in the folder (a write's temporary file too), by removing the copies least recently
// used; a writer holds the folder locked from making room to its rename (threads and processes). A copy is used when it is written and whenever it is read or offered (kept()); each use
// sets the file's modification time to the moment of use, which orders the uses of earlier runs
// whatever the mount does with access times (noatime, relatime). Copies used by this cache (this
// run) are never removed to make room: what a start has read stays for the next start, and a
// picture that does not fit beside them, or beside nothing (larger than the limit), is not kept
// and removes nothing.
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
#include <unordered_set>
#include <vector>

#include "fw/PixelBuffer.h"
#include "fw/RenderBackend.h"

namespace render {

class DecodedImageCache {
public:
    // Images smaller than this (decoded) decode about as fast as their copy is read.
    static constexpr std::size_t kMinDecodedBytes = 1u << 20;
    // Measured: the retina iPad's home scene keeps 111 MiB and its map's first world 42 MiB
    // more; the phone's home and map 37 MiB. The limit holds both classes' (a folder shared in
    // turn stays warm for each) and about one more world of the map.
    static constexpr std::uintmax_t kDefaultLimitBytes = 256u << 20;

    explicit DecodedImageCache(std::string folder, std::uintmax_t limitBytes = kDefaultLimitBytes);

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
    // Removes the copies least recently used, none of this run's, until `bytes` more fit under
    // the limit; false (and nothing removed) when they cannot fit.
    bool makeRoomFor(std::uintmax_t bytes) const;

    // This run's uses, shared by the threads that decode (the image prefetcher's and the main one).
    struct RunUses {
        std::mutex mutex;
        std::unordered_set<std::string> names;  // of the copies' files
    };

    std::string folder_;
    std::uintmax_t limitBytes_;
    std::unique_ptr<RunUses> uses_ = std::make_unique<RunUses>();
    // Held from making room to the rename of the copy written: two writes of this run never both
    // count on the same free space (nor, by a lock on the folder, two runs).
    std::unique_ptr<std::mutex> writing_ = std::make_unique<std::mutex>();
};

}  // namespace render
