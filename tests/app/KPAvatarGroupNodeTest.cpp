/*
 * Tests the friend-avatar stack on the map: its folded pile, a cap of seven pins, the open fan for
 * each stack size, opening and folding by tap, and hangClearOf turning the stack away from nearby
 * number boxes. Each test builds its group through stackOf, which places the group at (160, 240),
 * adds the friends and lets them pop in. Pin and button positions are then checked in the group's
 * own space, where the unturned stack sits at (0, -35). The turn tests describe number boxes in
 * the map's coordinates through numberAt and expected places through turnedBy.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "AppTestSupport.h"
#include "app/KPAvatarAnchorFriend.h"
#include "app/KPAvatarGroupNode.h"
#include "fw/Button.h"
#include "model/KivoPuzzlePlayer.h"

namespace zeltest {
namespace {

using zel::KPAvatarGroupNode;

class KPAvatarGroupNodeTest : public MapFixture {
protected:
    // Each friend gets a distinct Facebook id, from "500" upward. The 2.5 s advance lets the
    // pop-in end before any position is checked.
    std::shared_ptr<KPAvatarGroupNode> stackOf(int friends) {
        auto group = KPAvatarGroupNode::initAvatarGroupNodeWithName("group_12");
        group->setPosition(160, 240);
        scene->addChild(group);
        for (int i = 0; i < friends; ++i) {
            zel::KivoPuzzlePlayer friendPlayer;
            friendPlayer.setFacebookId(std::to_string(500 + i));
            group->addFriendAvatar(friendPlayer);
        }
        harness->advance(2.5);  // popped in
        return group;
    }
};

TEST_F(KPAvatarGroupNodeTest, FoldedPinsPileUnderTheButtonFirstInFront) {
    const auto group = stackOf(3);
    const auto& pins = group->friendAvatars();
    ASSERT_EQ(pins.size(), 3u);
    // The folded pile: the first pin sits on the stack place and the next two sit 10 to either
    // side and 3 lower. The first pin is drawn in front, at scale 0.65.
    EXPECT_EQ(pins[0]->position(), fw::Vec2(0, -35));
    EXPECT_EQ(pins[1]->position(), fw::Vec2(10, -38));
    EXPECT_EQ(pins[2]->position(), fw::Vec2(-10, -38));
    EXPECT_GT(pins[0]->zOrder(), pins[1]->zOrder());
    EXPECT_FLOAT_EQ(pins[0]->scale(), 0.65f);
    EXPECT_EQ(group->invisibleButton()->position(), fw::Vec2(0, -35));
}

TEST_F(KPAvatarGroupNodeTest, AnEighthFriendIsNotShown) {
    const auto group = stackOf(8);
    // Eight friends are added but only seven pins are kept.
    EXPECT_EQ(group->friendAvatars().size(), 7u);
}

TEST_F(KPAvatarGroupNodeTest, OpenStacksFanOutByTheirSize) {
    struct Case {
        int pins;
        std::vector<fw::Vec2> open;
    };
    // 50 / √2 ≈ 35.36, so the four pins sit on the diagonals at radius 50. Three pins sit at
    // radius 50 at -90°, 30° and 150°: 50·cos 30° = 43.30127 and 50·sin 30° = 25. Two pins sit ±20
    // beside the stack.
    const float d = 50.0f / std::sqrt(2.0f);
    const std::vector<Case> cases{
        {1, {{0, -35}}},
        {2, {{20, -35}, {-20, -35}}},
        {3, {{0, -50}, {43.30127f, 25}, {-43.30127f, 25}}},
        {4, {{d, -d}, {d, d}, {-d, d}, {-d, -d}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pins);
        const auto group = stackOf(c.pins);
        group->onBtnPressed();
        harness->advance(1.2);
        EXPECT_TRUE(group->isOpen());
        for (std::size_t i = 0; i < c.open.size(); ++i) {
            EXPECT_NEAR(group->friendAvatars()[i]->positionX(), c.open[i].x, 0.01f) << i;
            EXPECT_NEAR(group->friendAvatars()[i]->positionY(), c.open[i].y, 0.01f) << i;
            EXPECT_FLOAT_EQ(group->friendAvatars()[i]->scale(), 0.8f);
        }
        // Opening scales the invisible button by 30, widening its tap area. Folding returns every
        // pin to its inactive position, the first pin to scale 0.65 and the button to scale 1.
        EXPECT_FLOAT_EQ(group->invisibleButton()->scale(), 30.0f);
        group->onBtnPressed();
        harness->advance(0.5);
        EXPECT_FALSE(group->isOpen());
        EXPECT_EQ(group->friendAvatars().back()->position(), group->friendAvatars().back()->inactivePosition());
        EXPECT_FLOAT_EQ(group->friendAvatars().front()->scale(), 0.65f);
        EXPECT_FLOAT_EQ(group->invisibleButton()->scale(), 1.0f);
        group->removeFromParent();
    }
}

TEST_F(KPAvatarGroupNodeTest, ATapOnTheStackOpensItAndATapAnywhereNearFoldsIt) {
    const auto group = stackOf(2);
    // (160, 205) is the group's position plus (0, -35), the folded button.
    harness->tap({160, 240 - 35});
    harness->advance(1.0);
    EXPECT_TRUE(group->isOpen());
    harness->tap({40, 400});  // inside the enlarged tap area
    harness->advance(0.5);
    EXPECT_FALSE(group->isOpen());
    group->onBtnPressed();
    // forceFoldIfOpened folds at once, with no time advanced.
    group->forceFoldIfOpened();
    EXPECT_FALSE(group->isOpen());
}

// A number's box, in the map's coordinates, `dx`, `dy` from the stack's button (the group at 160, 240).
fw::Rect numberAt(float dx, float dy) {
    // A 24 × 17 box centred on the group's position plus (dx, dy).
    constexpr fw::Size kNumber{24.0f, 17.0f};
    return {{160.0f + dx - kNumber.width / 2.0f, 240.0f + dy - kNumber.height / 2.0f}, kNumber};
}

// The stack turned by `degrees` (to the right when positive) about its button's centre.
fw::Vec2 turnedBy(float degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    // A point at radius 35 from the group's origin: turnedBy(0) = (0, -35) and turnedBy(30) ≈
    // (17.5, -30.31).
    return {static_cast<float>(35.0 * std::sin(radians)), static_cast<float>(-35.0 * std::cos(radians))};
}

TEST_F(KPAvatarGroupNodeTest, TheStackTurnsAsLittleAsClearsTheNumbersAwayFromThem) {
    struct Case {
        const char* name;
        int pins;
        std::vector<fw::Rect> numbers;
        fw::Vec2 place;
    };
    std::vector<fw::Rect> ringOfNumbers;
    // 36 boxes, one every 10° from -180° to 170°, on the ring the stack could turn along.
    for (float degrees = -180.0f; degrees < 180.0f; degrees += 10.0f) {
        const fw::Vec2 at = turnedBy(degrees);
        ringOfNumbers.push_back(numberAt(at.x, at.y));
    }
    // A box low on the left turns the stack +30° and one low on the right turns it -30°. A box at
    // y = -80 is too far to matter. For the pair, the second pin at +10, -3 reaches the box at
    // (21, -52), so it turns -30°. With boxes all round, the stack stays unturned.
    const std::vector<Case> cases{
        {"nothing near", 1, {}, {0, -35}},
        {"a number far below", 3, {numberAt(0, -80)}, {0, -35}},
        {"a number below on the left", 1, {numberAt(-12, -47)}, turnedBy(30)},
        {"a number below on the right", 1, {numberAt(12, -47)}, turnedBy(-30)},
        {"the pair's second pin reaches to the right", 2, {numberAt(21, -52)}, turnedBy(-30)},
        {"numbers on every side", 1, ringOfNumbers, {0, -35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto group = stackOf(c.pins);
        group->hangClearOf(c.numbers);
        EXPECT_NEAR(group->stackPlace().x, c.place.x, 1e-3f);
        EXPECT_NEAR(group->stackPlace().y, c.place.y, 1e-3f);
        EXPECT_EQ(group->invisibleButton()->position(), group->stackPlace());
        for (const auto& pin : group->friendAvatars()) EXPECT_EQ(pin->position(), pin->inactivePosition());
        EXPECT_EQ(group->friendAvatars().front()->position(), group->stackPlace()) << "the first pin heads the stack";
        group->removeFromParent();
    }
}

TEST_F(KPAvatarGroupNodeTest, ATurnedStackOpensAndFoldsBackToItsTurnedPlace) {
    const auto group = stackOf(2);
    group->hangClearOf({numberAt(-12, -47)});
    const fw::Vec2 place = group->stackPlace();
    ASSERT_NE(place, fw::Vec2(0, -35));
    // The turned pile keeps the folded offset (10, -3) from its stack place.
    EXPECT_EQ(group->friendAvatars()[1]->position(), place + fw::Vec2(10, -3)) << "the pile keeps its pattern";
    harness->tap(group->convertToWorldSpace(place));
    harness->advance(1.0);
    ASSERT_TRUE(group->isOpen()) << "a tap on the turned stack opens it";
    // Open, the pair spreads ±20 about the turned place rather than about (0, -35).
    EXPECT_NEAR(group->friendAvatars()[0]->positionX(), place.x + 20.0f, 0.01f) << "the pair spreads about its stack";
    EXPECT_NEAR(group->friendAvatars()[1]->positionX(), place.x - 20.0f, 0.01f);
    group->onBtnPressed();
    harness->advance(0.5);
    EXPECT_EQ(group->friendAvatars()[0]->position(), place);
    EXPECT_EQ(group->friendAvatars()[1]->position(), place + fw::Vec2(10, -3));
}

}  // namespace
}  // namespace zeltest
