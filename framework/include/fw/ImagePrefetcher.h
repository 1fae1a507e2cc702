#pragma once
// Image files decoded ahead of need on a worker thread of their own, so the frame that first asks
// for a large picture (a world's sprite sheet as the map's window of loaded worlds moves) finds
// its pixels ready instead of decoding them itself. TextureCache asks it first:
//
//   auto hold = fw::TextureCache::shared().prefetchImage("world_fire.pvr.ccz");  // ahead
//   ...
//   fw::TextureCache::shared().addImage("world_fire.pvr.ccz");  // later: the decoded pixels taken
//
// A decode is kept only while a hold on it lives: dropping every hold (the window went another
// way) drops what was decoded, or the decode itself when it has not begun. Taking a decode that
// is under way waits for it (it is quicker to finish than to start again); one not begun is
// dropped, and the asker decodes the file itself. A file that fails to decode is reported as
// failed, so it is not decoded a second time. Only PNG files are decoded here (their decoder keeps
// no state between images). Everything but the worker's decoding runs under one mutex; the
// worker touches no node, cache or texture.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "fw/PixelBuffer.h"

namespace fw {

class ImagePrefetcher {
public:
    // The process's one prefetcher, never destroyed: holds may be dropped as late as the exit.
    static ImagePrefetcher& shared();
    ImagePrefetcher() = default;
    // Stops the worker once its current decode ends (a prefetcher of a test's own).
    ~ImagePrefetcher();
    ImagePrefetcher(const ImagePrefetcher&) = delete;
    ImagePrefetcher& operator=(const ImagePrefetcher&) = delete;

    // Decodes the file at `path` on the worker, filed under `key`, unless it is already asked
    // for; the decode is kept while the returned hold (or another hold on the same key) lives.
    std::shared_ptr<void> prefetch(const std::string& key, const std::string& path);

    struct Taken {
        bool asked = false;  // a decode was asked for and had begun
        std::optional<PixelBuffer> pixels;  // none: the file could not be read or decoded
    };
    // The decode filed under `key`, removed from here: waits while it is under way.
    Taken take(const std::string& key);
    // Whether the decode filed under `key` is done and gave pixels: take() returns them at once.
    bool hasDecoded(const std::string& key) const;
    // Decodes asked for and not yet taken (for tests).
    std::size_t pending() const;
    // Returns once no decode is queued or under way (for tests: take() then finds each one done).
    void waitWhileBusy();

private:
    enum class State { Queued, Running, Done };
    struct Entry {
        State state = State::Queued;
        std::string path;
        std::weak_ptr<void> hold;
        std::optional<PixelBuffer> pixels;
    };
    void run();
    // A hold was dropped: what was decoded or queued for it goes (a decode under way goes when done).
    void released(const std::string& key);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Entry> entries_;
    std::deque<std::string> queue_;
    bool stopping_ = false;
    std::thread worker_;  // started with the first prefetch
};

}  // namespace fw
