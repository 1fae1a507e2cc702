// An image whose decoded pixels are kept where a part can be read alone (a sprite sheet of the
// windowed game) starts unread. On the software renderer a cell of it is drawn from that cell
// alone: every pixel the same as the sheet read whole draws, however the cell is placed, faded,
// tinted, scaled or turned, and the sheet is never read whole for it. Drawn whole, or when a part
// cannot be read, it is read whole once and drawn as before.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "PixelTestSupport.h"
#include "fw/Texture.h"
#include "render/CairoRenderBackend.h"

using namespace testing_support;

namespace {

constexpr int kSheetWide = 96;
constexpr int kSheetHigh = 80;
constexpr int kTarget = 64;
const fw::Rect kCell(24, 28, 20, 24);

// Premultiplied: opaque ramps, translucent stripes and clear corners, so a pixel taken from a
// neighbouring cell, blended wrongly or left out shows.
fw::PixelBuffer sheet() {
    fw::PixelBuffer image(kSheetWide, kSheetHigh);
    for (int y = 0; y < kSheetHigh; ++y) {
        for (int x = 0; x < kSheetWide; ++x) {
            const std::uint32_t alpha = (x + 2 * y) % 7 == 0 ? 0u : ((x / 3 + y) % 5 == 0 ? 0x80u : 0xFFu);
            const auto channel = [alpha](std::uint32_t c) { return c * alpha / 255u; };
            image.at(x, y) = (alpha << 24) | (channel((static_cast<std::uint32_t>(x) * 5u) & 0xFFu) << 16) |
                             (channel((static_cast<std::uint32_t>(y) * 3u) & 0xFFu) << 8) |
                             channel(static_cast<std::uint32_t>(x ^ y) & 0xFFu);
        }
    }
    return image;
}

struct Reads {
    int whole = 0;
    int parts = 0;
};

// The sheet unread, its reads counted; `partsRead` false: no part can be read on its own.
std::shared_ptr<fw::Texture> unreadSheet(const std::shared_ptr<Reads>& reads, bool partsRead = true) {
    return fw::Texture::createUnread(
        kSheetWide, kSheetHigh, 1.0f, "sheet",
        [reads]() -> std::optional<fw::PixelBuffer> {
            ++reads->whole;
            return sheet();
        },
        [reads, partsRead](int x, int y, int w, int h) -> std::optional<fw::PixelBuffer> {
            ++reads->parts;
            if (!partsRead) return std::nullopt;
            const fw::PixelBuffer whole = sheet();
            fw::PixelBuffer part(w, h);
            for (int row = 0; row < h; ++row) {
                for (int col = 0; col < w; ++col) part.at(col, row) = whole.at(x + col, y + row);
            }
            return part;
        });
}

struct Placement {
    const char* name;
    fw::AffineTransform transform;
    fw::Rect source;
    fw::Color4F tint;
    bool flipX = false;
};

// Three frames over an opaque backdrop, each on a fresh canvas of the same renderer (a scaled copy
// is made once asked for twice); the last frame's pixels.
fw::PixelBuffer drawn(const fw::Texture& texture, const Placement& placement) {
    render::CairoRenderBackend backend;
    fw::PixelBuffer target(kTarget, kTarget);
    for (int frame = 0; frame < 3; ++frame) {
        auto canvas = backend.canvasFor(target, 1.0f);
        canvas->clear({0.2f, 0.4f, 0.3f, 1.0f});
        canvas->setTransform(placement.transform);
        canvas->drawTexture(texture, placement.source, fw::Rect(0, 0, placement.source.size.width, placement.source.size.height),
                            placement.tint, placement.flipX, false, fw::BlendMode::Normal);
    }
    return target;
}

const fw::Color4F kCream{254.0f / 255.0f, 242.0f / 255.0f, 220.0f / 255.0f, 1.0f};

const std::vector<Placement> kPlacements = {
    {"on whole pixels", fw::AffineTransform::translation(8, 10), kCell, kWhite},
    {"fading in", fw::AffineTransform::translation(8, 10), kCell, {1, 1, 1, 0.18f}},
    {"tinted", fw::AffineTransform::translation(8, 10), kCell, kCream},
    {"tinted and fading", fw::AffineTransform::translation(8, 10), kCell, {kCream.r, kCream.g, kCream.b, 0.5f}},
    {"at half size", fw::AffineTransform::translation(8, 10).after(fw::AffineTransform::scaling(0.5f, 0.5f)), kCell, kWhite},
    {"at half size and faded", fw::AffineTransform::translation(8, 10).after(fw::AffineTransform::scaling(0.5f, 0.5f)),
     kCell, {1, 1, 1, 0.18f}},
    {"enlarged", fw::AffineTransform::translation(2, 3).after(fw::AffineTransform::scaling(2.5f, 2.0f)), kCell, kWhite},
    {"by part of a pixel", fw::AffineTransform::translation(8.4f, 10.6f), kCell, kWhite},
    {"turned", fw::AffineTransform::translation(30, 12).after(fw::AffineTransform::rotation(0.4f)), kCell, kWhite},
    {"mirrored", fw::AffineTransform::translation(8, 10), kCell, kWhite, true},
    {"cut by the target's edge", fw::AffineTransform::translation(52, 50), kCell, kWhite},
};

TEST(UnreadImagePixelTest, ACellOfAnUnreadSheetDrawsThePixelsOfTheSheetReadWholeAndLeavesItUnread) {
    for (const Placement& placement : kPlacements) {
        SCOPED_TRACE(placement.name);
        const auto read = fw::Texture::create(sheet(), 1.0f, "sheet");
        const auto reads = std::make_shared<Reads>();
        const auto unread = unreadSheet(reads);
        const fw::PixelBuffer expected = drawn(*read, placement);
        const fw::PixelBuffer actual = drawn(*unread, placement);
        EXPECT_EQ(pixelsApart(actual, expected, 0), 0);
        EXPECT_EQ(reads->whole, 0) << "the sheet is never read whole for a cell";
        EXPECT_GT(reads->parts, 0);
        EXPECT_FALSE(unread->holdsPixels());
    }
}

// A cell turned anew every frame (a falling flake) samples its pixels in each: they are read once
// and kept while it is drawn, not read again frame after frame.
TEST(UnreadImagePixelTest, ACellTurnedAnewEveryFrameIsReadOnce) {
    constexpr int kFrames = 5;
    const auto turnedIn = [](const fw::Texture& texture, fw::PixelBuffer& target, render::CairoRenderBackend& backend,
                             int frame) {
        auto canvas = backend.canvasFor(target, 1.0f);
        canvas->clear({0.2f, 0.4f, 0.3f, 1.0f});
        canvas->setTransform(fw::AffineTransform::translation(30.0f + 0.3f * static_cast<float>(frame), 12.0f)
                                 .after(fw::AffineTransform::rotation(0.4f + 0.37f * static_cast<float>(frame))));
        canvas->drawTexture(texture, kCell, fw::Rect(0, 0, kCell.size.width, kCell.size.height), {1, 1, 1, 0.8f}, false,
                            false, fw::BlendMode::Normal);
    };
    const auto reads = std::make_shared<Reads>();
    const auto unread = unreadSheet(reads);
    const auto read = fw::Texture::create(sheet(), 1.0f, "sheet");
    render::CairoRenderBackend unreadBackend, readBackend;
    fw::PixelBuffer fromUnread(kTarget, kTarget), fromRead(kTarget, kTarget);
    for (int frame = 0; frame < kFrames; ++frame) {
        SCOPED_TRACE(frame);
        turnedIn(*unread, fromUnread, unreadBackend, frame);
        turnedIn(*read, fromRead, readBackend, frame);
        EXPECT_EQ(pixelsApart(fromUnread, fromRead, 0), 0);
    }
    EXPECT_EQ(reads->parts, 1) << "the cell is read once for all its frames";
    EXPECT_EQ(reads->whole, 0);
}

// Drawn whole, or where a part cannot be read alone, the image is read whole once, and drawn as
// the image read from the start draws.
TEST(UnreadImagePixelTest, AnUnreadImageIsReadWholeOnceWhenAPartCannotServe) {
    struct Case {
        const char* name;
        fw::Rect source;
        bool partsRead;
        int partsAsked;
    };
    const std::vector<Case> cases = {
        {"drawn whole", fw::Rect(0, 0, kSheetWide, kSheetHigh), true, 0},
        {"a cell, its part unreadable", kCell, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Placement placement{c.name, fw::AffineTransform::translation(-10, -6), c.source, {1, 1, 1, 0.5f}};
        const auto reads = std::make_shared<Reads>();
        const auto unread = unreadSheet(reads, c.partsRead);
        const fw::PixelBuffer expected = drawn(*fw::Texture::create(sheet(), 1.0f, "sheet"), placement);
        EXPECT_EQ(pixelsApart(drawn(*unread, placement), expected, 0), 0);
        EXPECT_EQ(reads->whole, 1);
        EXPECT_EQ(reads->parts, c.partsAsked) << "nothing read twice";
        EXPECT_EQ(unread->pixels().pixels, sheet().pixels) << "and it gives its pixels when asked";
    }
}

}  // namespace
