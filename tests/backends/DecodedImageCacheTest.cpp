// Decoded copies of large images: found for the same file only, the same pixels as decoding,
// small images never kept, a damaged copy never used (said once, decoded again and kept anew),
// and the folder kept under its limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "DecodedCopyFile.h"
#include "platform/Log.h"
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

std::vector<char> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lines of `log` that contain `text`.
std::size_t linesWith(const plat::LogCapture& log, const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : log.lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

class DecodedImageCacheTest : public ::testing::Test {
protected:
    std::vector<std::uint8_t> png(int side, std::uint32_t seed) { return backend.encodePng(patterned(side, seed)); }

    // A decoder for the cache that counts its calls.
    render::DecodedImageCache::Decoder counting(const std::vector<std::uint8_t>& file, int& calls) {
        return [this, &file, &calls] {
            ++calls;
            return backend.decodeImage(file);
        };
    }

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
    // The next start reads the copy instead of decoding.
    const render::DecodedImageCache cache(folder.path());
    int decodes = 0;
    const auto again = cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes));
    ASSERT_TRUE(again);
    EXPECT_EQ(decodes, 0);
    EXPECT_EQ(again->width, decoded->width);
    EXPECT_EQ(again->pixels, decoded->pixels);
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

// A copy that is not its picture's, whatever changed in it, is never shown: one log line naming
// it, the picture decoded again, and the copy kept anew.
TEST_F(DecodedImageCacheTest, ACopyThatIsNotItsPicturesIsSaidOnceDecodedAgainAndKeptAnew) {
    const render::DecodedImageCache cache(folder.path());
    const auto file = png(600, 3);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    const auto other = png(600, 4);
    const auto otherDecoded = backend.decodeImage(other);
    ASSERT_TRUE(otherDecoded);
    const std::size_t header = render::DecodedCopyFile(600, 600, {}).headerBytes();
    const std::size_t pixelBytes = 600u * 600u * 4u;
    const auto flip = [](std::size_t at) {
        return [at](std::vector<char>& bytes, const std::vector<char>&) { bytes[at] = static_cast<char>(bytes[at] ^ 0x10); };
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<char>& copy, const std::vector<char>& otherCopy)> damage;
    };
    const Case cases[] = {
        {"cut short by a pixel", [](std::vector<char>& bytes, const std::vector<char>&) { bytes.resize(bytes.size() - 4); }},
        {"cut to the header", [header](std::vector<char>& bytes, const std::vector<char>&) { bytes.resize(header); }},
        {"a pixel longer", [](std::vector<char>& bytes, const std::vector<char>&) { bytes.resize(bytes.size() + 4); }},
        {"the first pixel's byte flipped", flip(header)},
        {"a byte in the middle flipped", flip(header + pixelBytes / 2 + 1)},
        {"the last byte flipped", flip(header + pixelBytes - 1)},
        {"a tile's checksum flipped", flip(100)},
        {"the picture's digest flipped", flip(40)},
        {"the header's own checksum flipped", flip(header - 1)},
        {"the pixels of another picture",
         [header](std::vector<char>& bytes, const std::vector<char>& otherCopy) {
             std::copy(otherCopy.begin() + static_cast<std::ptrdiff_t>(header), otherCopy.end(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(header));
         }},
        {"another picture's whole copy", [](std::vector<char>& bytes, const std::vector<char>& otherCopy) { bytes = otherCopy; }},
        {"two tiles swapped",
         [header](std::vector<char>& bytes, const std::vector<char>&) {
             for (std::size_t row = 0; row < 64; ++row) {
                 const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(header + row * 600 * 4);
                 std::swap_ranges(first, first + 64 * 4, first + 64 * 4);
             }
         }},
    };
    cache.keep(other, *otherDecoded);
    const auto otherPath = copiesIn(folder.path()).at(0);
    const std::vector<char> otherCopy = bytesOf(otherPath);
    std::filesystem::remove(otherPath);
    cache.keep(file, *decoded);
    const auto copy = copiesIn(folder.path()).at(0);
    const std::vector<char> original = bytesOf(copy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> bytes = original;
        c.damage(bytes, otherCopy);
        writeBytes(copy, bytes);

        plat::LogCapture log;
        int decodes = 0;
        const auto pixels = cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes));
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->pixels, decoded->pixels);
        EXPECT_EQ(decodes, 1) << "decoded again";
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(linesWith(log, copy.string()), 1u) << "the line names the copy";
        EXPECT_TRUE(bytesOf(copy) == original) << "kept anew";
        const auto kept = cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->pixels, decoded->pixels);
        EXPECT_EQ(decodes, 1) << "read the next time";
        EXPECT_EQ(log.lines().size(), 1u);
    }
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

// A part is read with the tiles around it and checked: a damaged tile gives no part and one log
// line, and its image is then decoded again whole and kept anew; a copy whose header is not its
// picture's, or of another length, is not offered at all.
TEST_F(DecodedImageCacheTest, APartOfADamagedCopyIsNotReadAndItsImageIsDecodedAgain) {
    const render::DecodedImageCache cache(folder.path());
    const auto file = png(600, 6);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    const std::size_t header = render::DecodedCopyFile(600, 600, {}).headerBytes();
    struct Case {
        const char* name;
        std::size_t flippedAt;  // 0: the copy is cut short by a pixel instead
        bool offered;
    };
    const Case cases[] = {
        {"a pixel's byte flipped", header + (300u * 600u + 300u) * 4u, true},
        {"the header's byte flipped", 30, false},
        {"cut short", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path());
        cache.keep(file, *decoded);
        const auto copy = copiesIn(folder.path()).at(0);
        const std::vector<char> original = bytesOf(copy);
        std::vector<char> bytes = original;
        if (c.flippedAt == 0) {
            bytes.resize(bytes.size() - 4);
        } else {
            bytes[c.flippedAt] = static_cast<char>(bytes[c.flippedAt] ^ 0x01);
        }
        writeBytes(copy, bytes);

        plat::LogCapture log;
        const auto kept = cache.kept(file);
        EXPECT_EQ(kept.has_value(), c.offered);
        if (kept) {
            const auto untouched = kept->region(0, 0, 200, 64);
            ASSERT_TRUE(untouched) << "tiles away from the damage are read";
            EXPECT_EQ(untouched->at(199, 63), decoded->at(199, 63));
            EXPECT_TRUE(log.lines().empty());
            EXPECT_FALSE(kept->region(290, 295, 20, 10));
        }
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(linesWith(log, copy.string()), 1u);
        int decodes = 0;
        const auto pixels = cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes));
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->pixels, decoded->pixels);
        EXPECT_EQ(decodes, 1);
        EXPECT_EQ(log.lines().size(), 1u) << "said once";
        EXPECT_TRUE(bytesOf(copy) == original) << "kept anew";
        if (kept) {
            const auto again = kept->region(290, 295, 20, 10);
            ASSERT_TRUE(again) << "the copy kept anew serves its parts";
            EXPECT_EQ(again->at(10, 5), decoded->at(300, 300));
        }
    }

    SCOPED_TRACE("cut short after it was offered");
    const auto copy = copiesIn(folder.path()).at(0);
    const auto kept = cache.kept(file);
    ASSERT_TRUE(kept);
    std::filesystem::resize_file(copy, std::filesystem::file_size(copy) / 2);
    plat::LogCapture log;
    EXPECT_FALSE(kept->region(0, 0, 10, 10));
    EXPECT_EQ(log.lines().size(), 1u);
    int decodes = 0;
    ASSERT_TRUE(cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes)));
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
}

}  // namespace
