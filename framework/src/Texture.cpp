/*
 * Holds an image's pixels together with a unique id, content scale and key, and can give the
 * pixels up and fetch them again. A texture with a whole-image source may release its pixels;
 * pixels() then reads them back on demand, and readRegion reads parts through a region source
 * without loading the whole. createUnread starts in that released state, and createUniform backs
 * both sources with one fill value. regionOpacity answers whether a rectangle is fully opaque,
 * caching answers by packed region key until the content changes.
 */
#include "fw/Texture.h"

#include <algorithm>
#include <atomic>

#include "platform/Log.h"

namespace fw {
namespace {

std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order suffices: only the uniqueness of each id is needed, not ordering with other
    // memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The key of a region inside an image of at most 65535 pixels a side (nullopt beyond).
std::optional<std::uint64_t> regionKey(int x, int y, int w, int h) {
    constexpr int kMost = 0xFFFF;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > kMost || y > kMost || w > kMost || h > kMost) return std::nullopt;
    const auto u = [](int v) { return static_cast<std::uint64_t>(v); };
    // Four 16-bit fields packed high to low: x=1, y=2, w=3, h=4 gives 1<<48 | 2<<32 | 3<<16 | 4.
    // Regions that don't fit get no key and so are never cached.
    return u(x) << 48 | u(y) << 32 | u(w) << 16 | u(h);
}

// Enough for every cell of the sheets a frame draws; past it the memory starts over.
constexpr std::size_t kMostKnownRegions = 4096;

}  // namespace

// width_ and height_ read pixels_ after the move, which holds only while pixels_ is declared
// before them; a scale of zero or less becomes 1.
Texture::Texture(PixelBuffer pixels, float contentScale, std::string key)
    : pixels_(std::move(pixels)),
      width_(pixels_.width),
      height_(pixels_.height),
      contentScale_(contentScale > 0.0f ? contentScale : 1.0f),
      key_(std::move(key)),
      id_(nextTextureId()) {}

// Reads through other.pixels(), so a released source is loaded first and the copy starts with real
// pixels; it gets a new id, and its released flag, opacity cache and generation are not copied.
Texture::Texture(const Texture& other)
    : std::enable_shared_from_this<Texture>(),
      pixels_(other.pixels()),
      width_(other.width_),
      height_(other.height_),
      contentScale_(other.contentScale_),
      key_(other.key_),
      id_(nextTextureId()),
      source_(other.source_),
      regionSource_(other.regionSource_),
      uniformPixel_(other.uniformPixel_) {}

Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        pixels_ = other.pixels();
        width_ = other.width_;
        height_ = other.height_;
        contentScale_ = other.contentScale_;
        key_ = other.key_;
        source_ = other.source_;
        regionSource_ = other.regionSource_;
        uniformPixel_ = other.uniformPixel_;
        // The id stays; the content changes, so the opacity cache is cleared and the generation
        // moves on.
        released_ = false;
        knownOpacity_.clear();
        ++generation_;
    }
    return *this;
}

std::shared_ptr<Texture> Texture::createUnread(int width, int height, float contentScale, std::string key,
                                               PixelSource whole, RegionSource part) {
    auto texture = create(PixelBuffer(), contentScale, std::move(key));
    texture->width_ = std::max(width, 0);
    texture->height_ = std::max(height, 0);
    texture->source_ = std::move(whole);
    texture->regionSource_ = std::move(part);
    // No pixels yet: marked released so the first pixels() call reads the whole image from the
    // source. Negative sizes become 0.
    texture->released_ = true;
    return texture;
}

std::shared_ptr<Texture> Texture::createUniform(int width, int height, std::uint32_t premultipliedPixel,
                                                float contentScale, std::string key) {
    const auto filled = [premultipliedPixel](int w, int h) {
        PixelBuffer pixels(w, h);
        std::fill(pixels.pixels.begin(), pixels.pixels.end(), premultipliedPixel);
        return pixels;
    };
    auto texture = createUnread(
        width, height, contentScale, std::move(key), [filled, width, height] { return filled(width, height); },
        [filled](int, int, int w, int h) { return filled(w, h); });
    // With a single pixel value known, regionOpacity answers from its top byte without reading any
    // pixels.
    texture->uniformPixel_ = premultipliedPixel;
    return texture;
}

const PixelBuffer& Texture::pixels() const {
    if (!released_) return pixels_;
    // Cleared before reading, so a failing source is tried once and the fresh buffer below is kept
    // from then on.
    released_ = false;
    auto again = source_ ? source_() : std::nullopt;
    // A result of the wrong size is refused, so after this call pixels_ matches width_ and height_
    // on both branches.
    if (again && again->width == width_ && again->height == height_) {
        pixels_ = std::move(*again);
    } else {
        plat::logError("textures: image \"{}\" cannot be read again; drawn transparent", key_);
        pixels_ = PixelBuffer(width_, height_);
    }
    return pixels_;
}

std::optional<PixelBuffer> Texture::readRegion(int x, int y, int w, int h) const {
    if (!released_ || !regionSource_) return std::nullopt;
    // Bounds are checked as x > width_ - w rather than x + w > width_, so large values can't
    // overflow: with width 100 and w 30, x may go up to 70.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > width_ - w || y > height_ - h) return std::nullopt;
    auto part = regionSource_(x, y, w, h);
    if (!part || part->width != w || part->height != h) return std::nullopt;
    return part;
}

void Texture::replacePixels(PixelBuffer pixels) {
    pixels_ = std::move(pixels);
    width_ = pixels_.width;
    height_ = pixels_.height;
    // The new pixels are the only content: sources and the uniform value go, so nothing is read
    // back over them.
    source_ = nullptr;
    regionSource_ = nullptr;
    uniformPixel_.reset();
    released_ = false;
    knownOpacity_.clear();
    ++generation_;
}

std::optional<bool> Texture::regionOpacity(int x, int y, int w, int h) const {
    // An empty or out-of-bounds region counts as not opaque rather than unknown.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > width_ - w || y > height_ - h) return false;
    if (uniformPixel_) return (*uniformPixel_ >> 24) == 0xFFu;
    const std::optional<std::uint64_t> key = regionKey(x, y, w, h);
    if (key) {
        if (const auto known = knownOpacity_.find(*key); known != knownOpacity_.end()) return known->second;
    }
    // Released pixels, or a buffer whose size disagrees with the texture, give unknown rather than
    // forcing a read.
    if (released_ || pixels_.width != width_ || pixels_.height != height_) return std::nullopt;
    bool opaque = true;
    // Alpha is the top byte; the scan stops after the first row holding a pixel that isn't fully
    // opaque.
    for (int row = y; row < y + h && opaque; ++row) {
        const std::uint32_t* words = pixels_.pixels.data() + static_cast<std::size_t>(row) * pixels_.width;
        opaque = std::all_of(words + x, words + x + w, [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
    }
    noteRegionOpacity(x, y, w, h, opaque);
    return opaque;
}

void Texture::noteRegionOpacity(int x, int y, int w, int h, bool opaque) const {
    const std::optional<std::uint64_t> key = regionKey(x, y, w, h);
    if (!key) return;
    // When full, the whole cache is dropped rather than evicting single entries.
    if (knownOpacity_.size() >= kMostKnownRegions) knownOpacity_.clear();
    knownOpacity_[*key] = opaque;
}

bool Texture::releasePixels() const {
    // Without a source the pixels couldn't be read back, so they are kept; the result is whether
    // the texture is now released.
    if (!source_ || released_) return released_;
    pixels_ = PixelBuffer();
    released_ = true;
    return true;
}

}  // namespace fw
