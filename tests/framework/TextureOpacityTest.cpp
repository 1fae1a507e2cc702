// Whether a region of an image is opaque is answered from what is at hand: its one colour, its
// pixels while it holds them, or what a renderer found when it drew the region. Asking never reads
// an image that let go of its pixels again (that would decode a sheet and hold it), and what was
// found is forgotten when the pixels change.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "fw/PixelBuffer.h"
#include "fw/Texture.h"

namespace {

constexpr int kSide = 16;

// Opaque but for one translucent pixel at (12, 3) and a clear column at x = 15.
fw::PixelBuffer mostlyOpaque() {
    fw::PixelBuffer image(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) image.at(x, y) = x == 15 ? 0u : 0xFF204060u;
    }
    image.at(12, 3) = 0x80102030u;
    return image;
}

struct Region {
    const char* name;
    int x, y, w, h;
    std::optional<bool> opaque;
};

const Region kRegions[] = {
    {"opaque", 0, 0, 12, 16, true},
    {"one translucent pixel in its corner", 12, 3, 3, 3, false},
    {"a clear column", 10, 8, 6, 4, false},
    {"one opaque pixel", 11, 3, 1, 1, true},
    {"past the image's edge", 8, 8, 9, 2, false},
    {"empty", 2, 2, 0, 4, false},
};

TEST(TextureOpacityTest, HeldPixelsAnswerAndALetGoImageAnswersWhatWasFoundWithoutBeingReadAgain) {
    for (const Region& r : kRegions) {
        SCOPED_TRACE(r.name);
        int reads = 0;
        const auto image = fw::Texture::create(mostlyOpaque());
        image->setPixelSource([&reads] {
            ++reads;
            return std::optional<fw::PixelBuffer>(mostlyOpaque());
        });
        EXPECT_EQ(image->regionOpacity(r.x, r.y, r.w, r.h), r.opaque) << "from its pixels";
        ASSERT_TRUE(image->releasePixels());
        EXPECT_EQ(image->regionOpacity(r.x, r.y, r.w, r.h), r.opaque) << "remembered after it let them go";
        EXPECT_EQ(reads, 0);
        EXPECT_FALSE(image->holdsPixels());
    }
}

TEST(TextureOpacityTest, AnUnreadImageIsNotReadForTheAskingAndTakesWhatARendererFound) {
    int wholeReads = 0, partReads = 0;
    const auto image = fw::Texture::createUnread(
        kSide, kSide, 1.0f, "sheet",
        [&wholeReads] {
            ++wholeReads;
            return std::optional<fw::PixelBuffer>(mostlyOpaque());
        },
        [&partReads](int, int, int, int) {
            ++partReads;
            return std::optional<fw::PixelBuffer>();
        });
    EXPECT_EQ(image->regionOpacity(0, 0, 12, 16), std::nullopt) << "unknown until looked at";
    EXPECT_EQ(image->regionOpacity(8, 8, 9, 2), false) << "past the edge is never opaque";
    image->noteRegionOpacity(0, 0, 12, 16, true);
    image->noteRegionOpacity(10, 8, 6, 4, false);
    EXPECT_EQ(image->regionOpacity(0, 0, 12, 16), true);
    EXPECT_EQ(image->regionOpacity(10, 8, 6, 4), false);
    EXPECT_EQ(image->regionOpacity(0, 0, 12, 15), std::nullopt) << "another region is another question";
    EXPECT_EQ(wholeReads + partReads, 0);
    EXPECT_FALSE(image->holdsPixels());

    // New pixels: what was found of the old ones no longer holds.
    fw::PixelBuffer clear(kSide, kSide);
    image->replacePixels(clear);
    EXPECT_EQ(image->regionOpacity(0, 0, 12, 16), false);
}

TEST(TextureOpacityTest, AnImageOfOneColourIsOpaqueWhereItsColourIs) {
    EXPECT_EQ(fw::Texture::createUniform(8, 8, 0xFF112233u)->regionOpacity(0, 0, 8, 8), true);
    EXPECT_EQ(fw::Texture::createUniform(8, 8, 0xFE112233u)->regionOpacity(0, 0, 8, 8), false);
    EXPECT_EQ(fw::Texture::createUniform(8, 8, 0xFF112233u)->regionOpacity(4, 4, 8, 8), false);
}

}  // namespace
