// The medals panel: the list of places, the own row below the first ten, the two forms by the
// connection, and the rebuilds on the social network's notifications.
#include "app/HUDBtmMenuMedalCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "AppTestSupport.h"
#include "app/KPMedalCountItemNode.h"
#include "fw/Director.h"
#include "fw/ScrollView.h"
#include "model/KivoPuzzlePlayer.h"
#include "platform/NotificationCenter.h"
#include "services/KPMedalCountForSharingNode.h"
#include "services/KPShareManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/ColorFromHex.h"
#include "ui/KPColor.h"

namespace {

using zel::HUDBtmMenuMedalCount;
using zel::KPMedalCountItemNode;

// Builds on the map fixture with three helpers: one connects with friends whose medal counts are
// set by position, one attaches a fresh panel to the scene, and one reads the panel's rows sorted
// by height on screen, so the tests never depend on the order in which children were added.
class MedalPanelTest : public zeltest::MapFixture {
protected:
    // Connected, with one friend per entry holding that many gold medals.
    void connectWithGoldCounts(const std::vector<int>& golds) {
        // The connection comes first so the manager already holds golds.size() friends; the loop
        // below indexes them by position, so friends[i] must exist for each i.
        connectWithFriendsAt(std::vector<int>(golds.size(), 5));
        auto& friends = zel::KivoPuzzlePlayerManager::sharedManager().playerFriends();
        for (std::size_t i = 0; i < golds.size(); ++i) {
            friends[i]->medalCountGold = golds[i];
            // The total is set to the same count as gold, so each friend's total and gold agree
            // and no other medal adds to it.
            friends[i]->medalCountTotal = golds[i];
        }
    }
    std::shared_ptr<HUDBtmMenuMedalCount> makePanel() {
        // The 320 height is what the list test later uses as the panel's top.
        auto panel = HUDBtmMenuMedalCount::initHUDBtmMenuMedalCount({320.0f, 320.0f});
        // Each caller that builds more than one panel removes it with removeFromParent before
        // building the next.
        scene->addChild(panel);
        return panel;
    }
    // The rows from the top of the list down, and whether a separator is there.
    static std::vector<const KPMedalCountItemNode*> rowsTopDown(const HUDBtmMenuMedalCount& panel) {
        std::vector<const KPMedalCountItemNode*> rows;
        for (const auto& child : panel.leaderboardNode()->children()) {
            // The dynamic_cast drops every child that is not a row, such as the separator.
            if (const auto* row = dynamic_cast<const KPMedalCountItemNode*>(child.get())) rows.push_back(row);
        }
        // A higher Y is higher on screen, so sorting by descending Y gives place 1 first whatever
        // the child order.
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->positionY() > b->positionY(); });
        return rows;
    }
    static std::vector<long> places(const std::vector<const KPMedalCountItemNode*>& rows) {
        std::vector<long> out;
        // The row's nid is read as its place, which is what the expected lists of 1, 2, 3… compare
        // against.
        for (const auto* row : rows) out.push_back(row->nid());
        return out;
    }
};

TEST_F(MedalPanelTest, TheFirstTenPlacesAndTheOwnRowBelowThemWhenThePlayerIsNotAmongThem) {
    struct Case {
        const char* name;
        std::vector<int> golds;  // the player holds none
        std::vector<long> places;
        bool separator;
    };
    // These are the ten places always listed; withOwn adds the player's row as place 11.
    const std::vector<long> topTen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::vector<long> withOwn = topTen;
    withOwn.push_back(11);
    const std::vector<int> fifteen(15, 0);
    std::vector<int> tenWithMedals(15, 0);
    // With ten friends on one gold each and five on none, the player, who holds none, is expected
    // at place 11.
    std::fill(tenWithMedals.begin(), tenWithMedals.begin() + 10, 1);
    std::vector<int> nineWithMedals(15, 0);
    std::fill(nineWithMedals.begin(), nineWithMedals.begin() + 9, 1);
    const std::vector<Case> cases = {
        {"no friend holds a medal: the player alone", fifteen, {1}, false},
        {"the player 11th: separator and own row", tenWithMedals, withOwn, true},
        {"the player 10th: no extra row", nineWithMedals, topTen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reconnects with its own friends and gets a new panel, so nothing carries over
        // between cases.
        connectWithGoldCounts(c.golds);
        auto panel = makePanel();
        ASSERT_TRUE(panel->shouldAddScrollView());
        ASSERT_TRUE(panel->scrollView());
        const auto rows = rowsTopDown(*panel);
        EXPECT_EQ(places(rows), c.places);
        EXPECT_EQ(rows.back()->player(), zel::KivoPuzzlePlayerManager::sharedManager().playerMe())
            << "the player's row is the last one";
        // Only in the separator case does this pin the own row to y 0; otherwise the value is
        // compared with itself.
        EXPECT_EQ(rows.back()->positionY(), c.separator ? 0.0f : rows.back()->positionY());
        EXPECT_EQ(static_cast<bool>(panel->leaderboardNode()->getChildByName("separator")), c.separator);
        // The sharing card's rank follows the last place in each case: 1, 11 and 10.
        EXPECT_EQ(panel->personalInfoForSharingNode()->rank(), c.places.back());
        panel->removeFromParent();
    }
}

TEST_F(MedalPanelTest, RowsAlternateByPlaceAndTheListOpensAtItsTop) {
    // Four friends plus the player give five rows; the player, holding no gold, is expected last,
    // hence rank 5 below.
    connectWithGoldCounts({3, 2, 1, 1});
    auto panel = makePanel();
    harness->step();
    const auto rows = rowsTopDown(*panel);
    ASSERT_EQ(rows.size(), 5u);
    for (const auto* row : rows) {
        SCOPED_TRACE(row->nid());
        // Places 1, 3 and 5 take the odd colour, places 2 and 4 the even one.
        const unsigned expected = row->nid() % 2 ? KPMedalCountItemNode::kOddRowColour : KPMedalCountItemNode::kEvenRowColour;
        EXPECT_EQ(row->children().front()->color(), zel::toColor3B(zel::colorFromHex(expected)));
    }
    // Local y 320 is the panel's top, since 320 is the height it was built with.
    const float panelTop = panel->convertToWorldSpace({0.0f, 320.0f}).y;
    // The row's top is its local height rowHeight converted to world space; it must land within
    // half a point of the panel's top.
    const float firstRowTop = rows.front()->convertToWorldSpace({0.0f, KPMedalCountItemNode::rowHeight()}).y;
    EXPECT_NEAR(firstRowTop, panelTop, 0.5f) << "place 1 at the top of the panel";
    EXPECT_EQ(panel->personalInfoForSharingNode()->rank(), 5);
}

// Two boxes that share more than an edge.
bool overlap(const fw::Rect& a, const fw::Rect& b) {
    // The comparisons are strict, so boxes that only touch at an edge do not count as overlapping.
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

TEST_F(MedalPanelTest, ARowsMedalsLeaveEachOtherAndTheTotalUncovered) {
    connectWithGoldCounts({3});
    auto panel = makePanel();
    const auto* row = rowsTopDown(*panel).front();
    const fw::Rect total = row->getChildByName("total")->boundingBox();
    const char* const medals[] = {"gold", "silver", "bronze"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(medals[i]);
        const fw::Rect box = row->getChildByName(medals[i])->boundingBox();
        EXPECT_LE(box.size.height, KPMedalCountItemNode::rowHeight());
        EXPECT_FALSE(overlap(box, total));
        // Starting j at i + 1 checks each pair of medals once.
        for (int j = i + 1; j < 3; ++j) {
            EXPECT_FALSE(overlap(box, row->getChildByName(medals[j])->boundingBox())) << medals[j] << " covers its count";
        }
    }
}

TEST_F(MedalPanelTest, TheBandsDoNotTintTheirTitleAndIcon) {
    {
        auto panel = makePanel();  // not connected: the title band
        const auto band = panel->contentHolderNode()->getChildByName("titleBand");
        ASSERT_TRUE(band);
        // A white displayed colour on the band's first child means no tint from its parents
        // reaches it.
        EXPECT_EQ(band->children().front()->displayedColor(), (fw::Color3B{255, 255, 255}));
        panel->removeFromParent();
    }
    // Eleven friends, ten of them with one gold and the last with none.
    std::vector<int> tenWithMedals(11, 1);
    tenWithMedals.back() = 0;
    connectWithGoldCounts(tenWithMedals);
    auto panel = makePanel();  // the player 11th: the separator with its icon
    const auto separator = panel->leaderboardNode()->getChildByName("separator");
    ASSERT_TRUE(separator);
    const auto& icon = *separator->children().front();
    // The icon's displayed colour must equal its own colour, so nothing above it adds a tint.
    EXPECT_EQ(icon.displayedColor(), icon.color());
}

TEST_F(MedalPanelTest, TheFormFollowsTheConnectionOnEachNotification) {
    auto panel = makePanel();
    EXPECT_FALSE(panel->shouldAddScrollView());
    EXPECT_FALSE(panel->scrollView());
    EXPECT_FALSE(panel->shareButton());
    EXPECT_FALSE(panel->personalInfoForSharingNode());
    EXPECT_TRUE(panel->contentHolderNode()->getChildByName("invitation"));
    EXPECT_TRUE(panel->contentHolderNode()->getChildByName("facebookConnectModule"));

    connectWithGoldCounts({1});
    // After the database notification the panel rebuilds in its connected form, listing the one
    // friend at place 1 and the player at place 2.
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
    EXPECT_TRUE(panel->scrollView());
    EXPECT_TRUE(panel->shareButton());
    EXPECT_EQ(places(rowsTopDown(*panel)), (std::vector<long>{1, 2}));

    // The flag is turned off before the session-closed notification so that the rebuild finds the
    // player disconnected.
    services->connected = false;
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBSessionClosed);
    EXPECT_FALSE(panel->scrollView());
    EXPECT_TRUE(panel->contentHolderNode()->getChildByName("invitation"));
    // Exactly one child of the panel may hold the invitation, so each rebuild replaces the old
    // content rather than adding a second one.
    EXPECT_EQ(std::count_if(panel->children().begin(), panel->children().end(),
                            [](const auto& child) { return child->getChildByName("invitation") != nullptr; }),
              1)
        << "one content, the old one removed";
}

TEST_F(MedalPanelTest, ShareOffersTheTextFromTheTopOfTheShareButton) {
    connectWithGoldCounts({1});
    auto panel = makePanel();
    harness->step();
    std::vector<zel::KPShareManager::ShareItems> shared;
    fw::Vec2 from;
    // The sheet is swapped for a lambda that records what it receives; it is cleared again at
    // once, because the lambda holds references to locals of this test.
    zel::KPShareManager::setShareSheet([&](const zel::KPShareManager::ShareItems& items, fw::Vec2 point,
                                           const zel::KPShareManager::Completion&) {
        shared.push_back(items);
        from = point;
    });
    const auto& button = *panel->shareButton();
    panel->share(*panel->shareButton());
    zel::KPShareManager::setShareSheet(nullptr);
    ASSERT_EQ(shared.size(), 1u);
    // rfind with position 0 returns 0 only when the text starts with the phrase.
    EXPECT_EQ(shared[0].text.rfind("Compete With Me", 0), 0u);
    // The expected point is the button's position raised by half its height, converted through its
    // parent into world space.
    const fw::Vec2 top = button.parent()->convertToWorldSpace(
        {button.positionX(), button.positionY() + button.contentSize().height / 2.0f});
    EXPECT_EQ(from, top);

    // The picture is the player's card, drawn off screen at the display's scale.
    const auto& card = *panel->personalInfoForSharingNode();
    const float scale = fw::Director::shared().contentScaleFactor();
    const fw::PixelBuffer& image = shared[0].image;
    // Each pixel dimension is the card's content size times the scale, truncated; for example, a
    // width of 150.5 at scale 2 gives 301.
    ASSERT_EQ(image.width, static_cast<int>(card.contentSize().width * scale));
    ASSERT_EQ(image.height, static_cast<int>(card.contentSize().height * scale));
    const auto drawn =
        std::count_if(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0u; });
    EXPECT_GT(drawn, static_cast<long>(image.pixels.size() / 2)) << "the card covers most of its picture";
}

}  // namespace
