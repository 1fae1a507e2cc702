// PNG encoding and decoding through the renderer, and clean refusal of damaged data.
#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PixelTestSupport.h"
#include "platform/Log.h"
#include "render/CairoRenderBackend.h"

using namespace testing_support;

namespace {

// Each test gets a backend of its own, so nothing decoded or encoded in one test carries into
// another.
class PngCodecTest : public ::testing::Test {
protected:
    // Opaque colours, half-transparent premultiplied ones and fully transparent pixels.
    static fw::PixelBuffer sampleImage() {
        fw::PixelBuffer image(7, 5);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                // Alpha cycles along the diagonals: x + y of 0, 3, 6 gives 255, of 1, 4, 7 gives
                // 128, of 2, 5, 8 gives 0.
                const int alpha = (x + y) % 3 == 0 ? 255 : ((x + y) % 3 == 1 ? 128 : 0);
                // Each channel is scaled by alpha / 255 so that none exceeds alpha; for x = 3, y =
                // 1 alpha is 128 and red is 111 * 128 / 255 = 55.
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
    // The second byte of a PNG signature is 'P'.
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
    // The signature and IHDR chunk end at byte 33, so the header reads intact and every third byte
    // from 40 on damages the later chunks.
    for (std::size_t i = 40; i < corruptedBody.size(); i += 3) corruptedBody[i] ^= 0x5A;
    std::vector<std::uint8_t> hugeHeader = valid;
    // Byte 16 is the high byte of the IHDR width, which comes after the 8-byte signature and the
    // chunk's length and type.
    hugeHeader[16] = 0x7F;  // width far beyond any texture
    // Empty data, text, a bare signature, and a signature with an IHDR cut off inside its width.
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
        // A capture per input, so the lines checked come from that decode alone, and the first of
        // them must be an error.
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
    // Concatenates the signature and the given chunks in order.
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
    // 0x7FFFFFF0 is 2147483632; the data ends after 8 + 25 + 12 = 45 bytes. 0xFFFFFFFF is above
    // PNG's chunk length limit of 2^31 - 1. The tEXt chunk needs 5 data bytes and 4 CRC bytes but
    // only 8 follow. IEND is 12 bytes and comes last, so dropping the last 12 removes exactly it.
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
        // The reason is a piece of the logged text; on a miss the first line logged is shown.
        EXPECT_TRUE(log.contains(c.reason)) << (log.lines().empty() ? "" : log.lines().front().text);
    }
}

// Cairo's own reading of PNG data, the pixels every decode is held against: premultiplied, and
// opaque where the image has no alpha.
fw::PixelBuffer decodedByCairo(const std::vector<std::uint8_t>& png) {
    // The read callback walks the vector through this cursor, and fails any request longer than
    // what remains. Because offset never passes size, size - offset cannot wrap.
    struct Cursor {
        const std::vector<std::uint8_t>* bytes;
        std::size_t offset = 0;
    } cursor{&png};
    auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* c = static_cast<Cursor*>(closure);
        if (c->bytes->size() - c->offset < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, c->bytes->data() + c->offset, length);
        c->offset += length;
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(read, &cursor);
    fw::PixelBuffer out;
    // On any Cairo failure `out` stays default-constructed, which the test checks with empty().
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // In Cairo's RGB24 format the top byte of each word is unused, so it is forced to opaque
        // below to match the decoder's ARGB words.
        const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
        out = fw::PixelBuffer(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < out.height; ++y) {
            // Copied a row at a time because Cairo's stride may include padding beyond the row's
            // pixels.
            std::memcpy(&out.at(0, y), data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface),
                        static_cast<std::size_t>(out.strideBytes()));
        }
        if (opaque) {
            for (auto& pixel : out.pixels) pixel |= 0xFF000000u;
        }
    }
    // Destroyed on both paths, since a failed read still returns a surface.
    cairo_surface_destroy(surface);
    return out;
}

// Every alpha against colour values at the edges and the middle of their range, in libpng's
// sample layout for `format`.
std::vector<std::uint8_t> writtenByLibpng(png_uint_32 format) {
    // The version field must be set before the simplified libpng write API will accept the struct.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 256;
    image.height = 7;
    image.format = format;
    const std::uint8_t values[] = {0, 1, 64, 127, 128, 254, 255};
    // Colour-mapped: each row's pixels index a map of every alpha over one colour per row.
    const bool mapped = (format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    const int channels = mapped ? 1 : static_cast<int>(PNG_IMAGE_SAMPLE_CHANNELS(format));
    const int sampleBytes = mapped ? 1 : static_cast<int>(PNG_IMAGE_SAMPLE_COMPONENT_SIZE(format));
    std::vector<std::uint8_t> colourMap;
    if (mapped) {
        image.height = 1;
        image.colormap_entries = 256;
        for (int entry = 0; entry < 256; ++entry) {
            colourMap.insert(colourMap.end(), {values[entry % 7], values[(entry + 3) % 7], values[(entry + 5) % 7],
                                               static_cast<std::uint8_t>(entry)});
        }
    }
    // For example, RGBA at 8 bits needs 256 * 7 * 4 * 1 = 7168 bytes, and the 16-bit linear RGBA
    // format needs 14336.
    std::vector<std::uint8_t> samples(image.width * image.height * static_cast<std::size_t>(channels * sampleBytes));
    std::size_t i = 0;
    for (png_uint_32 y = 0; y < image.height; ++y) {
        for (png_uint_32 x = 0; x < image.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                // The alpha channel carries x, so each row sweeps every alpha from 0 to 255. Each
                // colour channel takes a table value picked by row and channel, XORed with x's low
                // bit so neighbours differ: for y = 0, c = 1 that is 1 at even x and 0 at odd x.
                const bool alpha = mapped || ((format & PNG_FORMAT_FLAG_ALPHA) && c == channels - 1);
                const auto value = static_cast<std::uint8_t>(alpha ? x : (values[(y + static_cast<png_uint_32>(c)) % 7] ^ (x & 1)));
                // With 16-bit components both bytes get the same value v, so the sample is v * 257
                // in either byte order, which covers the full range.
                for (int b = 0; b < sampleBytes; ++b) samples[i++] = value;
            }
        }
    }
    const void* map = mapped ? colourMap.data() : nullptr;
    png_alloc_size_t size = 0;
    // The first call only measures; the second writes into a buffer of that size and reports the
    // size actually used, to which the vector is then cut. EXPECT rather than ASSERT, so libpng's
    // message is shown and the test goes on.
    EXPECT_NE(png_image_write_get_memory_size(image, size, 0, samples.data(), 0, map), 0) << image.message;
    std::vector<std::uint8_t> png(size);
    EXPECT_NE(png_image_write_to_memory(&image, png.data(), &size, 0, samples.data(), 0, map), 0) << image.message;
    png.resize(size);
    return png;
}

// The data with every chunk of the named types left out (chunk CRCs cover one chunk each).
std::vector<std::uint8_t> withoutChunks(const std::vector<std::uint8_t>& png, const std::vector<std::string>& types) {
    // The 8-byte signature is kept as it is.
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
    // Each chunk is a 4-byte big-endian length, a 4-byte type, its data and a 4-byte CRC, 12 +
    // length bytes in all; the walk stops once fewer than 12 bytes remain.
    for (std::size_t offset = 8; offset + 12 <= png.size();) {
        const std::size_t length = (std::size_t{png[offset]} << 24) | (std::size_t{png[offset + 1]} << 16) |
                                   (std::size_t{png[offset + 2]} << 8) | std::size_t{png[offset + 3]};
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(offset + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(offset + 8));
        const auto end = png.begin() + static_cast<std::ptrdiff_t>(offset + 12 + length);
        if (std::find(types.begin(), types.end(), type) == types.end()) {
            out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(offset), end);
        }
        offset += 12 + length;
    }
    return out;
}

// Plain RGB and RGBA images (what the assets are) may be read without Cairo; whichever way an
// image is read, every pixel is the one Cairo's reading gives.
TEST_F(PngCodecTest, EveryKindOfImageDecodesToCairosPixels) {
    // Without these chunks a decoder has no colour-space conversion to apply; one case keeps them
    // so that path is compared too.
    const std::vector<std::string> colourSpace{"sRGB", "gAMA", "cHRM", "iCCP"};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> png;
    };
    const std::vector<Case> cases{
        {"RGBA, 8 bits", withoutChunks(writtenByLibpng(PNG_FORMAT_RGBA), colourSpace)},
        {"RGB, 8 bits", withoutChunks(writtenByLibpng(PNG_FORMAT_RGB), colourSpace)},
        {"RGBA with colour-space chunks", writtenByLibpng(PNG_FORMAT_RGBA)},
        {"grey with alpha", withoutChunks(writtenByLibpng(PNG_FORMAT_GA), colourSpace)},
        {"grey", withoutChunks(writtenByLibpng(PNG_FORMAT_GRAY), colourSpace)},
        {"RGBA, 16 bits", writtenByLibpng(PNG_FORMAT_LINEAR_RGB_ALPHA)},
        {"palette with alpha", withoutChunks(writtenByLibpng(PNG_FORMAT_RGBA | PNG_FORMAT_FLAG_COLORMAP), colourSpace)},
        {"our own encoder's", backend.encodePng(sampleImage())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.png.size(), 8u);
        // Cairo's reading is the expected result; an empty buffer would mean Cairo refused the
        // data.
        const fw::PixelBuffer want = decodedByCairo(c.png);
        ASSERT_FALSE(want.empty());
        const auto got = backend.decodeImage(c.png);
        ASSERT_TRUE(got.has_value());
        ASSERT_EQ(got->width, want.width);
        ASSERT_EQ(got->height, want.height);
        // Pixels must be equal word for word; only the first three mismatches are reported, to
        // keep the output short.
        int differing = 0;
        for (std::size_t i = 0; i < want.pixels.size(); ++i) {
            if (got->pixels[i] == want.pixels[i]) continue;
            if (++differing <= 3) ADD_FAILURE() << "pixel " << i << ": " << unpack(got->pixels[i]) << " vs " << unpack(want.pixels[i]);
        }
        EXPECT_EQ(differing, 0);
    }
}

// A default buffer has no pixels, and encoding it gives no bytes at all rather than a PNG.
TEST_F(PngCodecTest, EmptyImageEncodesToNothing) { EXPECT_TRUE(backend.encodePng(fw::PixelBuffer()).empty()); }

}  // namespace
