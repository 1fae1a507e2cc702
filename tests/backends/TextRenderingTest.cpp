// Text rasterised through SDL2_ttf with the DejaVu faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "PixelTestSupport.h"
#include "platform/Log.h"
#include "render/CairoRenderBackend.h"
#include "render/FontFaces.h"

using namespace testing_support;

namespace {

// Fixture with one backend that every text() call in a test goes through, so state the backend
// keeps between calls (such as what it has already logged) carries over within a test.
class TextRenderingTest : public ::testing::Test {
protected:
    // Builds a TextRequest from the arguments and returns the backend's image. The defaults are
    // 16-point GothamBook, centred, scale 1 and box 0; box 0 is what every unwrapped case in these
    // tests passes.
    fw::PixelBuffer text(const std::string& s, float size = 16, float scale = 1, float box = 0,
                         const std::string& font = "GothamBook",
                         fw::TextAlignment alignment = fw::TextAlignment::Center) {
        fw::TextRequest request;
        request.text = s;
        request.fontName = font;
        request.fontSize = size;
        request.scale = scale;
        request.boxWidth = box;
        request.alignment = alignment;
        return backend.renderText(request);
    }

    // Ink means an alpha (top byte) above zero: 0x01000000 counts, while 0x00FFFFFF does not.
    static int inkedPixels(const fw::PixelBuffer& image) {
        int count = 0;
        for (auto p : image.pixels) count += (p >> 24) > 0 ? 1 : 0;
        return count;
    }

    render::CairoRenderBackend backend;
};

// Premultiplied white means each colour channel equals alpha, so a pixel at alpha 0x80 must be
// 0x80808080; any tint or straight alpha fails the inner asserts.
TEST_F(TextRenderingTest, TextIsWhitePremultipliedWithInk) {
    const fw::PixelBuffer image = text("Hello");
    ASSERT_FALSE(image.empty());
    EXPECT_GT(inkedPixels(image), 20);
    for (auto p : image.pixels) {
        const Argb px = unpack(p);
        ASSERT_EQ(px.r, px.a);
        ASSERT_EQ(px.g, px.a);
        ASSERT_EQ(px.b, px.a);
    }
}

// The bounds are loose on purpose. The long string must be more than three times as wide, two
// lines must be more than 1.5 times as tall (integer 3/2), and scale 2 must double the height to
// within 2 pixels.
TEST_F(TextRenderingTest, SizeFollowsTextLinesAndScale) {
    const fw::PixelBuffer shortText = text("Hi"), longText = text("Hi there, puzzler");
    EXPECT_GT(longText.width, shortText.width * 3);
    const fw::PixelBuffer twoLines = text("Hi\nthere");
    EXPECT_GT(twoLines.height, shortText.height * 3 / 2);
    const fw::PixelBuffer retina = text("Hi", 16, 2);
    EXPECT_NEAR(retina.height, shortText.height * 2, 2);
}

TEST_F(TextRenderingTest, BoxWidthWrapsLongText) {
    const std::string sentence = "Match the dots of one colour to clear the board";
    const fw::PixelBuffer oneLine = text(sentence), wrapped = text(sentence, 16, 1, 120);
    // Wrapping at 120 keeps the image within 120 pixels; the sentence needs at least three lines
    // to pass the height check.
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.height, oneLine.height * 2);
}

// First and last inked columns of the rows [top, bottom).
std::pair<int, int> inkSpan(const fw::PixelBuffer& image, int top, int bottom) {
    // With no ink in the rows the result stays (width, -1), so first is greater than last.
    int first = image.width, last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Alpha above 64 skips the faint antialiased fringe, so the span marks solid ink only.
            if ((image.at(x, y) >> 24) > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST_F(TextRenderingTest, LinesAlignWithinTheWidestLine) {
    struct Case {
        fw::TextAlignment alignment;
        bool shortLineAtLeft, shortLineAtRight;
    };
    const Case cases[] = {
        {fw::TextAlignment::Left, true, false},
        {fw::TextAlignment::Center, false, false},
        {fw::TextAlignment::Right, false, true},
    };
    for (const auto& c : cases) {
        const fw::PixelBuffer image = text("A much longer first line\nshort", 16, 1, 0, "GothamBook", c.alignment);
        ASSERT_FALSE(image.empty());
        // Splitting at half the height assumes both lines take equal heights.
        const int half = image.height / 2;
        const auto [longFirst, longLast] = inkSpan(image, 0, half);
        const auto [shortFirst, shortLast] = inkSpan(image, half, image.height);
        // The long line sets the image width, so its ink should reach within about 2 pixels of
        // each edge whatever the alignment.
        EXPECT_LE(longFirst, 2);
        EXPECT_GE(longLast, image.width - 3);
        EXPECT_EQ(shortFirst <= 2, c.shortLineAtLeft) << shortFirst;
        EXPECT_EQ(shortLast >= image.width - 3, c.shortLineAtRight) << shortLast << " of " << image.width;
        if (c.alignment == fw::TextAlignment::Center) {
            // Centred ink has first + last near width: for a width of 200, a span from 80 to 120
            // sums to 200. The tolerance is 6.
            EXPECT_NEAR(shortFirst + shortLast, image.width, 6);
        }
    }
    // Spaces typed at the end of a line are part of it: right-aligned, they keep the word off the edge.
    const fw::PixelBuffer spaced =
        text("A much longer first line\nshort   ", 16, 1, 0, "GothamBook", fw::TextAlignment::Right);
    const int spacedLast = inkSpan(spaced, spaced.height / 2, spaced.height).second;
    EXPECT_LT(spacedLast, spaced.width - 8) << spacedLast << " of " << spaced.width;
}

// A 20-letter word in a 60-pixel box has no space to break at, so it must split inside the word
// into more than two lines.
TEST_F(TextRenderingTest, WordsLongerThanTheBoxBreakBetweenLetters) {
    const fw::PixelBuffer image = text("Supercalifragilistic", 16, 1, 60);
    EXPECT_LE(image.width, 60);
    EXPECT_GT(image.height, text("S").height * 2);
}

TEST_F(TextRenderingTest, GameFontsMapToDejaVuFacesWithRegularFallback) {
    struct Case {
        const char* font;
        const char* face;
        bool known;
    };
    const Case cases[] = {
        {"GothamBook", "DejaVuSans", true},
        {"GothamMedium", "DejaVuSans-Bold", true},
        {"Gotham-XLight", "DejaVuSans-ExtraLight", true},
        {"Josefin Sans Bold", "DejaVuSansCondensed-Bold", true},
        {"DejaVuSansMono", "DejaVuSansMono", true},
        {"NoSuchFont", "DejaVuSans", false},
    };
    for (const auto& c : cases) {
        // known starts as the opposite of the expected value, so the check below proves faceFor
        // set it.
        bool known = !c.known;
        EXPECT_EQ(render::FontFaces::faceFor(c.font, &known), c.face) << c.font;
        EXPECT_EQ(known, c.known) << c.font;
        EXPECT_GT(inkedPixels(text("Level 12", 16, 1, 0, c.font)), 20) << c.font;
    }
    // Two requests at different sizes with the same unknown font must name it in the log only
    // once.
    plat::LogCapture log;
    text("Hi", 16, 1, 0, "AnotherUnknownFont");
    text("Hi", 20, 1, 0, "AnotherUnknownFont");
    int mentions = 0;
    for (const auto& line : log.lines()) mentions += line.text.find("AnotherUnknownFont") != std::string::npos ? 1 : 0;
    EXPECT_EQ(mentions, 1) << "an unknown font is reported once";
    // Different fonts must give different pixels, so the mapping really reaches the rasteriser.
    EXPECT_NE(text("Level 12", 16, 1, 0, "GothamMedium").pixels, text("Level 12", 16, 1, 0, "GothamBook").pixels);
}

TEST_F(TextRenderingTest, NothingToDrawGivesAnEmptyImage) {
    // Empty text, a size of zero and a negative size all give an empty buffer.
    EXPECT_TRUE(text("").empty());
    EXPECT_TRUE(text("Hi", 0).empty());
    EXPECT_TRUE(text("Hi", -3).empty());
}

}  // namespace
