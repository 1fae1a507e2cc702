// PNG encoding and decoding through the renderer, and clean refusal of damaged data.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PixelTestSupport.h"
#include "platform/Log.h"
#include "render/CairoRenderBackend.h"

using namespace testing_support;

namespace {

class PngCodecTest : public ::testing::Test {
protected:
    // Opaque colours, half-transparent premultiplied ones and fully transparent pixels.
    static fw::PixelBuffer sampleImage() {
        fw::PixelBuffer image(7, 5);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int alpha = (x + y) % 3 == 0 ? 255 : ((x + y) % 3 == 1 ? 128 : 0);
                const int r = (x * 37) % 256 * alpha / 255, g = (y * 53) % 256 * alpha / 255, b = ((x + y) * 19) % 256 * alpha / 255;
                image.at(x, y) = pack({alpha, r, g, b});
            }
        }
        return image;
    }

    render::CairoRenderBackend backend;
};

TEST_F(PngCodecTest, RoundTripKeepsSizeAndPixels) {
    const fw::PixelBuffer original = sampleImage();
    const std::vector<std::uint8_t> png = backend.encodePng(original);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const auto decoded = backend.decodeImage(png);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, original.width);
    ASSERT_EQ(decoded->height, original.height);
    for (int y = 0; y < original.height; ++y) {
        for (int x = 0; x < original.width; ++x) {
            const Argb want = unpack(original.at(x, y)), got = unpack(decoded->at(x, y));
            // Opaque pixels survive exactly; translucent ones pass through straight alpha.
            if (want.a == 255 || want.a == 0) {
                EXPECT_EQ(got, want) << x << "," << y;
            } else {
                EXPECT_TRUE(near(got, want, 1)) << got << " vs " << want;
            }
        }
    }
}

TEST_F(PngCodecTest, DamagedDataIsRefusedCleanly) {
    const std::vector<std::uint8_t> valid = backend.encodePng(sampleImage());
    std::vector<std::uint8_t> truncated(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2));
    std::vector<std::uint8_t> corruptedBody = valid;
    for (std::size_t i = 40; i < corruptedBody.size(); i += 3) corruptedBody[i] ^= 0x5A;
    std::vector<std::uint8_t> hugeHeader = valid;
    hugeHeader[16] = 0x7F;  // width far beyond any texture
    const std::vector<std::vector<std::uint8_t>> inputs{
        {},
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', ' ', 'a', 't', ' ', 'a', 'l', 'l'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0xFF, 0xFF},
        truncated,
        corruptedBody,
        hugeHeader,
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        plat::LogCapture log;
        EXPECT_FALSE(backend.decodeImage(inputs[i]).has_value()) << "input " << i;
        ASSERT_FALSE(log.lines().empty()) << "input " << i;
        EXPECT_EQ(log.lines().front().level, plat::LogLevel::Error) << "input " << i;
    }
}

TEST_F(PngCodecTest, ChunksThatClaimMoreThanTheDataHoldAreRefusedBeforeDecoding) {
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A 1x1 RGBA header (its CRC is not checked before the chunk walk).
    const std::vector<std::uint8_t> header{0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0x1F, 0x15, 0xC4, 0x89};
    auto png = [&](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> bytes = signature;
        for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
        return bytes;
    };
    const std::vector<std::uint8_t> valid = backend.encodePng(sampleImage());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const std::vector<Case> cases{
        // 45 bytes in all, one chunk declaring almost 2 GB.
        {"a huge data chunk", png({header, {0x7F, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T', 0, 0, 0, 0}}), "declares 2147483632"},
        {"a length beyond PNG's limit", png({header, {0xFF, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 0, 0, 0, 0}}), "declares"},
        {"a text chunk one byte too long", png({header, {0, 0, 0, 5, 't', 'E', 'X', 't', 'a', 'b', 'c', 'd', 0, 0, 0, 0}}),
         "declares 5"},
        {"no header first", png({{0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82}, header}), "IHDR"},
        {"cut before the end chunk", std::vector<std::uint8_t>(valid.begin(), valid.end() - 12), "IEND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        plat::LogCapture log;
        EXPECT_FALSE(backend.decodeImage(c.bytes).has_value());
        EXPECT_TRUE(log.contains(c.reason)) << (log.lines().empty() ? "" : log.lines().front().text);
    }
}

TEST_F(PngCodecTest, EmptyImageEncodesToNothing) { EXPECT_TRUE(backend.encodePng(fw::PixelBuffer()).empty()); }

}  // namespace
