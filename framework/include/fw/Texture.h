#pragma once
// An image the renderer can draw: shared pixels plus the content scale that turns pixels into
// points (a retina texture of 20×20 pixels with scale 2 is 10×10 points).
//
// Each image is held in memory once. A texture decoded from a file knows how to read it again
// (its pixel source); a renderer that uploaded its pixels keeps them and lets the texture drop its
// own copy (releasePixels). Asked for its pixels later (a renderer that lost its textures, another
// renderer, a test), the texture reads them again from the source and holds them until a renderer
// releases them again. A renderer that holds the image only tinted (a white shape drawn in its
// colour) may take its pixels too. Textures made in memory that cannot be made again (text,
// render textures) have no source and always keep their pixels; a shape's maker gives it one
// that draws it again. An image whose decoded pixels are kept where a part can be read on
// its own starts unread (createUnread): its pixels are read when first asked for, and a renderer
// that draws only parts of it (a cell of a sprite sheet) reads those parts alone (readRegion).
// An image of one colour (a full-window layer) starts unread too (createUniform): a renderer can
// fill its place with the colour and never make its pixels.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "fw/Geometry.h"
#include "fw/PixelBuffer.h"

namespace fw {

class Texture : public std::enable_shared_from_this<Texture> {
public:
    // The image read again, as it was first read (nullopt when it cannot be).
    using PixelSource = std::function<std::optional<PixelBuffer>()>;

    // Part of the image read again: the w x h pixels from x, y (nullopt when it cannot be).
    using RegionSource = std::function<std::optional<PixelBuffer>(int x, int y, int w, int h)>;

    explicit Texture(PixelBuffer pixels, float contentScale = 1.0f, std::string key = {});
    // A copy is a texture of its own, with its own id.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    static std::shared_ptr<Texture> create(PixelBuffer pixels, float contentScale = 1.0f, std::string key = {}) {
        return std::make_shared<Texture>(std::move(pixels), contentScale, std::move(key));
    }
    // A width x height pixel image not read yet: `whole` reads it, `part` a region of it.
    static std::shared_ptr<Texture> createUnread(int width, int height, float contentScale, std::string key,
                                                 PixelSource whole, RegionSource part);
    // A width x height image whose every pixel is `premultipliedPixel` (0xAARRGGBB), unread until
    // its pixels are asked for.
    static std::shared_ptr<Texture> createUniform(int width, int height, std::uint32_t premultipliedPixel,
                                                  float contentScale = 1.0f, std::string key = {});

    // Read again from the pixel source when they were released (a transparent image of the same
    // size, logged, when the source fails). The reference holds until a renderer next draws the
    // texture (it may take the pixels over): copy what must outlive that.
    const PixelBuffer& pixels() const;
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    float contentScale() const { return contentScale_; }
    void setContentScale(float scale) { contentScale_ = scale > 0.0f ? scale : 1.0f; }
    Size contentSize() const { return {width_ / contentScale_, height_ / contentScale_}; }
    const std::string& key() const { return key_; }

    // Render textures replace their pixels; the generation lets renderers drop cached copies.
    // Replaced pixels have no source.
    void replacePixels(PixelBuffer pixels);
    std::uint64_t generation() const { return generation_; }
    // Unique in the process and never reused, so renderers can key their copies by it (an address
    // may be reused by a later texture).
    std::uint64_t id() const { return id_; }

    // Where the pixels can be read again (the image file); set by whoever decoded them.
    void setPixelSource(PixelSource source) { source_ = std::move(source); }
    bool hasPixelSource() const { return static_cast<bool>(source_); }
    // Drops the texture's own pixels when it has a source (the caller holds a copy of them);
    // whether they went.
    bool releasePixels() const;
    // False once released (or while unread), until the pixels are asked for again.
    bool holdsPixels() const { return !released_; }
    // Whether a region can be read on its own while the pixels are not held.
    bool readsRegions() const { return static_cast<bool>(regionSource_); }
    // The region x, y, w, h read on its own, leaving the pixels unread; nullopt when they are held
    // (take them from pixels()), when it cannot be read, or when it is not inside the image.
    std::optional<PixelBuffer> readRegion(int x, int y, int w, int h) const;
    // The one premultiplied pixel of an image made by createUniform, until its pixels are replaced.
    std::optional<std::uint32_t> uniformPixel() const { return uniformPixel_; }

    // Whether every pixel of the region x, y, w, h has full alpha, as far as it is known without
    // reading the image again: from its one colour, from its pixels while it holds them, or from
    // what a renderer found when it drew the region (noteRegionOpacity). nullopt while unknown
    // (never read for the asking: reading a released sheet again would decode it and hold it).
    std::optional<bool> regionOpacity(int x, int y, int w, int h) const;
    // What a renderer that looked at the region's pixels found; forgotten when the pixels change.
    void noteRegionOpacity(int x, int y, int w, int h, bool opaque) const;

private:
    mutable PixelBuffer pixels_;
    int width_ = 0;
    int height_ = 0;
    float contentScale_ = 1.0f;
    std::string key_;
    std::uint64_t generation_ = 0;
    std::uint64_t id_;
    PixelSource source_;
    RegionSource regionSource_;
    std::optional<std::uint32_t> uniformPixel_;
    mutable bool released_ = false;
    // Regions' opacity found so far for this generation, keyed by x, y, w, h (16 bits each).
    mutable std::unordered_map<std::uint64_t, bool> knownOpacity_;
};

}  // namespace fw
