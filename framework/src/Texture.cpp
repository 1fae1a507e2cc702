#include "fw/Texture.h"

#include <atomic>

namespace fw {
namespace {

std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Texture::Texture(PixelBuffer pixels, float contentScale, std::string key)
    : pixels_(std::move(pixels)),
      contentScale_(contentScale > 0.0f ? contentScale : 1.0f),
      key_(std::move(key)),
      id_(nextTextureId()) {}

Texture::Texture(const Texture& other)
    : pixels_(other.pixels_), contentScale_(other.contentScale_), key_(other.key_), id_(nextTextureId()) {}

Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        pixels_ = other.pixels_;
        contentScale_ = other.contentScale_;
        key_ = other.key_;
        ++generation_;
    }
    return *this;
}

}  // namespace fw
