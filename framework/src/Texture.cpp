#include "fw/Texture.h"

#include <algorithm>
#include <atomic>

#include "platform/Log.h"

namespace fw {
namespace {

std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Texture::Texture(PixelBuffer pixels, float contentScale, std::string key)
    : pixels_(std::move(pixels)),
      width_(pixels_.width),
      height_(pixels_.height),
      contentScale_(contentScale > 0.0f ? contentScale : 1.0f),
      key_(std::move(key)),
      id_(nextTextureId()) {}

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
        released_ = false;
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
    texture->uniformPixel_ = premultipliedPixel;
    return texture;
}

const PixelBuffer& Texture::pixels() const {
    if (!released_) return pixels_;
    released_ = false;
    auto again = source_ ? source_() : std::nullopt;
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
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > width_ - w || y > height_ - h) return std::nullopt;
    auto part = regionSource_(x, y, w, h);
    if (!part || part->width != w || part->height != h) return std::nullopt;
    return part;
}

void Texture::replacePixels(PixelBuffer pixels) {
    pixels_ = std::move(pixels);
    width_ = pixels_.width;
    height_ = pixels_.height;
    source_ = nullptr;
    regionSource_ = nullptr;
    uniformPixel_.reset();
    released_ = false;
    ++generation_;
}

bool Texture::releasePixels() const {
    if (!source_ || released_) return released_;
    pixels_ = PixelBuffer();
    released_ = true;
    return true;
}

}  // namespace fw
