#pragma once
// An image the renderer can draw: shared pixels plus the content scale that turns pixels into
// points (a retina texture of 20×20 pixels with scale 2 is 10×10 points).
#include <cstdint>
#include <memory>
#include <string>

#include "fw/Geometry.h"
#include "fw/PixelBuffer.h"

namespace fw {

class Texture {
public:
    explicit Texture(PixelBuffer pixels, float contentScale = 1.0f, std::string key = {});
    // A copy is a texture of its own, with its own id.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    static std::shared_ptr<Texture> create(PixelBuffer pixels, float contentScale = 1.0f, std::string key = {}) {
        return std::make_shared<Texture>(std::move(pixels), contentScale, std::move(key));
    }

    const PixelBuffer& pixels() const { return pixels_; }
    int pixelsWide() const { return pixels_.width; }
    int pixelsHigh() const { return pixels_.height; }
    float contentScale() const { return contentScale_; }
    void setContentScale(float scale) { contentScale_ = scale > 0.0f ? scale : 1.0f; }
    Size contentSize() const { return {pixels_.width / contentScale_, pixels_.height / contentScale_}; }
    const std::string& key() const { return key_; }

    // Render textures replace their pixels; the generation lets renderers drop cached copies.
    void replacePixels(PixelBuffer pixels) { pixels_ = std::move(pixels); ++generation_; }
    std::uint64_t generation() const { return generation_; }
    // Unique in the process and never reused, so renderers can key their copies by it (an address
    // may be reused by a later texture).
    std::uint64_t id() const { return id_; }

private:
    PixelBuffer pixels_;
    float contentScale_ = 1.0f;
    std::string key_;
    std::uint64_t generation_ = 0;
    std::uint64_t id_;
};

}  // namespace fw
