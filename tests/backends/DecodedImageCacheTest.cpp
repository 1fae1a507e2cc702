// Decoded copies of large images: found for the same file only, the same pixels as decoding,
// small images never kept, a damaged copy never used, and the folder kept under its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/ScratchFolder.h"
#include "render/CairoRenderBackend.h"
#include "render/DecodedImageCache.h"

namespace {

// A large image (over the size worth a copy) whose pixels depend on `seed`, some translucent.
fw::PixelBuffer patterned(int side, std::uint32_t seed) {
    fw::PixelBuffer image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::uint32_t alpha = (x + y) % 4 == 0 ? 0x80u : 0xFFu;
            const std::uint32_t value = (static_cast<std::uint32_t>(x * 7 + y * 13) + seed) & 0x7Fu;
            image.at(x, y) = (alpha << 24) | (value << 16) | ((value ^ 0x3Fu) << 8) | (seed & 0x7Fu);
        }
    }
    return image;
}

std::vector<std::filesystem::path> copiesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

class DecodedImageCacheTest : public ::testing::Test {
protected:
    std::vector<std::uint8_t> png(int side, std::uint32_t seed) { return backend.encodePng(patterned(side, seed)); }

    plat::ScratchFolder folder{"decoded"};
    render::CairoRenderBackend backend;
};

TEST_F(DecodedImageCacheTest, TheFirstDecodeKeepsItsPixelsAndTheNextReadsThem) {
    const auto file = png(600, 1);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    backend.keepDecodedImagesIn(folder.path());
    const auto first = backend.decodeImage(file);
    ASSERT_EQ(copiesIn(folder.path()).size(), 1u) << "the first decode keeps a copy";
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixels, decoded->pixels);
    // What the copy holds is what the next decode gives (told apart here by writing other pixels
    // of the same size into it).
    const fw::PixelBuffer marked = patterned(600, 9);
    std::ofstream(copiesIn(folder.path()).front(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(marked.pixels.data()),
               static_cast<std::streamsize>(marked.pixels.size() * sizeof(std::uint32_t)));
    const auto again = backend.decodeImage(file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, decoded->width);
    EXPECT_EQ(again->pixels, marked.pixels);
    // Another picture of the same size is its own copy.
    const auto other = png(600, 2);
    const auto otherDecoded = backend.decodeImage(other);
    ASSERT_TRUE(otherDecoded);
    EXPECT_NE(otherDecoded->pixels, decoded->pixels);
    EXPECT_EQ(copiesIn(folder.path()).size(), 2u);
}

TEST_F(DecodedImageCacheTest, SmallImagesAreNotKept) {
    const render::DecodedImageCache cache(folder.path());
    const auto file = png(100, 1);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    cache.keep(file, *decoded);
    EXPECT_TRUE(copiesIn(folder.path()).empty());
    EXPECT_FALSE(cache.find(file));
}

TEST_F(DecodedImageCacheTest, ACopyOfTheWrongSizeIsNotUsed) {
    const render::DecodedImageCache cache(folder.path());
    const auto file = png(600, 3);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    cache.keep(file, *decoded);
    const auto copies = copiesIn(folder.path());
    ASSERT_EQ(copies.size(), 1u);
    std::filesystem::resize_file(copies.front(), std::filesystem::file_size(copies.front()) - 4);
    EXPECT_FALSE(cache.find(file));
}

// A damaged header may claim any size: nothing of that size is made before the decoder refuses it.
TEST_F(DecodedImageCacheTest, AHeaderClaimingAHugeImageIsRefusedWithoutAnyCopy) {
    backend.keepDecodedImagesIn(folder.path());
    auto file = png(600, 4);
    for (const std::size_t at : {16u, 20u}) {  // width and height: 100,000 each (40 GB of pixels)
        file[at] = 0x00, file[at + 1] = 0x01, file[at + 2] = 0x86, file[at + 3] = 0xA0;
    }
    EXPECT_FALSE(backend.decodeImage(file));
    EXPECT_FALSE(backend.decodeImage(file, 4096));
    EXPECT_TRUE(copiesIn(folder.path()).empty());
}

TEST_F(DecodedImageCacheTest, TheOldestCopiesGoWhenTheFolderOutgrowsItsLimit) {
    constexpr std::uintmax_t kCopyBytes = 600u * 600u * 4u;
    const render::DecodedImageCache cache(folder.path(), kCopyBytes * 5 / 2);
    std::vector<std::vector<std::uint8_t>> files;
    const auto start = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (int seed = 1; seed <= 3; ++seed) {
        files.push_back(png(600, static_cast<std::uint32_t>(seed)));
        const auto decoded = backend.decodeImage(files.back());
        ASSERT_TRUE(decoded);
        const auto before = copiesIn(folder.path());
        cache.keep(files.back(), *decoded);
        // Write times an hour apart, whatever the file system's resolution.
        for (const auto& copy : copiesIn(folder.path())) {
            if (std::find(before.begin(), before.end(), copy) == before.end()) {
                std::filesystem::last_write_time(copy, start + std::chrono::hours(seed));
            }
        }
    }
    EXPECT_EQ(copiesIn(folder.path()).size(), 2u);
    EXPECT_FALSE(cache.find(files[0])) << "the oldest went";
    EXPECT_TRUE(cache.find(files[1]));
    EXPECT_TRUE(cache.find(files[2]));
}

// A kept copy can be read a part at a time (a cell of a sprite sheet): each part the decoded
// pixels there, a part outside the image none, and a copy gone since gives none (the image is
// then decoded again by whoever asks for it whole).
TEST_F(DecodedImageCacheTest, AKeptCopyGivesItsSizeAndAnyPartOfItsPixels) {
    const render::DecodedImageCache cache(folder.path());
    const auto file = png(600, 5);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(cache.kept(file)) << "nothing kept yet";
    cache.keep(file, *decoded);
    const auto kept = cache.kept(file);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 600);
    EXPECT_EQ(kept->height, 600);
    struct Part {
        int x, y, w, h;
    };
    for (const Part& part : {Part{0, 0, 600, 600}, Part{4, 4, 140, 192}, Part{599, 0, 1, 600}, Part{0, 599, 600, 1}}) {
        SCOPED_TRACE(testing::Message() << part.x << "," << part.y << " " << part.w << "x" << part.h);
        const auto pixels = kept->region(part.x, part.y, part.w, part.h);
        ASSERT_TRUE(pixels);
        ASSERT_EQ(pixels->width, part.w);
        ASSERT_EQ(pixels->height, part.h);
        for (int y = 0; y < part.h; ++y) {
            for (int x = 0; x < part.w; ++x) ASSERT_EQ(pixels->at(x, y), decoded->at(part.x + x, part.y + y));
        }
    }
    for (const Part& outside : {Part{-1, 0, 10, 10}, Part{590, 0, 11, 10}, Part{0, 595, 10, 6}, Part{0, 0, 0, 5}}) {
        EXPECT_FALSE(kept->region(outside.x, outside.y, outside.w, outside.h));
    }
    EXPECT_FALSE(cache.kept(file, 599)) << "larger than the decoder takes";
    std::filesystem::remove(copiesIn(folder.path()).front());
    EXPECT_FALSE(kept->region(0, 0, 10, 10));
    EXPECT_FALSE(cache.kept(file));
}

}  // namespace
