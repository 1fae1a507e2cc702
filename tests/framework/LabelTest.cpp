/*
 * Tests a text label that rasterises its text through whichever render backend is installed. The
 * fixture installs a renderer that wraps the Cairo backend, counts each text rasterisation and
 * keeps a copy of the last text request. The counter and the request live behind shared pointers,
 * so the fixture can still read them after the renderer itself is handed over to the framework.
 * The tests check when a label rasterises again, how content scale, several lines, alignment and
 * edge spaces affect the image, and what request a bitmap-font label sends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AssetFixture.h"
#include "RenderSupport.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/LabelBMFont.h"
#include "render/CairoRenderBackend.h"

namespace {

// The Cairo renderer, counting text rasterisations and keeping the last request.
class CountingRenderer : public fw::RenderBackend {
public:
    // Every method except renderText forwards unchanged to the wrapped Cairo backend, so labels
    // draw exactly as they would without the counting wrapper.
    std::unique_ptr<fw::Canvas> canvasFor(fw::PixelBuffer& target, float scale) override {
        return inner.canvasFor(target, scale);
    }
    std::unique_ptr<fw::VectorContext> vectorContext(fw::Size points, float scale) override {
        return inner.vectorContext(points, scale);
    }
    std::optional<fw::PixelBuffer> decodeImage(std::span<const std::uint8_t> bytes,
                                               int maxSide = fw::kMaxDecodedImageSide) override {
        return inner.decodeImage(bytes, maxSide);
    }
    std::vector<std::uint8_t> encodePng(const fw::PixelBuffer& image) override { return inner.encodePng(image); }
    std::vector<std::uint8_t> encodeJpeg(const fw::PixelBuffer& image, int quality) override {
        return inner.encodeJpeg(image, quality);
    }
    fw::PixelBuffer renderText(const fw::TextRequest& request) override {
        // The count and copy are taken before delegating, so a request that reaches the backend is
        // always recorded.
        ++*count;
        *last = request;
        return inner.renderText(request);
    }

    render::CairoRenderBackend inner;
    // These are shared rather than plain members because the renderer is moved into the framework
    // as a unique_ptr, and the fixture keeps its own pointers to read them afterwards.
    std::shared_ptr<int> count = std::make_shared<int>(0);
    std::shared_ptr<fw::TextRequest> last = std::make_shared<fw::TextRequest>();
};

class LabelTest : public fwtest::AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        // The pointers must be copied out before the move on the next lines, because after
        // std::move the local unique_ptr is empty.
        auto renderer = std::make_unique<CountingRenderer>();
        renders_ = renderer->count;
        lastRequest_ = renderer->last;
        fw::installRenderBackend(std::move(renderer));
    }

    std::shared_ptr<int> renders_;
    std::shared_ptr<fw::TextRequest> lastRequest_;
};

TEST_F(LabelTest, RasterisesOnlyWhenTextFontSizeOrBoxChange) {
    // Creating the label rasterises it straight away, so the count is already 1 before any
    // drawing.
    auto label = fw::Label::create("Level 12", "GothamBook", 18);
    EXPECT_EQ(*renders_, 1);
    EXPECT_GT(label->contentSize().width, 0.0f);
    EXPECT_GT(label->contentSize().height, 0.0f);

    // Nothing that changes the text image renders again.
    label->setString("Level 12");
    label->setColor({255, 0, 0});
    label->setOpacity(0.5f);
    label->setPosition(10, 20);
    label->setScale(2.0f);
    label->setVerticalAlignment(fw::VerticalTextAlignment::Center);
    // Three drawn frames reuse the cached text image, so the count stays at 1.
    for (int frame = 0; frame < 3; ++frame) fwtest::renderTree(*label, 100, 40);
    EXPECT_EQ(*renders_, 1);

    struct Change {
        const char* what;
        std::function<void(fw::Label&)> apply;
    };
    // Each change must cause exactly one new rasterisation, and applying the same value a second
    // time none. Over the five changes the expected count climbs from 1 to 6.
    const Change changes[] = {
        {"text", [](fw::Label& l) { l.setString("Level 13"); }},
        {"font", [](fw::Label& l) { l.setFontName("GothamMedium"); }},
        {"size", [](fw::Label& l) { l.setFontSize(24); }},
        {"box", [](fw::Label& l) { l.setDimensions({200, 60}); }},
        {"alignment", [](fw::Label& l) { l.setHorizontalAlignment(fw::TextAlignment::Left); }},
    };
    int expected = 1;
    for (const auto& change : changes) {
        change.apply(*label);
        EXPECT_EQ(*renders_, ++expected) << change.what;
        change.apply(*label);  // the same value again
        EXPECT_EQ(*renders_, expected) << change.what << " again";
    }
    // The last request holds all five changes together, because each change is kept by the label
    // when the next is applied.
    EXPECT_EQ(lastRequest_->text, "Level 13");
    EXPECT_EQ(lastRequest_->fontName, "GothamMedium");
    EXPECT_FLOAT_EQ(lastRequest_->fontSize, 24.0f);
    EXPECT_FLOAT_EQ(lastRequest_->boxWidth, 200.0f);
    // Once a box is set, the content size is the box itself rather than the measured text.
    EXPECT_EQ(label->contentSize(), fw::Size(200, 60));
}

TEST_F(LabelTest, RendersAtTheContentScaleAndAgainWhenItChanges) {
    auto label = fw::Label::create("Hi", "GothamBook", 20);
    const fw::Size points = label->contentSize();
    // The scale is changed after the label was first rasterised at the old scale. The next draw
    // must rasterise it again at scale 2, which makes the count 2.
    fw::Director::shared().setContentScaleFactor(2.0f);
    fwtest::renderTree(*label, 60, 40, 2.0f);
    EXPECT_EQ(*renders_, 2);
    EXPECT_FLOAT_EQ(lastRequest_->scale, 2.0f);
    EXPECT_FLOAT_EQ(label->texture()->contentScale(), 2.0f);
    // The content size stays in points, within 2 points of the size measured before the scale
    // change.
    EXPECT_NEAR(label->contentSize().width, points.width, 2.0f);
    EXPECT_NEAR(label->contentSize().height, points.height, 2.0f);
}

TEST_F(LabelTest, SeveralLinesAreTallerAndAlignmentPlacesTheTextInTheBox) {
    const float oneLine = fw::Label::create("Stars", "GothamBook", 16)->contentSize().height;
    const float threeLines = fw::Label::create("Stars\nand\nmedals", "GothamBook", 16)->contentSize().height;
    // The threshold of 2.5 rather than 3 leaves room for line spacing that differs from a single
    // line's height.
    EXPECT_GT(threeLines, oneLine * 2.5f);

    // The columns of a 200-point box where the text has ink.
    auto inkColumns = [](fw::TextAlignment alignment) {
        auto label = fw::Label::create("Go", "GothamBook", 20, {200, 40}, alignment);
        // With the anchor at the corner, the 200x40 box fills the rendered image from its origin,
        // so image columns match box columns.
        label->setAnchorPoint({0, 0});
        const auto image = fwtest::renderTree(*label, 200, 40);
        // A value of -1 means no ink was found; the ASSERT below stops the test on a blank render.
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x) {
            for (int y = 0; y < image.height; ++y) {
                // Only alpha above 128 counts as ink, so faint antialiased edges do not widen the
                // span.
                if (fwtest::alphaOf(image.at(x, y)) > 128) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
        }
        return std::pair{first, last};
    };
    const auto left = inkColumns(fw::TextAlignment::Left);
    const auto centre = inkColumns(fw::TextAlignment::Center);
    const auto right = inkColumns(fw::TextAlignment::Right);
    ASSERT_GE(left.first, 0);
    // Left-aligned text starts within 10 pixels of the left edge, right-aligned text ends beyond
    // column 190, and centred text has its midpoint within 6 of column 100.
    EXPECT_LT(left.first, 10);
    EXPECT_GT(right.second, 190);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 100.0, 6.0);
}

TEST_F(LabelTest, SpacesAtTheEndsOfTheTextArePartOfIt) {
    auto width = [](const std::string& text, fw::Size box) {
        // The texture's width is measured rather than the label's, because with a box the label's
        // content size would just be the box.
        return fw::Label::create(text, "GothamBook", 20, box, fw::TextAlignment::Center)->texture()->contentSize().width;
    };
    // The same relation must hold both without a box and with a 200-point box.
    for (const fw::Size box : {fw::Size{0, 0}, fw::Size{200, 40}}) {
        SCOPED_TRACE(box.width);
        const float bare = width("Play", box);
        const float leading = width(" Play", box);
        const float both = width(" Play ", box);
        // For example, if a space is 5 wide, then leading is bare plus 5 and both is bare plus 10.
        EXPECT_GT(leading, bare);
        EXPECT_NEAR(both - bare, 2 * (leading - bare), 1.0f);  // centred on the whole text, spaces and all
    }
}

TEST_F(LabelTest, BitmapFontLabelStandsInWithTheFileName) {
    // The font name sent to the backend is the file name without its folder and extension, as the
    // expectation below shows. Creating the label causes exactly one rasterisation.
    auto label = fw::LabelBMFont::create("1200", "fonts/scoreFont.fnt", 30);
    EXPECT_EQ(lastRequest_->fontName, "scoreFont");
    EXPECT_FLOAT_EQ(lastRequest_->fontSize, 30.0f);
    EXPECT_GT(label->contentSize().width, 0.0f);
    EXPECT_EQ(*renders_, 1);
}

}  // namespace
