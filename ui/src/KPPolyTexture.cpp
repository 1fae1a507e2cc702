#include "ui/KPPolyTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

#include "fw/RenderBackend.h"
#include "fw/TextureCache.h"
#include "model/KPDeviceHelper.h"
#include "platform/Log.h"

namespace zel {
namespace {

constexpr fw::Color4F kShapeWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr fw::Color4F kOutlineBlack{0.0f, 0.0f, 0.0f, 1.0f};

std::string formatKey(const char* format, auto... values) {
    char buffer[256];
    const int length = std::snprintf(buffer, sizeof buffer, format, values...);
    return std::string(buffer, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1)));
}

// The cached texture under `key`, made by `make` at the screen's scale first when missing.
// Every answer reports its size in points at the screen's scale.
std::shared_ptr<fw::Texture> cachedTexture(const std::string& key,
                                           const std::function<std::shared_ptr<fw::Texture>(float)>& make) {
    fw::TextureCache& cache = fw::TextureCache::shared();
    const float scale = KPDeviceHelper::screenScale();
    std::shared_ptr<fw::Texture> texture = cache.textureForKey(key);
    if (!texture) {
        texture = make(scale);
        cache.addTexture(key, texture);
    }
    texture->setContentScale(scale);
    return texture;
}

fw::PixelBuffer drawnShape(fw::Size points, float scale, const std::function<void(fw::VectorContext&)>& draw) {
    const std::unique_ptr<fw::VectorContext> context = fw::renderBackend().vectorContext(points, scale);
    draw(*context);
    return context->image();
}

// A shape can be drawn again, so it is held as any image read from a file is: a renderer that
// keeps a copy of it (or of it tinted, which is how a shape's colour is drawn) lets the texture
// drop its own pixels, and the shape is drawn anew if they are asked for again.
std::shared_ptr<fw::Texture> cachedShape(const std::string& key, fw::Size points,
                                         std::function<void(fw::VectorContext&)> draw) {
    return cachedTexture(key, [&](float scale) {
        auto texture = fw::Texture::create(drawnShape(points, scale, draw), scale, key);
        texture->setPixelSource([points, scale, draw]() -> std::optional<fw::PixelBuffer> {
            if (!fw::hasRenderBackend()) return std::nullopt;
            return drawnShape(points, scale, draw);
        });
        return texture;
    });
}

// The pixel size of `points` at `scale` when both sides are whole numbers of pixels.
std::optional<std::pair<int, int>> wholePixels(fw::Size points, float scale) {
    constexpr float kLargestSide = 16384.0f;  // as a vector context's
    const float wide = points.width * scale, high = points.height * scale;
    if (!(wide > 0.0f && high > 0.0f && wide <= kLargestSide && high <= kLargestSide)) return std::nullopt;
    if (wide != std::floor(wide) || high != std::floor(high)) return std::nullopt;
    return std::make_pair(static_cast<int>(wide), static_cast<int>(high));
}

// Draws the outline built by `addOutline` filled white and, with a positive weight, stroked.
void fillAndStroke(fw::VectorContext& context, const std::function<void()>& addOutline, float strokeWeight,
                   fw::Color4F strokeColor) {
    context.newPath();
    addOutline();
    context.fill(kShapeWhite);
    if (strokeWeight > 0.0f) context.stroke(strokeColor, strokeWeight);
}

// Negative sizes or strokes come only from a caller's mistake: say so, and draw nothing there.
void reportNegativeGeometry(const char* shape, fw::Size size, float strokeWeight) {
    if (size.width < 0.0f || size.height < 0.0f || strokeWeight < 0.0f) {
        plat::logError("{} asked with a negative size or stroke ({} x {}, stroke {}); drawn as empty", shape,
                       size.width, size.height, strokeWeight);
    }
}

fw::Size paddedSize(fw::Size size, float strokeWeight) {
    return {size.width + 2.0f * strokeWeight, size.height + 2.0f * strokeWeight};
}

}  // namespace

std::string KPPolyTexture::circleKey(fw::Size size, float strokeWeight, fw::Color4F strokeColor) {
    std::string key = formatKey("Circle_StrokeWeight:%f_W:%f_H:%f", static_cast<double>(strokeWeight),
                                static_cast<double>(size.width), static_cast<double>(size.height));
    if (strokeWeight > 0.0f) {
        key += formatKey("_StrokeColor:%f,%f,%f,%f", static_cast<double>(strokeColor.r),
                         static_cast<double>(strokeColor.g), static_cast<double>(strokeColor.b),
                         static_cast<double>(strokeColor.a));
    }
    return key;
}

std::string KPPolyTexture::roundedRectKey(fw::Size size, float radius, float strokeWeight, unsigned cornerMask) {
    return formatKey("RoundedRect_StrokeWeight:%f_W:%f_H:%f_EdgeRadius:%f_RoundingCorners:%lu",
                     static_cast<double>(strokeWeight), static_cast<double>(size.width),
                     static_cast<double>(size.height), static_cast<double>(radius),
                     static_cast<unsigned long>(cornerMask));
}

std::shared_ptr<fw::Texture> KPPolyTexture::makeCircleOfSize(fw::Size size, float strokeWeight,
                                                             fw::Color4F strokeColor) {
    reportNegativeGeometry("Circle texture", size, strokeWeight);
    return cachedShape(circleKey(size, strokeWeight, strokeColor), paddedSize(size, strokeWeight),
                       [size, strokeWeight, strokeColor](fw::VectorContext& context) {
                           const fw::Rect box(strokeWeight, strokeWeight, size.width, size.height);
                           fillAndStroke(context, [&] { context.addEllipse(box); }, strokeWeight, strokeColor);
                       });
}

std::shared_ptr<fw::Texture> KPPolyTexture::makeCircleOfSize(fw::Size size, float strokeWeight) {
    return makeCircleOfSize(size, strokeWeight, kOutlineBlack);
}

std::shared_ptr<fw::Texture> KPPolyTexture::makeRoundedRectOfSize(fw::Size size, float radius, float strokeWeight,
                                                                  unsigned cornerMask) {
    reportNegativeGeometry("Rounded rectangle texture", size, strokeWeight);
    const std::string key = roundedRectKey(size, radius, strokeWeight, cornerMask);
    // A square-cornered fill without an outline over whole pixels is every pixel white: made so
    // without a vector context (a full-window layer's shape was drawn and copied through Cairo),
    // and unread, so a renderer may fill its place without ever making its pixels.
    const bool squareCorners = radius <= 0.0f || (cornerMask & kAllCorners) == 0;
    if (strokeWeight == 0.0f && squareCorners) {
        if (const auto pixels = wholePixels(size, KPDeviceHelper::screenScale())) {
            return cachedTexture(key, [&](float scale) {
                return fw::Texture::createUniform(pixels->first, pixels->second, 0xFFFFFFFFu, scale, key);
            });
        }
    }
    return cachedShape(key, paddedSize(size, strokeWeight),
                       [size, radius, strokeWeight, cornerMask](fw::VectorContext& context) {
                           const fw::Rect box(strokeWeight, strokeWeight, size.width, size.height);
                           // Past half the shorter side the corners would overlap: that is a round end.
                           const float drawnRadius =
                               std::clamp(radius, 0.0f, std::min(size.width, size.height) / 2.0f);
                           fillAndStroke(
                               context, [&] { context.addRoundedRect(box, drawnRadius, cornerMask); }, strokeWeight,
                               kOutlineBlack);
                       });
}

std::shared_ptr<fw::Texture> KPPolyTexture::makeRectOfSize(fw::Size size, float strokeWeight) {
    return makeRoundedRectOfSize(size, 0.0f, strokeWeight, 0);
}

std::shared_ptr<fw::Texture> KPPolyTexture::makeButtonBackgroundOfSize(fw::Size size) {
    return makeRoundedRectOfSize(size, size.width / 2.0f, 0.0f, kAllCorners);
}

std::shared_ptr<fw::Texture> KPPolyTexture::makePolygonWithVerts(const std::vector<float>& verts,
                                                                 const std::string& uniqueId, fw::Size size) {
    if (verts.size() % 2 != 0) {
        plat::logError("Polygon \"{}\" has an odd number of coordinates ({}); the last one is ignored", uniqueId,
                       verts.size());
    }
    return cachedShape(uniqueId, size, [verts, size](fw::VectorContext& context) {
        context.newPath();
        // Vertices come centred with y up; the image has its origin top left with y down.
        for (std::size_t i = 0; i + 1 < verts.size(); i += 2) {
            const fw::Vec2 point(size.width / 2.0f + verts[i], size.height - (size.height / 2.0f + verts[i + 1]));
            if (i == 0) {
                context.moveTo(point);
            } else {
                context.lineTo(point);
            }
        }
        context.closePath();
        context.fill(kShapeWhite);
    });
}

}  // namespace zel
