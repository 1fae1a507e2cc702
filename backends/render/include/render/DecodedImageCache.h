#pragma once
// Decoded copies of large images kept in a folder, so a later start reads a sprite sheet's pixels
// instead of decoding it again (decoding the home scene's two character sheets was a sixth of the
// processor time before the first frame). A copy is found by the SHA-256 of the encoded file's
// bytes and the decoder's version, so a changed picture or decoder never meets an old copy; the
// folder is kept under a size limit, the oldest copies going first. A copy that cannot be read or
// written costs only the decoding it would have saved.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "fw/PixelBuffer.h"

namespace render {

class DecodedImageCache {
public:
    // Images smaller than this (decoded) decode about as fast as their copy is read.
    static constexpr std::size_t kMinDecodedBytes = 1u << 20;
    static constexpr std::uintmax_t kDefaultLimitBytes = 96u << 20;

    explicit DecodedImageCache(std::string folder, std::uintmax_t limitBytes = kDefaultLimitBytes);

    // The decoded pixels of the PNG file `encoded` when a copy is kept; nullopt when none is, or
    // the image is too small to be kept.
    std::optional<fw::PixelBuffer> find(std::span<const std::uint8_t> encoded) const;
    // Keeps `decoded`, the pixels of the PNG file `encoded`, unless it is too small.
    void keep(std::span<const std::uint8_t> encoded, const fw::PixelBuffer& decoded) const;

    const std::string& folder() const { return folder_; }

private:
    // The copy's file for `encoded`; nullopt for an image not kept (small, or not a PNG header).
    std::optional<std::string> copyPath(std::span<const std::uint8_t> encoded) const;
    void trimToLimit() const;

    std::string folder_;
    std::uintmax_t limitBytes_;
};

}  // namespace render
