/*
 * Checks the fw action system: a TestHarness runs a scene holding one node whose start state is
 * set in SetUp, and each test runs actions on that node, steps frames or advances seconds, and
 * then reads the node back. The tests count frames as 1/60 s, so 30 steps make the 0.5 s of a
 * half-second action. The table of cases pins each basic action's value at a chosen time, and the
 * other tests pin timing rules: one exact final update per action, instant actions firing in the
 * frame their start time is reached, repeats that lose no time, and fractions never below 0.
 * Further tests cover actions of offstage, removed and destroyed nodes, tags, clones, reverse, and
 * eases, including two eases defined here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/ActionManager.h"
#include "fw/Actions.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"

namespace {

using fw::Vec2;

// Records every fraction it is given.
class RecordingAction : public fw::ActionInterval {
public:
    // The duration goes straight to ActionInterval, which turns elapsed time into the fraction
    // passed to update.
    explicit RecordingAction(double duration) : fw::ActionInterval(duration) {}
    // Copying the object copies the shared_ptr, so a clone records into the same vector as the
    // action it came from; a test therefore still sees the fractions if the system runs a copy.
    std::shared_ptr<fw::Action> clone() const override { return std::make_shared<RecordingAction>(*this); }
    // Only records t; it changes nothing on the node, so the vector shows exactly what a parent
    // action or the manager passed down.
    void update(double t) override { fractions->push_back(t); }
    // Kept in a shared_ptr so the test can read it while the action is owned, copied or dropped by
    // the action system.
    std::shared_ptr<std::vector<double>> fractions = std::make_shared<std::vector<double>>();
};

// The node starts away from every default (position, scale, rotation, colour), so "to" and "by"
// actions give different results and a value left unchanged is easy to tell apart.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = fw::Scene::create();
        node = fw::Node::create();
        node->setPosition(10, 20);
        node->setScale(2.0f);
        node->setRotation(30.0f);
        node->setColor({200, 100, 255});
        scene->addChild(node);
        // runScene comes after addChild, so the node is already part of the running scene when the
        // first frame runs.
        harness.runScene(scene);
    }
    // Frames are counted from the first frame after SetUp (frame 1).
    int frame() const { return static_cast<int>(harness.director().totalFrames()); }

    fw::TestHarness harness;
    std::shared_ptr<fw::Scene> scene;
    std::shared_ptr<fw::Node> node;
};

// A field left empty is not checked, so each case states only the properties its action changes.
struct Expected {
    std::optional<Vec2> position = std::nullopt;
    std::optional<float> scale = std::nullopt;
    std::optional<float> rotation = std::nullopt;
    std::optional<float> opacity = std::nullopt;
    std::optional<fw::Color3B> color = std::nullopt;
    std::optional<bool> visible = std::nullopt;
};

// make is a factory, so each case runs a new action and not one already used by an earlier case.
struct ActionCase {
    const char* name;
    std::function<fw::ActionPtr()> make;
    double seconds;
    Expected expected;
};

// Start state (SetUp): position (10,20), scale 2, rotation 30, opacity 1, colour (200,100,255), visible.
const std::vector<ActionCase> kActionCases = {
    {"move to, a quarter in", [] { return fw::MoveTo::create(1.0, {110, 220}); }, 0.25, {.position = Vec2{35, 70}}},
    {"move to, at the end", [] { return fw::MoveTo::create(1.0, {110, 220}); }, 1.0, {.position = Vec2{110, 220}}},
    {"move by, a quarter in", [] { return fw::MoveBy::create(2.0, {40, -20}); }, 0.5, {.position = Vec2{20, 15}}},
    {"scale to, halfway", [] { return fw::ScaleTo::create(1.0, 3.0f); }, 0.5, {.scale = 2.5f}},
    {"scale by, halfway", [] { return fw::ScaleBy::create(1.0, 3.0f); }, 0.5, {.scale = 4.0f}},
    {"scale by, at the end", [] { return fw::ScaleBy::create(1.0, 3.0f); }, 1.0, {.scale = 6.0f}},
    {"rotate to takes the short way back", [] { return fw::RotateTo::create(1.0, 270.0f); }, 0.5, {.rotation = -30.0f}},
    {"rotate to, short way forward", [] { return fw::RotateTo::create(1.0, 120.0f); }, 0.5, {.rotation = 75.0f}},
    {"rotate by, halfway", [] { return fw::RotateBy::create(1.0, 270.0f); }, 0.5, {.rotation = 165.0f}},
    {"fade out, a quarter in", [] { return fw::FadeOut::create(1.0); }, 0.25, {.opacity = 0.75f}},
    {"fade in, a quarter in", [] { return fw::FadeIn::create(1.0); }, 0.25, {.opacity = 0.25f}},
    {"fade to, halfway", [] { return fw::FadeTo::create(1.0, 0.2f); }, 0.5, {.opacity = 0.6f}},
    {"tint to, halfway", [] { return fw::TintTo::create(1.0, 0, 100, 200); }, 0.5, {.color = fw::Color3B{100, 100, 228}}},
    {"tint by, halfway", [] { return fw::TintBy::create(1.0, -100, 50, -255); }, 0.5, {.color = fw::Color3B{150, 125, 128}}},
    {"tint by, clamped at the end", [] { return fw::TintBy::create(1.0, 100, 0, 0); }, 1.0, {.color = fw::Color3B{255, 100, 255}}},
    {"blink, first half of a blink", [] { return fw::Blink::create(1.0, 2); }, 0.1, {.visible = false}},
    {"blink, second half of a blink", [] { return fw::Blink::create(1.0, 2); }, 0.3, {.visible = true}},
    {"blink restores visibility at the end", [] { return fw::Blink::create(1.0, 2); }, 1.0, {.visible = true}},
    {"hide", [] { return fw::Hide::create(); }, 1.0 / 60, {.visible = false}},
    {"place", [] { return fw::Place::create({5, 6}); }, 1.0 / 60, {.position = Vec2{5, 6}}},
    {"ease in rate 2 over a move", [] { return fw::EaseIn::create(fw::MoveTo::create(1.0, {110, 20}), 2.0); }, 0.5,
     {.position = Vec2{35, 20}}},
    {"elastic out over a move", [] { return fw::EaseElasticOut::create(fw::MoveBy::create(1.0, {100, 0})); }, 0.5,
     {.position = Vec2{111.5625f, 20}}},
    {"back out lands exactly", [] { return fw::EaseBackOut::create(fw::MoveTo::create(1.0, {50, 50})); }, 1.0,
     {.position = Vec2{50, 50}}},
    {"sequence of move and fade, in the fade",
     [] { return fw::Sequence::create(fw::MoveBy::create(0.5, {10, 0}), fw::FadeOut::create(0.5)); }, 0.75,
     {.position = Vec2{20, 20}, .opacity = 0.5f}},
    {"spawn of move and scale",
     [] { return fw::Spawn::create(fw::MoveBy::create(0.5, {10, 0}), fw::ScaleTo::create(1.0, 4.0f)); }, 0.75,
     {.position = Vec2{20, 20}, .scale = 3.5f}},
    {"repeat of a move by", [] { return fw::Repeat::create(fw::MoveBy::create(0.25, {4, 0}), 3); }, 0.6,
     {.position = Vec2{19.6f, 20}}},
    {"repeat forever of a rotate by", [] { return fw::RepeatForever::create(fw::RotateBy::create(0.5, 90.0f)); }, 1.25,
     {.rotation = 255.0f}},
};

TEST_F(ActionTest, ActionValuesAtChosenTimes) {
    for (const auto& c : kActionCases) {
        SCOPED_TRACE(c.name);
        // Stops the previous case's action before resetting, since a still-running action would
        // overwrite the reset values in the next frame.
        node->stopAllActions();
        node->setPosition(10, 20);
        node->setScale(2.0f);
        node->setRotation(30.0f);
        node->setOpacity(1.0f);
        node->setColor({200, 100, 255});
        node->setVisible(true);
        node->runAction(c.make());
        // advance runs frames until the case's seconds have passed, so each value is read at that
        // time.
        harness.advance(c.seconds);
        const Expected& e = c.expected;
        if (e.position) {
            EXPECT_NEAR(node->position().x, e.position->x, 1e-3);
            EXPECT_NEAR(node->position().y, e.position->y, 1e-3);
        }
        if (e.scale) {
            EXPECT_NEAR(node->scale(), *e.scale, 1e-4);
        }
        if (e.rotation) {
            EXPECT_NEAR(node->rotation(), *e.rotation, 1e-3);
        }
        if (e.opacity) {
            EXPECT_NEAR(node->opacity(), *e.opacity, 1e-4);
        }
        if (e.color) {
            EXPECT_EQ(node->color(), *e.color);
        }
        if (e.visible) {
            EXPECT_EQ(node->isVisible(), *e.visible);
        }
    }
}

// At 1/60 s a frame, 0.5 s is 30 frames: after 29 the action still runs with a fraction below 1,
// and the 30th gives exactly 1.0 and removes it; the first fraction is 1/30.
TEST_F(ActionTest, TimedActionEndsWithExactlyOneFinalUpdateAfterItsDuration) {
    auto recorder = std::make_shared<RecordingAction>(0.5);
    node->runAction(recorder);
    harness.step(29);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    EXPECT_LT(recorder->fractions->back(), 1.0);
    harness.step(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    ASSERT_EQ(recorder->fractions->size(), 30u);
    EXPECT_EQ(recorder->fractions->back(), 1.0);
    EXPECT_NEAR(recorder->fractions->front(), 1.0 / 30, 1e-9);
}

// The first mark fires in frame 1; the 0.5 s delay ends at frame 30, where both following marks
// fire together; the 0.25 s delay plus the 0.25 s move end at frame 60, where the last mark fires.
TEST_F(ActionTest, InstantActionsInASequenceFireInTheFrameTheirTimeIsReached) {
    std::vector<int> firedAt;
    auto mark = [&] { return fw::CallFunc::create([&] { firedAt.push_back(frame()); }); };
    node->runAction(fw::Sequence::create(mark(), fw::DelayTime::create(0.5), mark(), mark(), fw::DelayTime::create(0.25),
                                         fw::MoveBy::create(0.25, {1, 0}), mark()));
    harness.step(70);
    EXPECT_EQ(firedAt, (std::vector<int>{1, 30, 30, 60}));
}

// The children end at 0.1, 0.3 and 0.6 s, which is frames 6, 18 and 36; after 35 frames the
// sequence is still running, and frame 36 ends it.
TEST_F(ActionTest, SequenceDurationIsTheExactSumAndItsChildrenEndOnTheirMarks) {
    auto a = std::make_shared<RecordingAction>(0.1);
    auto b = std::make_shared<RecordingAction>(0.2);
    auto c = std::make_shared<RecordingAction>(0.3);
    auto sequence = fw::Sequence::create(a, b, c);
    EXPECT_DOUBLE_EQ(sequence->duration(), 0.6);
    node->runAction(sequence);
    harness.step(6);
    EXPECT_EQ(a->fractions->back(), 1.0);
    EXPECT_TRUE(b->fractions->empty() || b->fractions->back() < 1e-6);  // b has only just started
    harness.step(12);
    EXPECT_EQ(b->fractions->back(), 1.0);
    harness.step(17);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    harness.step(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    for (const auto& r : {a, b, c}) {
        // Each child must get the fraction 1.0 exactly once, neither missed at its end nor
        // repeated by the parent.
        EXPECT_EQ(std::count(r->fractions->begin(), r->fractions->end(), 1.0), 1);
    }
}

// Frame steps add up to a little less than a child's start time; the child that begins then must
// still get a fraction of at least 0 (a power ease turns a negative one into NaN).
TEST_F(ActionTest, ChildOfASequenceNeverGetsANegativeFraction) {
    // The recorder and the eased move both start after the same 0.25 s delay, where the sums of
    // frame steps fall just short of the start time.
    auto recorded = std::make_shared<RecordingAction>(1.0);
    node->runAction(fw::Sequence::create(fw::DelayTime::create(0.25), recorded));
    node->runAction(fw::Sequence::create(fw::DelayTime::create(0.25),
                                         fw::EaseOut::create(fw::MoveTo::create(1.0, {110, 20}), 3.0)));
    // 90 frames is 1.5 s, enough for the 0.25 s delay and the 1 s move, with every frame checked
    // for NaN on the way.
    for (int i = 0; i < 90; ++i) {
        harness.step();
        ASSERT_FALSE(std::isnan(node->position().x)) << "frame " << i;
    }
    ASSERT_FALSE(recorded->fractions->empty());
    for (double t : *recorded->fractions) {
        EXPECT_GE(t, 0.0);
        EXPECT_LE(t, 1.0);
    }
    EXPECT_EQ(node->position(), Vec2(110, 20));
}

// The spawn's children last 0.25, 0.25 and 1.0 s; each short child must get one final update when
// it ends and then be left alone.
TEST_F(ActionTest, SpawnGivesAShortActionOneFinalUpdateAndLeavesItAlone) {
    auto shortOne = std::make_shared<RecordingAction>(0.25);
    auto move = fw::MoveTo::create(0.25, {50, 50});
    node->runAction(fw::Spawn::create(shortOne, move, fw::FadeOut::create(1.0)));
    harness.advance(0.25);
    EXPECT_EQ(node->position(), Vec2(50, 50));
    node->setPosition(0, 0);  // something else moves the node: the finished move must not fight it
    harness.advance(0.5);
    EXPECT_EQ(node->position(), Vec2(0, 0));
    EXPECT_EQ(std::count(shortOne->fractions->begin(), shortOne->fractions->end(), 1.0), 1);
    // 1.0 s has now passed, so the fade has ended and the spawn ends with it.
    harness.advance(0.25);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->opacity(), 0.0f);
}

// Each round takes 0.1 s, which is 6 frames: after 6 frames one round has run and x=10, and after
// 12 more all three have run, x=30, and the repeat is gone.
TEST_F(ActionTest, RepeatRunsItsRoundsBackToBackWithoutLosingTime) {
    int rounds = 0;
    node->setPosition(0, 0);
    node->runAction(fw::Repeat::create(
        fw::Sequence::create(fw::MoveBy::create(0.1, {10, 0}), fw::CallFunc::create([&] { ++rounds; })), 3));
    harness.step(6);
    EXPECT_EQ(rounds, 1);
    EXPECT_NEAR(node->position().x, 10.0f, 1e-4);
    harness.step(12);
    EXPECT_EQ(rounds, 3);
    EXPECT_NEAR(node->position().x, 30.0f, 1e-4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// A CallFunc has no duration, so all four rounds run in the first frame.
TEST_F(ActionTest, RepeatOfAnInstantActionRunsEveryRoundAtOnce) {
    int calls = 0;
    node->runAction(fw::Repeat::create(fw::CallFunc::create([&] { ++calls; }), 4));
    harness.step(1);
    EXPECT_EQ(calls, 4);
}

// The callback is due every 0.1 s, which is 6 frames, so 600 frames must give exactly 100 calls at
// frames 6, 12, ..., 600, with no drift across the rounds.
TEST_F(ActionTest, RepeatForeverKeepsExactRoundsOverManyFrames) {
    std::vector<int> firedAt;
    node->runAction(fw::RepeatForever::create(
        fw::Sequence::create(fw::DelayTime::create(0.1), fw::CallFunc::create([&] { firedAt.push_back(frame()); }))));
    harness.step(600);
    ASSERT_EQ(firedAt.size(), 100u);
    for (std::size_t i = 0; i < firedAt.size(); ++i) EXPECT_EQ(firedAt[i], static_cast<int>((i + 1) * 6));
}

// The node is not in the running scene, so its action is kept but not stepped; once the node is
// added, 0.25 s of the 0.5 s move gives x=5.
TEST_F(ActionTest, ActionsOfANodeThatIsNotRunningWait) {
    auto offstage = fw::Node::create();
    offstage->runAction(fw::MoveBy::create(0.5, {10, 0}));
    harness.step(60);
    EXPECT_EQ(offstage->position(), Vec2(0, 0));
    scene->addChild(offstage);
    harness.advance(0.25);
    EXPECT_NEAR(offstage->position().x, 5.0f, 1e-4);
}

// The fixture still holds node, so weak.lock would succeed; called staying false shows that the
// removed node's sequence no longer runs.
TEST_F(ActionTest, CallbackOfARemovedNodeDoesNothing) {
    bool called = false;
    std::weak_ptr<fw::Node> weak = node;
    node->runAction(fw::Sequence::create(fw::DelayTime::create(0.5), fw::CallFunc::create([weak, &called] {
                                             if (auto n = weak.lock()) called = true;
                                         })));
    harness.advance(0.25);
    node->removeFromParent();
    harness.advance(1.0);
    EXPECT_FALSE(called);
}

// removeFromParent(false) leaves the action and the scheduled callback in place; only dropping the
// last reference removes them, and neither may run afterwards.
TEST_F(ActionTest, ActionsOfADestroyedNodeAreDroppedWithoutRunning) {
    bool called = false;
    auto doomed = fw::Node::create();
    scene->addChild(doomed);
    doomed->runAction(fw::Sequence::create(fw::DelayTime::create(0.1), fw::CallFunc::create([&] { called = true; })));
    doomed->scheduleOnce([&] { called = true; }, 0.1);
    doomed->removeFromParent(false);  // no cleanup: only the destruction drops its work
    doomed.reset();
    harness.step(30);
    EXPECT_FALSE(called);
}

// The counts go from 3 to 2 when the 0.5 s move ends, to 1 when b is destroyed without cleanup,
// and back to before when a is removed with cleanup.
TEST_F(ActionTest, TheManagerCountsTheActionsOfLiveNodesOnly) {
    auto& manager = fw::Director::shared().actionManager();
    const std::size_t before = manager.numberOfRunningActions();
    auto a = fw::Node::create();
    auto b = fw::Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->runAction(fw::RepeatForever::create(fw::RotateBy::create(1.0, 90.0f)));
    a->runAction(fw::MoveBy::create(0.5, {10, 0}));
    b->runAction(fw::RepeatForever::create(fw::RotateBy::create(1.0, 90.0f)));
    EXPECT_EQ(manager.numberOfRunningActions(), before + 3);
    harness.advance(1.0);  // the move is done
    EXPECT_EQ(manager.numberOfRunningActions(), before + 2);
    b->removeFromParent(false);
    b.reset();  // gone without cleanup: its action no longer counts
    EXPECT_EQ(manager.numberOfRunningActions(), before + 1);
    a->removeFromParent(true);
    EXPECT_EQ(manager.numberOfRunningActions(), before);
}

// RemoveSelf takes the node out of the scene, which held its last reference, so the sequence ends
// there and the CallFunc after it never runs; the child still counted is node from SetUp.
TEST_F(ActionTest, CallbackThatRemovesItsOwnNodeEndsTheSequenceThere) {
    bool after = false;
    auto doomed = fw::Node::create();
    scene->addChild(doomed);
    doomed->runAction(fw::Sequence::create(fw::RemoveSelf::create(), fw::CallFunc::create([&] { after = true; })));
    doomed.reset();  // the scene holds the only reference now
    harness.step(2);
    EXPECT_EQ(scene->childrenCount(), 1u);
    EXPECT_FALSE(after);
}

// The first callback stops every action of its own node, sequence included, so the second callback
// never runs.
TEST_F(ActionTest, StopAllActionsFromACallbackStopsTheRestOfTheSequence) {
    int calls = 0;
    node->runAction(fw::Sequence::create(fw::CallFunc::create([&] {
                                             ++calls;
                                             node->stopAllActions();
                                         }),
                                         fw::CallFunc::create([&] { ++calls; })));
    harness.step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Only the tagged move is stopped: the position stays at (10,20) while the untagged fade reaches
// 0.5 after 0.5 s.
TEST_F(ActionTest, TagsFindAndStopActions) {
    auto move = fw::MoveBy::create(1.0, {10, 0});
    move->setTag(7);
    node->runAction(move);
    node->runAction(fw::FadeOut::create(1.0));
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    harness.advance(0.5);
    EXPECT_EQ(node->position(), Vec2(10, 20));
    EXPECT_NEAR(node->opacity(), 0.5f, 1e-4);
}

// node moves from (10,20) to (20,30), while the clone moves other from (0,0) to (10,10), so the
// two share no state.
TEST_F(ActionTest, ClonesRunIndependently) {
    auto other = fw::Node::create();
    scene->addChild(other);
    auto action = fw::Sequence::create(fw::MoveBy::create(0.5, {10, 0}), fw::MoveBy::create(0.5, {0, 10}));
    node->runAction(action);
    other->runAction(action->clone());
    harness.advance(1.0);
    EXPECT_EQ(node->position(), Vec2(20, 30));
    EXPECT_EQ(other->position(), Vec2(10, 10));
}

// go moves x by +10 and rotates by +90; its reverse undoes both, bringing x back to 10 and
// rotation back to 30 after 1.0 s.
TEST_F(ActionTest, ReverseUndoesARelativeSequence) {
    auto go = fw::Sequence::create(fw::MoveBy::create(0.25, {10, 0}), fw::RotateBy::create(0.25, 90.0f));
    node->runAction(fw::Sequence::create(go, go->reverse()));
    harness.advance(1.0);
    EXPECT_NEAR(node->position().x, 10.0f, 1e-4);
    EXPECT_NEAR(node->rotation(), 30.0f, 1e-4);
}

// Two MoveBys at once add their offsets instead of overwriting each other: x becomes 10+10 and y
// 20+10.
TEST_F(ActionTest, MoveBysRunningTogetherAddUp) {
    node->runAction(fw::MoveBy::create(1.0, {10, 0}));
    node->runAction(fw::MoveBy::create(1.0, {0, 10}));
    harness.advance(1.0);
    EXPECT_NEAR(node->position().x, 20.0f, 1e-4);
    EXPECT_NEAR(node->position().y, 30.0f, 1e-4);
}

// A game-defined ease: the eased fraction is the square root of t.
class EaseSqrt : public fw::ActionEase {
public:
    using fw::ActionEase::ActionEase;
    // clonedInner gives the clone its own copy of the inner action, so two running clones never
    // share a copy.
    std::shared_ptr<fw::Action> clone() const override { return std::make_shared<EaseSqrt>(clonedInner()); }
    // Only easeTime is overridden, so the base class applies it: 0.25 s of 1 s gives
    // sqrt(0.25)=0.5 to the recorder.
    double easeTime(double t) const override { return std::sqrt(t); }
};

// A game-defined ease that overrides update itself and halves what it passes on until the end.
class HalvingEase : public fw::EaseElasticOut {
public:
    using fw::EaseElasticOut::EaseElasticOut;
    // Overrides update itself and so skips the elastic curve of its base class; 1.0 is passed on
    // unchanged so the end state is still reached, and 0.5 becomes 0.25.
    void update(double t) override { inner()->update(t == 1.0 ? 1.0 : t / 2); }
};

TEST_F(ActionTest, GameCodeCanDefineItsOwnEases) {
    auto recorder = std::make_shared<RecordingAction>(1.0);
    node->runAction(std::make_shared<EaseSqrt>(recorder));
    harness.advance(0.25);
    EXPECT_NEAR(recorder->fractions->back(), 0.5, 1e-6);
    harness.advance(0.75);
    EXPECT_EQ(recorder->fractions->back(), 1.0);

    auto halved = std::make_shared<RecordingAction>(1.0);
    node->runAction(std::make_shared<HalvingEase>(halved));
    harness.advance(0.5);
    EXPECT_NEAR(halved->fractions->back(), 0.25, 1e-6);
    harness.advance(0.5);
    EXPECT_EQ(halved->fractions->back(), 1.0);
}

// Every ease must reach exactly the end state of the inner action after its 0.3 s (18 frames) and
// be removed, whatever its curve does on the way.
TEST_F(ActionTest, EaseWrappersLandExactlyOnTheInnerEndState) {
    const std::vector<std::function<fw::ActionPtr(fw::ActionIntervalPtr)>> wrappers = {
        [](auto a) { return fw::EaseIn::create(a, 3.0); },        [](auto a) { return fw::EaseOut::create(a, 3.0); },
        [](auto a) { return fw::EaseInOut::create(a, 3.0); },     [](auto a) { return fw::EaseElasticIn::create(a); },
        [](auto a) { return fw::EaseElasticOut::create(a); },     [](auto a) { return fw::EaseElasticInOut::create(a); },
        [](auto a) { return fw::EaseBounceIn::create(a); },       [](auto a) { return fw::EaseBounceOut::create(a); },
        [](auto a) { return fw::EaseBounceInOut::create(a); },    [](auto a) { return fw::EaseBackIn::create(a); },
        [](auto a) { return fw::EaseBackOut::create(a); },        [](auto a) { return fw::EaseBackInOut::create(a); },
        [](auto a) { return fw::EaseSineIn::create(a); },         [](auto a) { return fw::EaseSineOut::create(a); },
        [](auto a) { return fw::EaseSineInOut::create(a); },      [](auto a) { return fw::EaseExponentialIn::create(a); },
        [](auto a) { return fw::EaseExponentialOut::create(a); }, [](auto a) { return fw::EaseExponentialInOut::create(a); },
    };
    for (std::size_t i = 0; i < wrappers.size(); ++i) {
        SCOPED_TRACE(i);
        node->setPosition(0, 0);
        node->runAction(wrappers[i](fw::MoveTo::create(0.3, {100, -40})));
        harness.advance(0.3);
        EXPECT_EQ(node->position(), Vec2(100, -40));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

// Spawn and sequence both last 0.5 s, which is 30 frames, so the loop runs exactly to their end;
// an overshooting ease must push the composite past x=100 and then land on 100 exactly.
TEST_F(ActionTest, AnOvershootingEaseCarriesSpawnsAndSequencesBeyondTheirEndAndBack) {
    struct Case {
        const char* name;
        std::function<fw::ActionPtr(fw::ActionIntervalPtr)> ease;
        std::function<fw::ActionIntervalPtr()> inner;
    };
    const auto spawn = [] { return fw::Spawn::create(fw::MoveTo::create(0.5, {100, 0}), fw::ScaleTo::create(0.25, 1.0f)); };
    const auto sequence = [] { return fw::Sequence::create(fw::ScaleTo::create(0.25, 1.0f), fw::MoveTo::create(0.25, {100, 0})); };
    const std::vector<Case> cases = {
        {"back out around a spawn", [](auto a) { return fw::EaseBackOut::create(a); }, spawn},
        {"elastic out around a spawn", [](auto a) { return fw::EaseElasticOut::create(a); }, spawn},
        {"back out around a sequence", [](auto a) { return fw::EaseBackOut::create(a); }, sequence},
        {"elastic out around a sequence", [](auto a) { return fw::EaseElasticOut::create(a); }, sequence},
        {"back in-out around a sequence", [](auto a) { return fw::EaseBackInOut::create(a); }, sequence},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops what the previous case left running, so only this case's ease moves the node.
        node->stopAllActions();
        node->setPosition(0, 0);
        node->runAction(c.ease(c.inner()));
        float furthest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            harness.step();
            furthest = std::max(furthest, node->position().x);
        }
        EXPECT_GT(furthest, 102.0f);  // beyond the end...
        EXPECT_EQ(node->position(), Vec2(100, 0));  // ...and back on it
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

}  // namespace

namespace {

// Running a move that is already running on node gives other a copy of it: node goes from (10,20)
// to (20,20) and other from (0,0) to (10,0), each on its own.
TEST_F(ActionTest, RunningARunningActionAgainRunsACopy) {
    auto other = fw::Node::create();
    scene->addChild(other);
    auto move = fw::MoveBy::create(1.0, {10, 0});
    node->runAction(move);
    const auto second = other->runAction(move);
    EXPECT_NE(second, move);
    harness.advance(1.0);
    EXPECT_EQ(node->position(), Vec2(20, 20));
    EXPECT_EQ(other->position(), Vec2(10, 0));
}

}  // namespace
