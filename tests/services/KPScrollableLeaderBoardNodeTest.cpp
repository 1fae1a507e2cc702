// The friends strip of one level: who gets an entry and where, the medals by place, the scroll view
// and its starting offset, equal scores, and the clip to the strip's rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../framework/AssetFixture.h"
#include "../framework/RenderSupport.h"
#include "SocialTestSupport.h"
#include "fw/ClippingRectangleNode.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/ScrollView.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "services/KPScrollableLeaderBoardNode.h"
#include "ui/KPMedal.h"

namespace zel {
namespace {

// Base level; stripFor adds a per-test counter to it, so each strip reads a level no earlier strip
// in the test has used.
constexpr int kLevel = 3;
// Each entry is kStrip.width divided by onScreen wide, e.g. 232 / 3 ≈ 77.33 for three on screen.
constexpr fw::Size kStrip{232.0f, 80.0f};

// One entry of the strip: its two label texts and whether a KPMedal is among its children.
struct Entry {
    std::string name;
    std::string score;
    bool medal = false;
};

// Each child of the content holder is one entry; its first label is read as the name and its
// second as the score, and entries without exactly two labels keep both empty. The result is empty
// when there is no content holder.
std::vector<Entry> entriesOf(const KPScrollableLeaderBoardNode& strip) {
    std::vector<Entry> entries;
    if (!strip.leaderboardContentHolderNode()) return entries;
    for (const auto& node : strip.leaderboardContentHolderNode()->children()) {
        Entry entry;
        std::vector<std::string> texts;
        for (const auto& child : node->children()) {
            if (const auto* label = dynamic_cast<const fw::Label*>(child.get())) texts.push_back(label->string());
            if (dynamic_cast<const KPMedal*>(child.get())) entry.medal = true;
        }
        if (texts.size() == 2) {
            entry.name = texts[0];
            entry.score = texts[1];
        }
        entries.push_back(entry);
    }
    return entries;
}

class KPScrollableLeaderBoardNodeTest : public zeltest::SocialFixture {
protected:
    // The scores on a level of their own: the player's best scores stay with his record.
    std::shared_ptr<KPScrollableLeaderBoardNode> stripFor(const std::vector<int>& friends, int mine, unsigned onScreen,
                                                          int autoScroll) {
        // resetSharedManager does not touch nextLevel_, so levels keep advancing across the cases
        // of one test.
        const int level = kLevel + nextLevel_++;
        // replyWithScores builds a friends reply with these per-friend scores and the player's
        // score on that level, and it is parsed into the shared player manager.
        players().parseFriendsAndMe(replyWithScores(level, friends, mine));
        auto strip = KPScrollableLeaderBoardNode::initScrollableLeaderBoardNodeWithPuzzleIndex(level, kStrip, onScreen,
                                                                                               autoScroll);
        scene->addChild(strip);
        return strip;
    }

private:
    int nextLevel_ = 0;
};

TEST_F(KPScrollableLeaderBoardNodeTest, WhoGetsAnEntryAndWhereTheRowSits) {
    struct Case {
        const char* name;
        std::vector<int> friends;
        int mine;
        unsigned onScreen;
        int usersNum;
        int myIndex;
        bool scrolls;
    };
    const std::vector<int> eleven{1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 150};
    // Zero scores get no entry; at most ten friends are shown, plus the player when he scored
    // (eleven friends and the player give 11 entries, the player at index 10). Without a player
    // score myIndex is 0, and the strip scrolls only when entries exceed onScreen (3 fits, 4
    // scrolls).
    const Case cases[] = {
        {"nobody scored", {0, 0}, 0, 3, 0, 0, false},
        {"only the player", {0, 0, 0}, 500, 3, 1, 0, false},
        {"the player twelfth of twelve", eleven, 50, 3, 11, 10, true},
        {"no player score, eleven friends", eleven, 0, 3, 10, 0, true},
        {"exactly three on a strip of three", {300, 200}, 100, 3, 3, 2, false},
        {"one more than fits", {300, 200, 150}, 100, 3, 4, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting between cases keeps one case's friends from carrying into the next.
        KivoPuzzlePlayerManager::resetSharedManager();
        auto strip = stripFor(c.friends, c.mine, c.onScreen, 0);
        EXPECT_EQ(strip->usersNum(), c.usersNum);
        EXPECT_EQ(strip->myIndex(), c.myIndex);
        EXPECT_EQ(strip->leaderboardScrollView() != nullptr, c.scrolls);
        const float w = kStrip.width / static_cast<float>(c.onScreen);
        if (c.usersNum > 0) {
            const auto& row = strip->leaderboardContentHolderNode();
            ASSERT_NE(row, nullptr);
            // The holder is w × usersNum wide, e.g. 4 × 77.33 ≈ 309.3, wider than 232, which is
            // why that case scrolls.
            EXPECT_EQ(row->contentSize(), (fw::Size{w * static_cast<float>(c.usersNum), kStrip.height}));
            if (!c.scrolls) {
                // A row that fits is centred: one entry of 77.33 sits at 116 − 38.67 = 77.33, and
                // three entries filling 232 sit at 0.
                EXPECT_FLOAT_EQ(row->position().x, kStrip.width / 2 - row->contentSize().width / 2);
            }
            for (int i = 0; i < c.usersNum; ++i) {
                // Entry i's centre is w/2 + w·i, e.g. 38.67, 116 and 193.33 for three on screen.
                EXPECT_FLOAT_EQ(row->children()[static_cast<std::size_t>(i)]->position().x, w / 2 + w * static_cast<float>(i));
            }
        }
        // The strip leaves the scene before the next case adds another one.
        strip->removeFromParent(true);
    }
}

TEST_F(KPScrollableLeaderBoardNodeTest, NobodyScoredReadsBeTheFirst) {
    auto strip = stripFor({0}, 0, 3, 0);
    std::vector<std::string> texts;
    // With no scores, the message labels are direct children of the strip rather than entries in a
    // row.
    for (const auto& child : strip->children()) {
        if (const auto* label = dynamic_cast<const fw::Label*>(child.get())) texts.push_back(label->string());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Be the first one", "on the leaderboard!"}));
}

TEST_F(KPScrollableLeaderBoardNodeTest, MedalsGoToTheFirstThreePlacesOfTheRow) {
    const std::vector<int> eleven{1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 150};
    auto strip = stripFor(eleven, 50, 3, 0);
    const auto entries = entriesOf(*strip);
    ASSERT_EQ(entries.size(), 11u);
    // Medals depend on position in the row only: the first three entries get one and the rest,
    // including the player's, do not.
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].medal, i < 3) << "entry " << i;
    EXPECT_EQ(entries[0].name, "Friend 0");
    EXPECT_EQ(entries[0].score, "1100");
    EXPECT_EQ(entries[9].name, "Friend 9");
    // The player comes last, after the ten best.
    EXPECT_EQ(entries[10].score, "50");

    KivoPuzzlePlayerManager::resetSharedManager();
    auto alone = stripFor({0, 0}, 500, 3, 0);
    const auto mine = entriesOf(*alone);
    ASSERT_EQ(mine.size(), 1u);
    // A lone player is first, so he gets a medal.
    EXPECT_TRUE(mine[0].medal);
    EXPECT_EQ(mine[0].score, "500");
}

TEST_F(KPScrollableLeaderBoardNodeTest, EqualScoresKeepFriendsInListOrderThenThePlayer) {
    // Friend 1 scored 0 and gets no entry. The two 300s keep their list order and the player's
    // equal 300 comes after them, so all three fall in the medal places.
    auto strip = stripFor({300, 0, 300}, 300, 3, 0);
    const auto entries = entriesOf(*strip);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Friend 0");
    EXPECT_EQ(entries[1].name, "Friend 2");
    EXPECT_EQ(strip->myIndex(), 2);
    for (const auto& entry : entries) EXPECT_TRUE(entry.medal);
}

TEST_F(KPScrollableLeaderBoardNodeTest, AutoScrollShowsTheEntryBeforeThePlayersFirst) {
    struct Case {
        const char* name;
        std::vector<int> friends;
        int mine;
        unsigned onScreen;
        int autoScroll;
        float offsetInEntries;
    };
    const std::vector<int> eleven{1100, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 150};
    // The offset is the entry before the player's, clamped to 0..usersNum − onScreen. Eight
    // scorers with the player at index 4 give 3. Eleven entries with the player at index 10 give
    // 9, clamped to 11 − 3 = 8. With no player score myIndex is 0, so 0 − 1 is clamped to 0.
    // autoScroll 0 leaves the view at 0.
    const Case cases[] = {
        {"four on screen, eight scorers, the player fifth", {900, 800, 700, 600, 400, 300, 200}, 500, 4, 1, 3.0f},
        {"no player score: clamped to the start", eleven, 0, 3, 1, 0.0f},
        {"the player eleventh: clamped to the end", eleven, 50, 3, 1, 8.0f},
        {"no auto scroll", {900, 800, 700, 600, 400, 300, 200}, 500, 4, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivoPuzzlePlayerManager::resetSharedManager();
        auto strip = stripFor(c.friends, c.mine, c.onScreen, c.autoScroll);
        // Each case has more entries than fit on screen, so a scroll view must exist.
        ASSERT_NE(strip->leaderboardScrollView(), nullptr);
        EXPECT_NEAR(strip->leaderboardScrollView()->scrollPosition().x, c.offsetInEntries * strip->entryWidth(), 0.01f);
        strip->removeFromParent(true);
    }
}

TEST_F(KPScrollableLeaderBoardNodeTest, TheStripClipsToItsRectangleWithinTheClipAroundIt) {
    // Five entries on a strip of three make it scroll.
    auto strip = stripFor({900, 800, 700, 600, 500}, 0, 3, 0);
    // The strip is taken off the fixture scene so it can be placed under the tree built below.
    strip->removeFromParent(false);
    // Paint far beyond the strip: only its rectangle may show.
    auto paint = fw::LayerColor::create({255, 0, 0}, 1.0f, {500, 300});
    paint->setPosition(-100, -100);
    // At z 100 the red layer is drawn over the entries, and in strip coordinates it reaches well
    // past all four edges of the 232 × 80 rectangle.
    strip->addChild(paint, 100);
    // The strip at half scale at (10, 20): its rectangle is (10, 20)-(126, 60) on screen, inside an
    // enclosing clip of (0, 0)-(60, 100); a layer drawn after it is not clipped by it.
    auto root = fw::Node::create();
    // The strip's on-screen rectangle intersects this clip in (10, 20)-(60, 60), the only region
    // where red may appear.
    auto outer = fw::ClippingRectangleNode::create({0, 0, 60, 100});
    auto parent = fw::Node::create();
    parent->setScale(0.5f);
    parent->setPosition(10, 20);
    parent->addChild(strip);
    outer->addChild(parent);
    root->addChild(outer);
    auto after = fw::LayerColor::create({0, 255, 0}, 1.0f, {200, 40});
    // The green layer spans y 80 to 120 across the image, outside both clips, and is a sibling
    // drawn after the clip subtree.
    after->setPosition(0, 80);
    root->addChild(after);

    // The tree is rendered into a 200 × 120 image.
    const auto image = fwtest::renderTree(*root, 200, 120);
    // (30, 40) lies inside both the strip's rectangle and the enclosing clip.
    EXPECT_TRUE(fwtest::nearPixel(fwtest::pixelAtPoint(image, 30, 40), fwtest::kRed));
    EXPECT_EQ(fwtest::pixelAtPoint(image, 80, 40), fwtest::kClear);   // in the strip, outside the clip around it
    EXPECT_EQ(fwtest::pixelAtPoint(image, 5, 40), fwtest::kClear);    // in the clip around, outside the strip
    EXPECT_EQ(fwtest::pixelAtPoint(image, 30, 65), fwtest::kClear);   // above the scaled strip
    // Green at (150, 100) shows that neither clip still applies to a node drawn after them.
    EXPECT_TRUE(fwtest::nearPixel(fwtest::pixelAtPoint(image, 150, 100), fwtest::kGreen));
}

}  // namespace
}  // namespace zel
