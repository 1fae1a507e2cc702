// The map's review and social prompts: the progress points at which each may show (from the saved
// archive), the flag recorded when it comes on screen, what each holds, and where its picture and
// line of text are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../services/SocialTestSupport.h"
#include "app/PopUpFacebookConnect.h"
#include "app/PopUpReviewApp.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/PixelBuffer.h"
#include "fw/Sprite.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "services/KPFacebookConnectModule.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

class PopUpPromptsTest : public zeltest::SocialFixture {
protected:
    explicit PopUpPromptsTest(plat::DeviceClass device = plat::DeviceClass::Phone) : SocialFixture(device) {}

    // The progress as saved in the archive (what the prompts read).
    static void saveProgress(int progress) {
        auto& me = *players().playerMe();
        me.setProgress(progress);
        me.archiveMe();
    }
};

TEST_F(PopUpPromptsTest, EachPromptShowsOnlyAtItsProgressPoints) {
    struct Case {
        int progress;
        bool review;
        bool social;
    };
    const Case cases[] = {{1, false, false},  {7, false, true},  {8, false, false},  {25, false, true},
                          {39, false, false}, {40, true, false}, {41, false, false}, {50, false, true},
                          {70, true, false},  {71, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        saveProgress(c.progress);
        EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}) != nullptr, c.review);
        EXPECT_EQ(PopUpFacebookConnect::create() != nullptr, c.social);
    }
}

TEST_F(PopUpPromptsTest, APromptRecordsItsPointWhenItComesOnScreenAndNotBefore) {
    saveProgress(40);
    auto review = PopUpReviewApp::initWithButtonOnPress({});
    ASSERT_NE(review, nullptr);
    review.reset();  // built, never shown
    EXPECT_FALSE(KPDefaultHelper::userWasShownReviewAppPromptAtLevel(40));
    review = PopUpReviewApp::initWithButtonOnPress({});
    ASSERT_NE(review, nullptr);
    scene->addChild(review);
    EXPECT_TRUE(KPDefaultHelper::userWasShownReviewAppPromptAtLevel(40));
    EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}), nullptr);  // the map entered again at 40

    saveProgress(25);
    auto social = PopUpFacebookConnect::create();
    ASSERT_NE(social, nullptr);
    scene->addChild(social);
    EXPECT_TRUE(KPDefaultHelper::userWasShownFacebookPromptAtLevel(25));
    EXPECT_EQ(PopUpFacebookConnect::create(), nullptr);
}

TEST_F(PopUpPromptsTest, AReviewInThisVersionEndsTheReviewPrompt) {
    saveProgress(40);
    KPDefaultHelper::setUserHasReviewedApp(true);
    EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}), nullptr);
    saveProgress(70);
    EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}), nullptr);
}

TEST_F(PopUpPromptsTest, ProgressNotYetSavedDoesNotCount) {
    saveProgress(39);
    players().playerMe()->setProgress(40);  // in memory only
    EXPECT_EQ(PopUpReviewApp::initWithButtonOnPress({}), nullptr);
}

TEST_F(PopUpPromptsTest, ConnectedAtASocialPointShowsNothingAndRecordsNothing) {
    saveProgress(25);
    connectWithReply(replyWithScores(3, {100}, 0));
    ASSERT_TRUE(social().isConnected());
    EXPECT_EQ(PopUpFacebookConnect::create(), nullptr);
    EXPECT_FALSE(KPDefaultHelper::userWasShownFacebookPromptAtLevel(25));
    social().disconnectFacebook();
    EXPECT_NE(PopUpFacebookConnect::create(), nullptr);
}

TEST_F(PopUpPromptsTest, TheReviewCardRunsItsBlockAndTheSocialCardHoldsABlueConnectButton) {
    saveProgress(70);
    int presses = 0;
    auto review = PopUpReviewApp::initWithButtonOnPress([&presses] { ++presses; });
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->contentSize(), (fw::Size{232.0f, 260.0f}));
    EXPECT_TRUE(zeltest::showsText(*review, "Having Fun?"));
    EXPECT_TRUE(zeltest::showsText(*review, "Leave us a review in the App Store."));
    EXPECT_EQ(review->actionButton()->title(), " Review ");
    review->buttonOnPress();
    EXPECT_EQ(presses, 1);
    review->setOnPressEvent({});
    review->buttonOnPress();  // no block: nothing
    EXPECT_EQ(presses, 1);

    saveProgress(50);
    auto social = PopUpFacebookConnect::create();
    ASSERT_NE(social, nullptr);
    scene->addChild(social);
    EXPECT_TRUE(zeltest::showsText(*social, "Fantastic Progress!"));
    EXPECT_TRUE(zeltest::showsText(*social, "See how your friends are doing."));
    ASSERT_NE(social->connectButton(), nullptr);
    EXPECT_EQ(social->connectButton()->displayType(), KPFacebookConnectModule::kPanelMode);
    EXPECT_EQ(social->connectButton()->contentSize(), (fw::Size{180.0f, 36.0f}));
    EXPECT_EQ(social->connectButton()->btnFacebookConnect()->title(), " Facebook Connect ");
}

// Rectangles below are in world points (y up).

std::string describe(const fw::Rect& r) {
    std::ostringstream out;
    out << "x " << r.minX() << ".." << r.maxX() << ", y " << r.minY() << ".." << r.maxY();
    return out.str();
}

// Whether `inner` lies within `outer`, edges included.
bool within(const fw::Rect& inner, const fw::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

// The rectangle between two corners given in the node's own coordinates (the nodes here are
// neither turned nor skewed).
fw::Rect worldRect(const fw::Node& node, fw::Vec2 low, fw::Vec2 high) {
    const fw::Vec2 a = node.convertToWorldSpace(low), b = node.convertToWorldSpace(high);
    return {a, {b.x - a.x, b.y - a.y}};
}

fw::Rect worldBoxOf(const fw::Node& node) {
    const fw::Size size = node.contentSize();
    return worldRect(node, {0.0f, 0.0f}, {size.width, size.height});
}

// A pop-up's band draws its box centred on its own origin.
fw::Rect drawnBandRect(const fw::Node& band) {
    const fw::Size size = band.contentSize();
    return worldRect(band, {-size.width / 2.0f, -size.height / 2.0f}, {size.width / 2.0f, size.height / 2.0f});
}

// The world box around the pixels that differ between two frames of the screen; none when the
// frames are the same.
std::optional<fw::Rect> changedBox(const fw::PixelBuffer& before, const fw::PixelBuffer& after) {
    const float pixelsPerPoint = static_cast<float>(before.width) / fw::Director::shared().winSize().width;
    int left = before.width, right = -1, top = before.height, bottom = -1;
    for (int y = 0; y < before.height; ++y) {
        for (int x = 0; x < before.width; ++x) {
            if (before.at(x, y) == after.at(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    // Pixel rows run top down; world y runs up.
    const auto points = [pixelsPerPoint](int pixels) { return static_cast<float>(pixels) / pixelsPerPoint; };
    return fw::Rect{points(left), points(before.height - bottom - 1), points(right - left + 1),
                    points(bottom - top + 1)};
}

using NodeTest = std::function<bool(const fw::Node&)>;

void collectNodes(fw::Node& node, const NodeTest& wanted, std::vector<fw::Node*>& found) {
    if (wanted(node)) found.push_back(&node);
    for (const auto& child : node.children()) collectNodes(*child, wanted, found);
}

// The one node under `root` that is `wanted`; none when there is not exactly one.
fw::Node* theOneNode(fw::Node& root, const NodeTest& wanted) {
    std::vector<fw::Node*> found;
    collectNodes(root, wanted, found);
    return found.size() == 1 ? found.front() : nullptr;
}

// The pop-up's child that holds `node`.
const fw::Node* bandHolding(const fw::Node& node, const fw::Node& popUp) {
    const fw::Node* band = &node;
    while (band->parent() != nullptr && band->parent() != &popUp) band = band->parent();
    return band->parent() == &popUp ? band : nullptr;
}

class PopUpPromptLayoutTest : public ::testing::WithParamInterface<plat::DeviceClass>, public PopUpPromptsTest {
protected:
    PopUpPromptLayoutTest() : PopUpPromptsTest(GetParam()) {}

    // Phone points; an iPad doubles them.
    static float sized(float phone) {
        const bool pad = GetParam() == plat::DeviceClass::Pad || GetParam() == plat::DeviceClass::RetinaPad;
        return pad ? 2.0f * phone : phone;
    }
};

TEST_P(PopUpPromptLayoutTest, ThePictureStandsOverTheLineInsideTheMiddleBand) {
    struct Case {
        const char* name;
        int progress;  // a point at which the prompt is due
        std::function<std::shared_ptr<PopUp>()> make;
        const char* picture;
        const char* line;
    };
    const Case cases[] = {
        {"review", 40, [] { return std::shared_ptr<PopUp>(PopUpReviewApp::initWithButtonOnPress({})); },
         PopUpReviewApp::kPicture, "Leave us a review in the App Store."},
        {"social", 25, [] { return std::shared_ptr<PopUp>(PopUpFacebookConnect::create()); },
         PopUpFacebookConnect::kPicture, "See how your friends are doing."},
    };
    const float gap = sized(20.0f);
    const fw::Color3B textColour =
        toColor3B(themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->labelDarkGrey));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saveProgress(c.progress);
        const auto popUp = c.make();
        ASSERT_NE(popUp, nullptr);
        onStage(popUp)->placeToActivePosition();
        auto* line = dynamic_cast<fw::Label*>(theOneNode(*popUp, [&c](const fw::Node& node) {
            const auto* label = dynamic_cast<const fw::Label*>(&node);
            return label != nullptr && label->string() == c.line;
        }));
        const auto frame = spriteFrameNamed(c.picture);
        fw::Node* picture = theOneNode(*popUp, [&frame](const fw::Node& node) {
            const auto* sprite = dynamic_cast<const fw::Sprite*>(&node);
            return sprite != nullptr && sprite->isFrameDisplayed(*frame);
        });
        ASSERT_NE(line, nullptr) << "one line reads \"" << c.line << '"';
        ASSERT_NE(picture, nullptr) << "one sprite shows " << c.picture;
        EXPECT_EQ(line->fontName(), "GothamMedium");
        EXPECT_EQ(line->fontSize(), sized(10.0f));
        EXPECT_EQ(line->horizontalAlignment(), fw::TextAlignment::Center);
        EXPECT_EQ(line->displayedColor(), textColour);

        // Both in the band under the title, as wide as the card.
        const fw::Node* band = bandHolding(*line, *popUp);
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(bandHolding(*picture, *popUp), band);
        EXPECT_EQ(band->contentSize(), (fw::Size{popUp->contentSize().width, sized(150.0f)}));
        const fw::Rect bandRect = drawnBandRect(*band);
        const fw::Rect lineBox = worldBoxOf(*line), pictureBox = worldBoxOf(*picture);
        EXPECT_TRUE(within(pictureBox, bandRect)) << describe(pictureBox) << " in the band " << describe(bandRect);
        EXPECT_TRUE(within(lineBox, bandRect)) << describe(lineBox) << " in the band " << describe(bandRect);
        // The line's glyphs are raised by 5 % of the font size within its box.
        EXPECT_NEAR(pictureBox.minY() - lineBox.maxY(), gap, 0.05f * line->fontSize() + 0.01f);
        EXPECT_FLOAT_EQ(lineBox.midX(), bandRect.midX());
        EXPECT_FLOAT_EQ(pictureBox.midX(), bandRect.midX());

        // What each draws on the screen: the pixels that change when it is hidden. A line stacked
        // out of its band lies under the bottom band, drawn after it, and changes none.
        const auto shown = harness->renderFrame();
        const auto drawnWithout = [this, &shown](fw::Node& node) {
            node.setVisible(false);
            const auto box = changedBox(shown, harness->renderFrame());
            node.setVisible(true);
            return box;
        };
        const auto lineInk = drawnWithout(*line);
        const auto pictureInk = drawnWithout(*picture);
        ASSERT_TRUE(lineInk.has_value()) << "the line shows nowhere on the screen";
        ASSERT_TRUE(pictureInk.has_value()) << "the picture shows nowhere on the screen";
        EXPECT_TRUE(within(*lineInk, bandRect)) << describe(*lineInk) << " in the band " << describe(bandRect);
        EXPECT_TRUE(within(*pictureInk, bandRect)) << describe(*pictureInk) << " in the band " << describe(bandRect);
        EXPECT_GT(pictureInk->minY(), lineInk->maxY()) << "the picture over the line";
        popUp->removeFromParent();
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, PopUpPromptLayoutTest,
                         ::testing::Values(plat::DeviceClass::Phone, plat::DeviceClass::RetinaPhone,
                                           plat::DeviceClass::Pad, plat::DeviceClass::RetinaPad),
                         [](const auto& device) { return std::string(plat::deviceClassName(device.param)); });

}  // namespace
}  // namespace zel
