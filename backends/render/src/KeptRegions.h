#pragma once
// Regions of textures read once and kept across frames while they are asked for: a texture whose
// pixels are not held (an image kept unread, or one that let go of its pixels once uploaded) gives
// a region only by reading it again (from its file, or back from the renderer), and a sprite
// turned anew each frame (a falling flake) samples the same region frame after frame.
//
// A region stays while it was asked for in this frame or the one before; one of a texture that
// went or changed its pixels (another generation) is no longer asked for and goes with the next
// frame but one. So what is kept is bounded by what two frames sample. A region kept stays where
// it is until the next frame begins: a reference to it serves for the whole frame.
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "fw/PixelBuffer.h"

namespace render {

class KeptRegions {
public:
    struct Key {
        std::uint64_t texture = 0, generation = 0;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Key&) const = default;
    };

    // The pixels of `key` in frame `frame`, read by `read` when they are not kept yet.
    const fw::PixelBuffer& region(const Key& key, std::uint64_t frame, const std::function<fw::PixelBuffer()>& read);
    // The pixels of `key` when they are kept (noted as asked for in `frame`), else nullptr.
    const fw::PixelBuffer* find(const Key& key, std::uint64_t frame);
    // Frame `frame` begins: regions asked for in neither of the two frames before it go.
    void beginFrame(std::uint64_t frame);
    std::size_t size() const { return kept_.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        fw::PixelBuffer pixels;
        std::uint64_t lastFrame = 0;
    };
    std::unordered_map<Key, Entry, KeyHash> kept_;
};

}  // namespace render
