// What the zezu do after they are made: colours and goal kinds, colour-blind symbols, the bomb
// taking over a dot, the big dot's two hits, and the animations on the virtual clock.
#include <algorithm>

#include "PieceTestSupport.h"
#include "board/Dot.h"
#include "board/DotSuperBig.h"
#include "board/DotSuperBlank.h"
#include "board/DotSuperBomb.h"
#include "board/DotSuperFire.h"
#include "board/DotSuperMagnet.h"

namespace zel {
namespace {

using DotBehaviourTest = zeltest::PieceTest;

// Returns a sorted copy so goal lists can be compared as sets. Checks that use an exact order
// leave this out on purpose.
std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(DotBehaviourTest, BlankTakesAColourAndGivesItBack) {
    // exactCast yields null unless code 6 builds exactly a DotSuperBlank, hence the ASSERT before
    // any use.
    auto blank = exactCast<DotSuperBlank>(Dot::dotViaIndex(6));
    ASSERT_NE(blank, nullptr);
    blank->setToColor(2);
    EXPECT_EQ(blank->colorIndex(), 2);
    // Colour c adds goal kind 2 + c, so colour 2 adds 4 and colour 4 replaces it with 6. Kinds 0
    // and 14 stay through every change.
    EXPECT_EQ(sorted(blank->goalTypes()), (std::vector<int>{0, 4, 14}));
    blank->setToColor(4);
    EXPECT_EQ(sorted(blank->goalTypes()), (std::vector<int>{0, 6, 14}));
    // Going back to its own index 6 drops the colour goal entirely, hides the body (opacity 0) and
    // paints the ring in the theme's bomb colour.
    blank->setToColor(6);
    EXPECT_EQ(blank->colorIndex(), 6);
    EXPECT_EQ(blank->goalTypes(), (std::vector<int>{0, 14}));
    EXPECT_EQ(blank->ring()->color(), color3B(theme().bombColor));
    EXPECT_FLOAT_EQ(blank->circle()->opacity(), 0.0f);
}

TEST_F(DotBehaviourTest, PiecesThatTakeNoColourIgnoreSetToColor) {
    // Per the factory table, these codes are the anchor, fire, two turned magnets and the bomb.
    // Both setToColor and changeColor must leave the index, ideal index, goals and body colour
    // exactly as they were.
    for (int code : {7, 9, 10, 13, 17}) {
        auto dot = Dot::dotViaIndex(code);
        const int index = dot->colorIndex();
        const auto goals = dot->goalTypes();
        const auto look = dot->circle()->color();
        dot->setToColor(2);
        dot->changeColor();
        EXPECT_EQ(dot->colorIndex(), index) << code;
        EXPECT_EQ(dot->idealColorIndex(), index) << code;
        EXPECT_EQ(dot->goalTypes(), goals) << code;
        EXPECT_EQ(dot->circle()->color(), look) << code;
    }
}

TEST_F(DotBehaviourTest, BigDotKeepsItsGoalThroughColours) {
    // Code 21 is a big dot of colour 1, so its colour goal is 2 + 1 = 3. After setToColor(3) it
    // becomes 5, while kind 13 survives.
    auto big = Dot::dotViaIndex(21);
    EXPECT_EQ(sorted(big->goalTypes()), (std::vector<int>{0, 3, 13}));
    big->setToColor(3);
    EXPECT_EQ(sorted(big->goalTypes()), (std::vector<int>{0, 5, 13}));
    EXPECT_EQ(big->retrieveGoalsWithType(13).size(), 1u);
    // The old colour goal is removed, not kept beside the new one.
    EXPECT_TRUE(big->retrieveGoalsWithType(3).empty());
}

TEST_F(DotBehaviourTest, UncolouredIndexKeepsTheLookButSetsIndexesAndGoals) {
    auto dot = Dot::dotViaIndex(1);
    const auto look = dot->circle()->color();
    // 16 is outside the coloured range 0..4: both indexes take it and the goals shrink to {0}, but
    // the body keeps its colour.
    dot->setToColor(16);
    EXPECT_EQ(dot->colorIndex(), 16);
    EXPECT_EQ(dot->idealColorIndex(), 16);
    EXPECT_EQ(dot->goalTypes(), (std::vector<int>{0}));
    EXPECT_EQ(dot->circle()->color(), look);
}

TEST_F(DotBehaviourTest, ColourBlindSymbolsFollowTheToggle) {
    // The toggle is set before the dot is made, so the dot starts with a symbol.
    setColorBlind(true);
    auto dot = Dot::dotViaIndex(1);
    ASSERT_NE(dot->icon(), nullptr);
    auto first = dot->icon();
    dot->setToColor(3);
    ASSERT_NE(dot->icon(), nullptr);
    // Recolouring replaces the symbol: the old one is detached, and the new one is attached
    // exactly once.
    EXPECT_EQ(first->parent(), nullptr);  // the old symbol is gone
    EXPECT_EQ(dot->icon()->parent(), dot.get());
    // Only one symbol on the dot.
    EXPECT_EQ(std::count(dot->children().begin(), dot->children().end(), dot->icon()), 1);

    setColorBlind(false);
    auto old = dot->icon();
    dot->setToColor(3);
    // With the toggle off, recolouring removes the symbol and detaches it rather than just hiding
    // it.
    EXPECT_EQ(dot->icon(), nullptr);
    EXPECT_EQ(old->parent(), nullptr);

    setColorBlind(true);
    dot->setToColor(6);  // no symbol for a colour outside 0..4
    EXPECT_EQ(dot->icon(), nullptr);
}

TEST_F(DotBehaviourTest, ColourBlindSymbolsAreNotTintedByTheDot) {
    setColorBlind(true);
    auto dot = Dot::dotViaIndex(2);
    ASSERT_NE(dot->icon(), nullptr);
    // displayedColor is the colour after any tint from parents. The red dot must leave its symbol
    // pure white.
    EXPECT_EQ(dot->icon()->displayedColor(), (fw::Color3B{255, 255, 255}));
}

TEST_F(DotBehaviourTest, BombTakesOverTheReplacedDot) {
    auto bomb = exactCast<DotSuperBomb>(Dot::dotViaIndex(17));
    auto big = Dot::dotViaIndex(22);
    // Code 22 is a big dot of colour 2. The bomb takes its index, its goal kinds 0, 4 and 13 next
    // to its own 16, and the big dot's score of 10.
    bomb->setPreviousDotParameters(big.get());
    EXPECT_EQ(bomb->previousIndex(), 22);
    EXPECT_EQ(sorted(bomb->goalTypes()), (std::vector<int>{0, 4, 13, 16}));
    EXPECT_EQ(bomb->scoreValue(), 10);

    auto red = exactCast<DotSuperBomb>(Dot::dotViaIndex(17));
    red->setPreviousDotParameters(Dot::dotViaIndex(2).get());
    // Unsorted on purpose: the bomb's own kind comes first, then the plain dot's 0 and 2 + 2 = 4,
    // and the plain dot's score is 1.
    EXPECT_EQ(red->goalTypes(), (std::vector<int>{16, 0, 4}));
    EXPECT_EQ(red->scoreValue(), 1);

    // Another bomb changes nothing.
    bomb->setPreviousDotParameters(red.get());
    // The earlier takeover from code 22 survives, so a bomb as the previous dot is ignored rather
    // than copied.
    EXPECT_EQ(bomb->previousIndex(), 22);
    EXPECT_EQ(sorted(bomb->goalTypes()), (std::vector<int>{0, 4, 13, 16}));
    EXPECT_EQ(bomb->scoreValue(), 10);
}

TEST_F(DotBehaviourTest, BombLooksAndPulses) {
    auto bomb = exactCast<DotSuperBomb>(Dot::dotViaIndex(17));
    EXPECT_EQ(bomb->circle()->color(), color3B(theme().bombBackgroundColor));
    EXPECT_EQ(bomb->bombPulse()->color(), color3B(theme().bombColor));
    // The pulse already has its one running action right after the factory, before the bomb joins
    // any scene.
    EXPECT_EQ(bomb->bombPulse()->numberOfRunningActions(), 1u);
}

TEST_F(DotBehaviourTest, MagnetMadeAloneIsNotTurned) {
    // Factory codes 11..13 turn magnets by 90, 180 and 270 degrees. Both of these direct
    // constructors, including one with index 42, leave the rotation at 0.
    EXPECT_FLOAT_EQ(DotSuperMagnet::dot()->rotation(), 0.0f);
    EXPECT_FLOAT_EQ(DotSuperMagnet::dotWithIndex(42)->rotation(), 0.0f);
}

// ---- animations on the virtual clock -----------------------------------------------------------

TEST_F(DotBehaviourTest, RemovalWithDelayRemovesAtDelayPlusShrink) {
    auto dot = Dot::dotViaIndex(0);
    scene_->addChild(dot);
    dot->shrinkAndRemoveWithDelay(0.5);
    // At exactly the delay the shrink has not started. At 0.7 s the dot is smaller but still
    // attached, and by 0.8 s it is removed, so removal follows the shrink's end.
    harness_.advance(0.5);
    EXPECT_EQ(dot->parent(), scene_.get());
    EXPECT_FLOAT_EQ(dot->scale(), 1.0f);
    harness_.advance(0.2);
    EXPECT_EQ(dot->parent(), scene_.get());
    EXPECT_LT(dot->scale(), 1.0f);
    harness_.advance(0.1);
    EXPECT_EQ(dot->parent(), nullptr);
}

TEST_F(DotBehaviourTest, CallbackAfterThePieceIsGoneDoesNothing) {
    // Only a weak reference leaves the block, so the dot is destroyed unless the scheduled actions
    // keep a strong one.
    std::weak_ptr<Dot> weak;
    {
        auto dot = Dot::dotViaIndex(3);
        weak = dot;
        scene_->addChild(dot);
        // One step first so the dot is running in the scene before its timed actions are queued.
        harness_.step();
        dot->blinkBlack();  // a restore 0.08 s later
        dot->teleportIn();  // a restore when its frames end
        dot->removeFromParent(false);  // gone from the board, its actions still with the manager
    }
    EXPECT_TRUE(weak.expired());
    // Advancing past 0.08 s and the teleport frames fires the queued restores. The reference must
    // still be expired afterwards, so the callbacks did not hold the dot alive.
    harness_.advance(0.5);  // nothing to call back: no crash, no resurrection
    EXPECT_TRUE(weak.expired());
}

TEST_F(DotBehaviourTest, OnOverTwiceStartsOnePulse) {
    auto dot = Dot::dotViaIndex(1);
    scene_->addChild(dot);
    dot->onOver();
    // radius() is the ring that pulses on roll-over. It starts at a quarter of full scale.
    const auto ring = dot->radius();
    EXPECT_TRUE(dot->isAnimatingRollOver());
    EXPECT_FLOAT_EQ(ring->scale(), 0.25f);
    harness_.advance(0.3);
    const float midway = ring->scale();
    EXPECT_GT(midway, 0.25f);
    // The second call comes while the first pulse is running. It must not reset the scale, which
    // is why the value equals the sampled midway value.
    dot->onOver();  // not re-armed: the pulse goes on, not restarted
    EXPECT_FLOAT_EQ(ring->scale(), midway);
    harness_.advance(0.4);
    // After 0.7 s in all, the single pulse has reached full scale and hidden its ring.
    EXPECT_FLOAT_EQ(ring->scale(), 1.0f);
    EXPECT_FALSE(ring->isVisible());

    // onOut re-arms the roll-over, so the next onOver starts over from 0.25 and visible.
    dot->onOut();
    dot->onOver();  // re-armed: a new pulse
    EXPECT_FLOAT_EQ(ring->scale(), 0.25f);
    EXPECT_TRUE(ring->isVisible());
}

TEST_F(DotBehaviourTest, NoPulseWhileHighlighted) {
    auto dot = Dot::dotViaIndex(1);
    scene_->addChild(dot);
    dot->highlight();
    // A highlighted dot starts no pulse at all: no flag set and no action on the ring.
    dot->onOver();
    EXPECT_FALSE(dot->isAnimatingRollOver());
    EXPECT_EQ(dot->radius()->numberOfRunningActions(), 0u);
}

TEST_F(DotBehaviourTest, HighlightGrowsAndShrinksOnce) {
    auto dot = Dot::dotViaIndex(1);
    scene_->addChild(dot);
    dot->unhighlight();  // not highlighted: nothing
    EXPECT_EQ(dot->highlighted()->numberOfRunningActions(), 0u);
    dot->highlight();
    harness_.advance(0.3);
    // A second highlight 0.3 s into the grow must not restart it. By 0.7 s the ring has settled at
    // full scale, still visible.
    dot->highlight();  // already highlighted: the running animation goes on
    harness_.advance(0.4);
    EXPECT_TRUE(dot->highlighted()->isVisible());
    EXPECT_FLOAT_EQ(dot->highlighted()->scale(), 1.0f);
    dot->unhighlight();
    // Unhighlighting ends within 0.55 s, at half scale and hidden.
    harness_.advance(0.55);
    EXPECT_FALSE(dot->highlighted()->isVisible());
    EXPECT_FLOAT_EQ(dot->highlighted()->scale(), 0.5f);
}

TEST_F(DotBehaviourTest, HighlightEasesBackOutGrowingAndBackInShrinking) {
    auto dot = Dot::dotViaIndex(2);
    scene_->addChild(dot);
    const auto ring = dot->highlighted();
    // Steps frame by frame for the given seconds and returns the largest scale seen, including the
    // one before the first step. This catches an overshoot that the final value hides.
    auto largestOver = [&](double seconds) {
        float largest = ring->scale();
        for (double t = 0; t < seconds; t += harness_.frameInterval()) {
            harness_.step();
            largest = std::max(largest, ring->scale());
        }
        return largest;
    };
    dot->highlight();
    EXPECT_GT(largestOver(0.7), 1.0f) << "the back-out ease overshoots full size before settling";
    EXPECT_FLOAT_EQ(ring->scale(), 1.0f);
    dot->unhighlight();
    EXPECT_GT(largestOver(0.55), 1.0f) << "the back-in ease pulls out before shrinking";
    EXPECT_FLOAT_EQ(ring->scale(), 0.5f);
}

TEST_F(DotBehaviourTest, BigDotFirstHitShrinksToTwoThirdsAndStays) {
    // Code 20 is a big dot, which the factory makes not ready to be cleared, and it is drawn at
    // 45x45.
    auto big = exactCast<DotSuperBig>(Dot::dotViaIndex(20));
    scene_->addChild(big);
    EXPECT_EQ(big->contentSize(), (fw::Size{45, 45}));
    // While not ready, shrinkAndRemove only shrinks to 0.66 and keeps the dot attached. Once
    // ready, the same call removes it within 0.3 s.
    big->shrinkAndRemove();
    harness_.advance(0.3);
    EXPECT_EQ(big->parent(), scene_.get());
    EXPECT_FLOAT_EQ(big->scale(), 0.66f);
    big->setIsReadyToBeCleared(true);
    big->shrinkAndRemove();
    harness_.advance(0.3);
    EXPECT_EQ(big->parent(), nullptr);
}

TEST_F(DotBehaviourTest, BlackBlinkRestoresTheColourAfterEightHundredths) {
    setColorBlind(true);
    // Code 4 is the yellow plain dot. The toggle is on so there is a symbol whose hiding can be
    // checked.
    auto dot = Dot::dotViaIndex(4);
    scene_->addChild(dot);
    dot->blinkBlack();
    EXPECT_EQ(dot->circle()->color(), (fw::Color3B{0, 0, 0}));
    EXPECT_FLOAT_EQ(dot->icon()->opacity(), 0.0f);
    // 0.1 s passes the restore at 0.08 s, which brings back the theme yellow and a fully opaque
    // symbol.
    harness_.advance(0.1);
    EXPECT_EQ(dot->circle()->color(), color3B(theme().dotYellowColor));
    ASSERT_NE(dot->icon(), nullptr);
    EXPECT_FLOAT_EQ(dot->icon()->opacity(), 1.0f);
}

TEST_F(DotBehaviourTest, BlackBlinkGivesEveryKindItsColoursBack) {
    // Anchor, fire, magnet, shuffle, bomb and dynamite: most do not take their colour from
    // setToColor, yet none stays black after the blink.
    for (int code : {7, 9, 11, 16, 17, 20, 31}) {
        auto dot = Dot::dotViaIndex(code);
        scene_->addChild(dot);
        const auto node = dot->color();
        const auto body = dot->circle()->color();
        const auto ring = dot->radius()->color();
        dot->blinkBlack();
        EXPECT_EQ(dot->circle()->color(), (fw::Color3B{0, 0, 0})) << code;
        harness_.advance(0.1);
        EXPECT_EQ(dot->color(), node) << code;
        EXPECT_EQ(dot->circle()->color(), body) << code;
        EXPECT_EQ(dot->radius()->color(), ring) << code;
    }
}

TEST_F(DotBehaviourTest, OverlappingBlinksStillEndInTheColoursBeforeThem) {
    auto bomb = Dot::dotViaIndex(17);
    scene_->addChild(bomb);
    const auto body = bomb->circle()->color();
    bomb->blinkBlack();
    harness_.advance(0.04);
    // The second blink starts while the body is already black. The final check shows the restore
    // uses the colour from before the first blink, not the black.
    bomb->blinkBlack();  // a second running light, while the first blink is black
    harness_.advance(0.1);
    EXPECT_EQ(bomb->circle()->color(), body);
}

TEST_F(DotBehaviourTest, BlankBlinkShowsTheBodyForTheBlink) {
    auto blank = exactCast<DotSuperBlank>(Dot::dotViaIndex(6));
    scene_->addChild(blank);
    // A blank normally shows its ring and hides its body. The blink swaps the two until its
    // restore.
    blank->blinkBlack();
    EXPECT_FLOAT_EQ(blank->circle()->opacity(), 1.0f);
    EXPECT_FLOAT_EQ(blank->ring()->opacity(), 0.0f);
    harness_.advance(0.1);
    EXPECT_FLOAT_EQ(blank->circle()->opacity(), 0.0f);
    EXPECT_FLOAT_EQ(blank->ring()->opacity(), 1.0f);
}

TEST_F(DotBehaviourTest, TeleportHidesTheBodyAndBringsItBack) {
    auto dot = Dot::dotViaIndex(0);
    scene_->addChild(dot);
    const auto children = dot->childrenCount();
    // teleportOut collapses the body and adds one child for its frames. Six frames of 0.033 s plus
    // 0.02 s later, that child is gone.
    dot->teleportOut();
    EXPECT_FLOAT_EQ(dot->circle()->scale(), 0.0f);
    EXPECT_EQ(dot->childrenCount(), children + 1);
    harness_.advance(6 * 0.033 + 0.02);
    EXPECT_EQ(dot->childrenCount(), children);
    dot->teleportIn();
    harness_.advance(0.1);
    // teleportIn keeps the body collapsed at 0.1 s and has it at full scale by 0.22 s, without
    // leaving an extra child.
    EXPECT_FLOAT_EQ(dot->circle()->scale(), 0.0f);
    harness_.advance(0.12);
    EXPECT_FLOAT_EQ(dot->circle()->scale(), 1.0f);
    EXPECT_EQ(dot->childrenCount(), children);
}

TEST_F(DotBehaviourTest, FireFreezesAndThaws) {
    auto fire = exactCast<DotSuperFire>(Dot::dotViaIndex(9));
    // Freezing creates an overlay of a fixed light blue at half opacity. Thawing detaches it and
    // clears the pointer.
    fire->setFrozen(true);
    ASSERT_NE(fire->freeze(), nullptr);
    EXPECT_EQ(fire->freeze()->color(), (fw::Color3B{0x4E, 0xAC, 0xED}));
    EXPECT_FLOAT_EQ(fire->freeze()->opacity(), 0.5f);
    auto overlay = fire->freeze();
    fire->setFrozen(false);
    EXPECT_EQ(fire->freeze(), nullptr);
    EXPECT_EQ(overlay->parent(), nullptr);
}

TEST_F(DotBehaviourTest, FireOutIsNotAPulseAndFlameRunsForever) {
    auto fire = exactCast<DotSuperFire>(Dot::dotViaIndex(9));
    scene_->addChild(fire);
    // Called twice: fire never starts the roll-over pulse, and its flame keeps exactly one action
    // that is still running after 5 s.
    fire->onOver();
    fire->onOver();
    EXPECT_FALSE(fire->isAnimatingRollOver());
    EXPECT_EQ(fire->radius()->numberOfRunningActions(), 0u);
    EXPECT_EQ(fire->fire()->numberOfRunningActions(), 1u);
    harness_.advance(5.0);
    EXPECT_EQ(fire->fire()->numberOfRunningActions(), 1u);
    EXPECT_EQ(fire->circle()->color(), color3B(theme().dotRedColor));
}

}  // namespace
}  // namespace zel
