// JPEG encoding and decoding through the renderer (photographic backdrops and thumbnails), and
// clean refusal of data it cannot read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PixelTestSupport.h"
#include "platform/Log.h"
#include "render/CairoRenderBackend.h"

using namespace testing_support;

namespace {

class JpegCodecTest : public ::testing::Test {
protected:
    // Four solid 16 x 16 blocks: lossy coding keeps flat areas close to their colour.
    static fw::PixelBuffer blocks() {
        fw::PixelBuffer image(32, 32);
        const Argb colours[4] = {{255, 200, 40, 40}, {255, 40, 200, 40}, {255, 40, 40, 200}, {128, 100, 60, 20}};
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) image.at(x, y) = pack(colours[(y / 16) * 2 + x / 16]);
        }
        return image;
    }
    static std::size_t frameHeaderAt(const std::vector<std::uint8_t>& jpeg) {
        for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i;
        }
        return 0;
    }

    render::CairoRenderBackend backend;
};

TEST_F(JpegCodecTest, RoundTripKeepsSizeAndColoursAndIsOpaque) {
    const std::vector<std::uint8_t> jpeg = backend.encodeJpeg(blocks(), 95);
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const auto decoded = backend.decodeImage(jpeg);
    ASSERT_TRUE(decoded.has_value());
    ASSERT_EQ(decoded->width, 32);
    ASSERT_EQ(decoded->height, 32);
    for (const auto& pixel : decoded->pixels) ASSERT_EQ(unpack(pixel).a, 255);
    struct Probe {
        int x, y;
        Argb expected;
    };
    // The translucent block comes back as it showed over black: its premultiplied colour.
    const Probe probes[] = {{8, 8, {255, 200, 40, 40}}, {24, 8, {255, 40, 200, 40}},
                            {8, 24, {255, 40, 40, 200}}, {24, 24, {255, 100, 60, 20}}};
    for (const auto& probe : probes) {
        const Argb got = unpack(decoded->at(probe.x, probe.y));
        EXPECT_TRUE(near(got, probe.expected, 10)) << probe.x << "," << probe.y << ": " << got << " vs " << probe.expected;
    }
}

TEST_F(JpegCodecTest, LowerQualityGivesSmallerFiles) {
    fw::PixelBuffer noisy(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) noisy.at(x, y) = pack({255, (x * 97 + y * 31) % 256, (x * 13 + y * 71) % 256, (x * y) % 256});
    }
    const auto small = backend.encodeJpeg(noisy, 10), large = backend.encodeJpeg(noisy, 95);
    ASSERT_FALSE(small.empty());
    EXPECT_LT(small.size(), large.size());
    EXPECT_FALSE(backend.encodeJpeg(noisy, 0).empty());  // clamped to the lowest quality
}

TEST_F(JpegCodecTest, UnreadableDataIsRefusedCleanly) {
    const std::vector<std::uint8_t> valid = backend.encodeJpeg(blocks(), 90);
    const std::size_t frame = frameHeaderAt(valid);
    ASSERT_GT(frame, 0u);
    std::vector<std::uint8_t> beforeFrame(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(frame));
    std::vector<std::uint8_t> hugeFrame = valid;
    hugeFrame[frame + 5] = 0x7F;  // height far beyond any texture
    hugeFrame[frame + 7] = 0x7F;  // and width
    const std::vector<std::vector<std::uint8_t>> inputs{
        {0xFF, 0xD8, 0xFF},
        {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01},  // a segment too short to be one
        beforeFrame,
        hugeFrame,
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        plat::LogCapture log;
        EXPECT_FALSE(backend.decodeImage(inputs[i]).has_value()) << "input " << i;
        ASSERT_FALSE(log.lines().empty()) << "input " << i;
        EXPECT_EQ(log.lines().front().level, plat::LogLevel::Error) << "input " << i;
    }
    // Cut in the middle of its picture data it may decode partly or not at all, but never crashes.
    const std::vector<std::uint8_t> cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(valid.size() * 3 / 4));
    plat::LogCapture quiet;
    (void)backend.decodeImage(cut);
}

TEST_F(JpegCodecTest, TheSizeLimitIsReadFromTheFrameHeaderTheDecoderUses) {
    const std::vector<std::uint8_t> valid = backend.encodeJpeg(blocks(), 90);  // 32 x 32
    EXPECT_TRUE(backend.decodeImage(valid, 32).has_value());
    {
        plat::LogCapture log;
        EXPECT_FALSE(backend.decodeImage(valid, 31).has_value());
    }
    // After the start of image: a restart marker (it has no length), two stray bytes the decoder
    // skips, and a comment holding a decoy 16 x 16 frame header. Reading the stray bytes as the
    // restart marker's length lands on the decoy; the decoder skips the comment and decodes the
    // real 32 x 32 frame behind it.
    const std::vector<std::uint8_t> decoy{0xFF, 0xC0, 0x00, 0x0B, 0x08, 0x00, 0x10, 0x00, 0x10, 0x01, 0x01, 0x11, 0x00};
    std::vector<std::uint8_t> hidden{0xFF, 0xD8, 0xFF, 0xD0, 0x00, 0x06, 0xFF, 0xFE, 0x00,
                                     static_cast<std::uint8_t>(decoy.size() + 2)};
    hidden.insert(hidden.end(), decoy.begin(), decoy.end());
    hidden.insert(hidden.end(), valid.begin() + 2, valid.end());
    plat::LogCapture quiet;
    const auto decoded = backend.decodeImage(hidden);
    ASSERT_TRUE(decoded.has_value()) << "the decoder reads past the decoy";
    EXPECT_EQ(decoded->width, 32);
    EXPECT_FALSE(backend.decodeImage(hidden, 16).has_value());
}

TEST_F(JpegCodecTest, EmptyImageEncodesToNothing) { EXPECT_TRUE(backend.encodeJpeg(fw::PixelBuffer(), 90).empty()); }

}  // namespace
