// The beyond band's spawn kinds: the seven that take a slot and the extras (arcs, dial line
// circles) that some of them drop at their centre.
#include <cmath>

#include "fw/Actions.h"
#include "fw/Sprite.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPDialLineCircleNode.h"
#include "worldart/KPWorldBeyondNode.h"
#include "worldart/KPWorldRandom.h"

namespace zel {
namespace {

// Every spawn starts and ends at this scale: growHoldShrink shrinks the piece back to it, so a
// piece is barely visible when its end callback removes it.
constexpr float kSeedScale = 0.01f;
constexpr double kGrowSeconds = 2.0;
constexpr double kShrinkSeconds = 2.0;
constexpr float kTurnPerLoop = 22.5f;
constexpr double kArcFadeSeconds = 0.3;
// Arc i gets scale fullScale × 0.125 × i, so with a fullScale of 0.6 the arcs run 0, 0.075 and so
// on up to 0.525.
constexpr int kSwirlArcs = 8;

using Steps = std::vector<std::shared_ptr<fw::FiniteTimeAction>>;

// 6, 8 or 10 s, a third each (12 at r = 1).
double holdTime() {
    // With unit() at 0.5, raw is 4.5, floor gives 4 and the hold is 8 s; the cast to float happens
    // before floor.
    const double raw = KPWorldRandom::unit() * 3.0 + 3.0;
    return 2.0 * static_cast<int>(std::floor(static_cast<float>(raw)));
}

// Grows to fullScale, holds, shrinks back to the seed scale.
Steps growHoldShrink(float fullScale, double hold) {
    // The piece lives 2 + hold + 2 s before the end callback runs, e.g. 12 s for an 8 s hold; the
    // shrink eases in harder (rate 4) than the grow eases out (rate 2).
    return {fw::EaseOut::create(fw::ScaleTo::create(kGrowSeconds, fullScale), 2.0), fw::DelayTime::create(hold),
            fw::EaseIn::create(fw::ScaleTo::create(kShrinkSeconds, kSeedScale), 4.0)};
}

void removePiece(fw::Node& piece) { piece.removeFromParent(true); }

}  // namespace

std::shared_ptr<fw::Sprite> KPWorldBeyondNode::tintedSeed(const std::string& frame) {
    auto sprite = fw::Sprite::createWithSpriteFrameName(frame);
    tintARandomColor(*sprite, kExcludeNoColor);
    sprite->setScale(kSeedScale);
    return sprite;
}

void KPWorldBeyondNode::playInSlot(const Slot& slot, const std::shared_ptr<fw::Node>& piece, Steps steps,
                                   std::function<void(fw::Node&)> end) {
    // Weak pointers keep the queued callback from holding the world or the piece alive;
    // shared_from_this needs the world to be owned by a shared_ptr already.
    const auto weakWorld = std::weak_ptr<KPWorldBeyondNode>(std::static_pointer_cast<KPWorldBeyondNode>(shared_from_this()));
    const std::weak_ptr<fw::Node> weakPiece = piece;
    // If stageGeneration_ has moved on by the time the sequence ends, the callback does nothing:
    // for a spawn from an earlier stage, neither end nor the slot release runs.
    const std::uint64_t generation = stageGeneration_;
    steps.push_back(fw::CallFunc::create([weakWorld, weakPiece, uid = slot.uid, generation, end = std::move(end)] {
        const auto world = weakWorld.lock();
        if (!world || world->stageGeneration_ != generation) return;
        if (const auto gone = weakPiece.lock()) end(*gone);
        // The slot is released even when the piece is already gone, as long as the world and the
        // generation still match.
        world->releaseALocationSpotByUid(uid);
    }));
    // The callback is the last step, so the slot stays taken through the grow, the hold and the
    // shrink.
    piece->runAction(fw::Sequence::create(std::move(steps)));
    addChild(piece);
}

void KPWorldBeyondNode::spawnADancingPrimitive() {
    const auto slot = getAnAvailableLocationForAnimation();
    // With no free slot the spawn is dropped; nothing retries it.
    if (!slot) return;
    auto shape = getARandomShape();
    tintARandomColor(*shape, kExcludeNoColor);
    shape->setScale(kSeedScale);
    shape->setPosition(pointOf(*slot));
    runActionAsDancingInSpace(*shape);
    playInSlot(*slot, shape, growHoldShrink(0.7f, holdTime()), removePiece);
}

void KPWorldBeyondNode::spawnAStar() {
    const auto slot = getAnAvailableLocationForAnimation();
    if (!slot) return;
    auto star = tintedSeed("bw_star.png");
    star->setPosition(pointOf(*slot));
    runActionContinusRotation(*star, 1.0f + KPWorldRandom::unit(), kTurnPerLoop);
    playInSlot(*slot, star, growHoldShrink(0.5f, holdTime()), removePiece);
}

void KPWorldBeyondNode::spawnASwirl() {
    const auto slot = getAnAvailableLocationForAnimation();
    if (!slot) return;
    auto circle = tintedSeed("bw_circle.png");
    const fw::Vec2 point = pointOf(*slot);
    circle->setPosition(point);
    const float sizeDraw = KPWorldRandom::unit();
    const float turnDraw = KPWorldRandom::unit();
    runActionContinusRotation(*circle, 1.0f + turnDraw, kTurnPerLoop);
    // A sizeDraw of 0.5 gives 0.5 × 0.3 + 0.5 = 0.65; the range runs from 0.5 up to 0.8.
    const auto fullScale = static_cast<float>(sizeDraw * 0.3 + 0.5);
    const double hold = holdTime();
    playInSlot(*slot, circle, growHoldShrink(fullScale, hold), removePiece);

    // Eight arcs growing from nothing to seven eighths of the circle, 0.3 s apart, each sweeping
    // `step` degrees more than the one before.
    const float base = KPWorldRandom::unit() * 360.0f;
    const float sign = KPWorldRandom::unit() > 0.5f ? 1.0f : -1.0f;
    // The magnitude is 30 to 120 degrees; with base 10 and step 60, arc 3 turns 10 + 180 = 190
    // degrees.
    const float step = sign * (KPWorldRandom::unit() * 90.0f + 30.0f);
    for (int i = 0; i < kSwirlArcs; ++i) {
        const auto n = static_cast<float>(i);
        // Each arc turns for the circle's hold time. The last one starts after 2.1 s, so it fades
        // out by about 2.7 + hold s, before the circle's own end at 4 + hold s.
        spawnAPartCircleAt(point, fullScale * 0.125f * n, static_cast<float>(hold), base + step * n,
                           static_cast<float>(i * 0.3));
    }
}

// Arcs take no slot and have no generation check. The sequence waits, fades in, turns, fades out
// and then removes the arc itself.
void KPWorldBeyondNode::spawnAPartCircleAt(fw::Vec2 point, float scale, float duration, float angle, float delay) {
    auto arc = fw::Sprite::createWithSpriteFrameName("bw_part_circle.png");
    tintARandomColor(*arc, kExcludeNoColor);
    // The pivot lies 2.1 widths to the arc's left: turning, the arc circles the point.
    arc->setAnchorPoint({-2.1f, 0.5f});
    arc->setPosition(point);
    arc->setScale(scale);
    // The transparent start keeps the arc unseen during its delay.
    arc->setOpacity(0.0f);
    arc->runAction(fw::Sequence::create(fw::DelayTime::create(delay), fw::FadeIn::create(kArcFadeSeconds),
                                        fw::RotateBy::create(duration, angle), fw::FadeOut::create(kArcFadeSeconds),
                                        fw::RemoveSelf::create(true)));
    addChild(arc);
}

void KPWorldBeyondNode::spawnARandomPartCircleAt(fw::Vec2 point) {
    // Scale 0.2 to 1.0, a turn of 6 to 11 s and an angle between −360 and 360 degrees; a unit() of
    // 0.25 gives −180.
    const auto scale = static_cast<float>(KPWorldRandom::unit() * 0.8 + 0.2);
    const auto duration = static_cast<float>(KPWorldRandom::unit() * 5.0 + 6.0);
    const auto angle = static_cast<float>((2.0 * KPWorldRandom::unit() - 1.0) * 360.0);
    spawnAPartCircleAt(point, scale, duration, angle, 0.0f);
}

void KPWorldBeyondNode::spawnADialLineCircleAt(fw::Vec2 point) {
    auto circle = KPDialLineCircleNode::createWithRandomValues();
    circle->setPosition(point);
    // The circle turns for 9 to 14 s. Then stopSequence is called, but only if the circle still
    // exists; this sequence itself never removes the circle.
    const double duration = KPWorldRandom::unit() * 5.0 + 9.0;
    const auto angle = static_cast<float>((2.0 * KPWorldRandom::unit() - 1.0) * 360.0);
    const std::weak_ptr<KPDialLineCircleNode> weakCircle = circle;
    circle->runAction(fw::Sequence::create(fw::RotateBy::create(duration, angle), fw::CallFunc::create([weakCircle] {
        if (const auto ending = weakCircle.lock()) ending->stopSequence();
    })));
    addChild(circle);
}

}  // namespace zel
