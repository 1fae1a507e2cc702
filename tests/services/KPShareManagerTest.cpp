// Sharing: what each share hands the sheet and in which order, the services left out, the popover
// anchor on an iPad, the off-screen picture of a node, and the medal card's counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "model/KivoPuzzlePlayer.h"
#include "services/KPMedalCountForSharingNode.h"
#include "services/KPShareManager.h"

namespace zel {
namespace {

using Item = KPShareManager::Item;

// Replaces the platform share sheet with a recorder, so each share's items and anchor point are
// captured instead of shown. The device class given at construction decides whether a popover rect
// is expected.
class KPShareManagerTest : public zeltest::SocialFixture {
protected:
    explicit KPShareManagerTest(plat::DeviceClass device = plat::DeviceClass::Phone) : SocialFixture(device) {}

    void SetUp() override {
        SocialFixture::SetUp();
        // The completion is dropped, so no share here ever reports a chosen service.
        KPShareManager::setShareSheet([this](const KPShareManager::ShareItems& items, fw::Vec2 point,
                                             const KPShareManager::Completion&) {
            offered.push_back(items);
            anchors.push_back(point);
        });
    }
    void TearDown() override {
        // Cleared because the static hook holds a lambda that captures this fixture and would
        // otherwise outlive it.
        KPShareManager::setShareSheet(nullptr);
        SocialFixture::TearDown();
    }

    // One entry per share in call order; anchors runs parallel to offered, index for index.
    std::vector<KPShareManager::ShareItems> offered;
    std::vector<fw::Vec2> anchors;
};

// The same fixture on a Pad device class, where shares are expected to carry a popover source
// rect.
class KPShareManagerIPadTest : public KPShareManagerTest {
protected:
    KPShareManagerIPadTest() : KPShareManagerTest(plat::DeviceClass::Pad) {}
};

TEST_F(KPShareManagerTest, EachShareListsItsItemsInTheSheetsOrderWithoutTheLeftOutServices) {
    auto& share = KPShareManager::sharedManager();
    share.shareAchievementWithImage(fw::PixelBuffer(4, 4), "Compete With Me", {5, 6}, nullptr);
    share.shareCurrentScreenWithText("Checkout my high score! #Zelvane", {7, 8}, nullptr);
    ASSERT_EQ(offered.size(), 2u);

    const auto& card = offered[0];
    // The achievement text is the title, a colon, the hashtag and a newline. The screen share's
    // text below is passed through as given.
    EXPECT_EQ(card.text, "Compete With Me: #Zelvane\n");
    EXPECT_EQ(card.image.width, 4);
    EXPECT_EQ(card.link, KPShareManager::kShortLink);
    // The order differs by kind: the card puts text first, while the screenshot share puts the
    // image first and has no link.
    EXPECT_EQ(card.order, (std::vector<Item>{Item::Text, Item::Image, Item::Link}));
    EXPECT_EQ(anchors[0], fw::Vec2(5, 6));

    const auto& screen = offered[1];
    EXPECT_EQ(screen.text, "Checkout my high score! #Zelvane") << "no hashtag line";
    EXPECT_TRUE(screen.screenshot);
    EXPECT_TRUE(screen.link.empty());
    EXPECT_EQ(screen.order, (std::vector<Item>{Item::Image, Item::Text}));
    // The manager also keeps the last anchor, readable after the sheet was offered.
    EXPECT_EQ(share.popoverPoint(), fw::Vec2(7, 8));

    // Both kinds of share exclude the same three activity types, in this order.
    const std::vector<std::string> leftOut{"UIActivityTypeAssignToContact", "UIActivityTypeCopyToPasteboard",
                                           "UIActivityTypePrint"};
    for (const auto& items : offered) {
        EXPECT_EQ(items.excludedActivityTypes, leftOut);
        EXPECT_FALSE(items.popoverSourceRect) << "no popover on a phone";
    }
}

TEST_F(KPShareManagerTest, ThePopoverAnchorTurnsTheLowerLeftOriginIntoTheViewsUpperLeft) {
    struct Case {
        fw::Vec2 point;
        fw::Size view;
        fw::Rect expected;
    };
    // The y coordinate flips from a lower-left origin to an upper-left one, becoming view height
    // minus y: 1024 - 200 = 824, 1024 - 0 = 1024, and 480 - 480 = 0 at the top edge. In every case
    // x is unchanged and the rect is 1 by 1.
    for (const Case& c : {Case{{100, 200}, {768, 1024}, {100, 824, 1, 1}}, Case{{0, 0}, {768, 1024}, {0, 1024, 1, 1}},
                          Case{{320, 480}, {320, 480}, {320, 0, 1, 1}}}) {
        const fw::Rect rect = KPShareManager::popoverSourceRect(c.point, c.view);
        EXPECT_EQ(rect.origin, c.expected.origin);
        EXPECT_EQ(rect.size, c.expected.size);
    }
}

TEST_F(KPShareManagerIPadTest, AnIPadShareAnchorsItsPopoverOnePointSquareAtTheButton) {
    KPShareManager::sharedManager().shareCurrentScreenWithText("Score", {100, 200}, nullptr);
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_TRUE(offered[0].popoverSourceRect);
    // The expected y comes from the director's window size, so the check holds whatever size the
    // test window has.
    const float height = fw::Director::shared().winSize().height;
    EXPECT_EQ(offered[0].popoverSourceRect->origin, fw::Vec2(100, height - 200));
    EXPECT_EQ(offered[0].popoverSourceRect->size, fw::Size(1, 1));
}

TEST_F(KPShareManagerTest, ANodesPictureIsCutToWholePointsAndKeepsItsAnchor) {
    auto node = fw::Node::create();
    node->setContentSize({100.7f, 50.2f});
    node->setAnchorPoint({0.5f, 0.5f});
    // A content size of 100.7 by 50.2 is truncated to 100 by 50 points and then scaled to pixels.
    // The node's anchor must be the same after the capture as before.
    const fw::PixelBuffer picture = KPShareManager::getUIImageOfNode(*node);
    const float scale = fw::Director::shared().contentScaleFactor();
    EXPECT_EQ(picture.width, static_cast<int>(100 * scale));
    EXPECT_EQ(picture.height, static_cast<int>(50 * scale));
    EXPECT_EQ(node->anchorPoint(), fw::Vec2(0.5f, 0.5f));
}

TEST_F(KPShareManagerTest, TheMedalCardShowsZeroInAllFourCountsOfAPlayerWithoutMedals) {
    auto player = std::make_shared<KivoPuzzlePlayer>();
    player->setFacebookName(std::string("Ada"));
    // The second argument becomes the "Rank N" label.
    auto card = KPMedalCountForSharingNode::initWithPlayer(player, 3);
    EXPECT_EQ(card->contentSize(), fw::Size(283, 283));
    // Finds a child label by name. A missing child or a child that is not a label gives <missing>,
    // so the failure names what is absent instead of crashing.
    auto text = [&](const char* name) {
        const auto* label = dynamic_cast<const fw::Label*>(card->getChildByName(name).get());
        return label ? label->string() : std::string("<missing>");
    };
    EXPECT_EQ(text("rank"), "Rank 3");
    EXPECT_EQ(text("name"), "Ada");
    for (const char* count : {"total", "gold", "silver", "bronze"}) EXPECT_EQ(text(count), "0") << count;
}

}  // namespace
}  // namespace zel
