/*
 * Decodes PNG files on one background thread before they are needed, keyed by string. prefetch
 * hands out a shared hold token, and an entry lives only while some hold on it exists. When the
 * last hold drops, released erases the entry unless the worker is decoding it at that moment.
 * Entries move from Queued to Running to Done under mutex_. The worker reads and decodes with the
 * lock released, then finds the entry again by key. take gives the pixels to the caller and waits
 * on changed_ while a decode is running; an empty result tells the caller to decode the file
 * itself.
 */
#include "fw/ImagePrefetcher.h"

#include <cstdint>
#include <span>

#include "fw/RenderBackend.h"
#include "platform/Paths.h"

namespace fw {
namespace {

bool looksLikePng(const std::string& bytes) {
    // Files shorter than the signature are rejected before any byte is indexed. Only this header
    // is compared, not the rest of the file.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature) return false;
    for (std::size_t i = 0; i < sizeof kSignature; ++i) {
        if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return false;
    }
    return true;
}

}  // namespace

ImagePrefetcher& ImagePrefetcher::shared() {
    // The instance is heap-allocated and not deleted here, so the destructor below does not run
    // for it at static destruction.
    static auto* prefetcher = new ImagePrefetcher();
    return *prefetcher;
}

ImagePrefetcher::~ImagePrefetcher() {
    {
        // stopping_ is set under the lock so that run's wait predicate sees it. The join then
        // waits for any decode already in progress to finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<void> ImagePrefetcher::prefetch(const std::string& key, const std::string& path) {
    std::lock_guard lock(mutex_);
    // A still-live hold for the key is shared, so no second decode is queued. An expired hold
    // falls through and the entry is rebuilt.
    if (const auto known = entries_.find(key); known != entries_.end()) {
        if (auto held = known->second.hold.lock()) return held;
    }
    // The hold is a dummy heap int whose deleter calls released(key). The deleter captures this,
    // so the prefetcher must outlive every hold it hands out.
    std::shared_ptr<void> hold(new int(0), [this, key](void* token) {
        delete static_cast<int*>(token);
        released(key);
    });
    // Any leftover entry for the key is overwritten with a fresh default Entry before the path and
    // hold are set.
    Entry& entry = entries_[key];
    entry = Entry{};
    entry.path = path;
    entry.hold = hold;
    // The queue can hold the same key more than once; run skips any key whose entry is no longer
    // Queued.
    queue_.push_back(key);
    // The worker thread is started lazily, on the first prefetch.
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    changed_.notify_all();
    return hold;
}

// This runs from the hold's deleter and locks mutex_, so the last copy of a hold must not be
// dropped on a thread that already holds mutex_.
void ImagePrefetcher::released(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    // A hold taken again since (the same key prefetched anew) keeps it.
    if (entry == entries_.end() || !entry->second.hold.expired()) return;
    // A Running entry is left for the worker. The worker erases it itself when it finds the hold
    // expired after decoding.
    if (entry->second.state != State::Running) entries_.erase(entry);
}

ImagePrefetcher::Taken ImagePrefetcher::take(const std::string& key) {
    std::unique_lock lock(mutex_);
    auto entry = entries_.find(key);
    if (entry == entries_.end()) return {};
    if (entry->second.state == State::Queued) {
        // Not begun: the asker decodes it now, sooner than the worker would.
        entries_.erase(entry);
        return {};
    }
    // The entry is looked up again on every wake-up because the lock is released while waiting,
    // and the entry can be erased in that time.
    changed_.wait(lock, [&] {
        entry = entries_.find(key);
        return entry == entries_.end() || entry->second.state == State::Done;
    });
    // The worker erased the entry because the file was not decodable or no hold remained, so the
    // caller decodes it.
    if (entry == entries_.end()) return {};
    // found is true even when the decoder produced nothing; in that case pixels is empty, which
    // hasDecoded reports as false.
    Taken taken{true, std::move(entry->second.pixels)};
    entries_.erase(entry);
    return taken;
}

bool ImagePrefetcher::hasDecoded(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(key);
    return entry != entries_.end() && entry->second.state == State::Done && entry->second.pixels.has_value();
}

// The count includes Done entries that nobody has taken yet, as well as Queued and Running ones.
std::size_t ImagePrefetcher::pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// This blocks until every remaining entry is Done. Queued entries keep it waiting until the worker
// reaches them.
void ImagePrefetcher::waitWhileBusy() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] {
        for (const auto& [key, entry] : entries_) {
            if (entry.state != State::Done) return false;
        }
        return true;
    });
}

void ImagePrefetcher::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        // The thread is woken for every change, but it only moves on when stopping or when the
        // queue is non-empty.
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stopping exits at once, even if keys are still queued.
        if (stopping_) return;
        const std::string key = queue_.front();
        queue_.pop_front();
        const auto entry = entries_.find(key);
        if (entry == entries_.end() || entry->second.state != State::Queued) continue;
        entry->second.state = State::Running;
        const std::string path = entry->second.path;
        // The lock is released for file I/O and decoding, so prefetch, take and released are not
        // blocked meanwhile.
        lock.unlock();
        std::optional<PixelBuffer> pixels;
        const auto bytes = plat::readFile(path);
        // A file that cannot be read, or is not a PNG, is left to the asker, who says why.
        const bool decodable = bytes && looksLikePng(*bytes) && hasRenderBackend();
        if (decodable) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
            pixels = renderBackend().decodeImage(std::span<const std::uint8_t>(data, bytes->size()));
            // An empty decoded buffer is treated the same as a failed decode.
            if (pixels && pixels->empty()) pixels.reset();
        }
        lock.lock();
        const auto done = entries_.find(key);
        if (done == entries_.end()) continue;
        // released skips Running entries, so if every hold expired during the decode, only the
        // worker can erase this one.
        if (!decodable || done->second.hold.expired()) {
            entries_.erase(done);  // left to the asker, or nobody waits for it any more
        } else {
            done->second.state = State::Done;
            done->second.pixels = std::move(pixels);
        }
        // This wakes take and waitWhileBusy, which wait on the same condition.
        changed_.notify_all();
    }
}

}  // namespace fw
