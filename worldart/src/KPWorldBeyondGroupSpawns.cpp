// The beyond band's spawn kinds that play a shapes group in their slot. The group animates by
// itself; the slot's sequence only brings it in, holds it and ends it with stopSequence.
#include "fw/Actions.h"
#include "worldart/KPShapesGroup.h"
#include "worldart/KPWorldBeyondNode.h"
#include "worldart/KPWorldRandom.h"

namespace zel {
namespace {

// Groups start at 1% of full size. growIn takes them to 1, and the big-and-small group shrinks
// back to this size.
constexpr float kSeedScale = 0.01f;
constexpr double kEaseRate = 4.0;

// The ending handed to playInSlot; a piece that is not a KPShapesGroup is left alone.
void endGroup(fw::Node& piece) {
    if (auto* group = dynamic_cast<KPShapesGroup*>(&piece)) group->stopSequence();
}

// One second of eased growth to full scale.
std::shared_ptr<fw::FiniteTimeAction> growIn() {
    return fw::EaseOut::create(fw::ScaleTo::create(1.0, 1.0f), kEaseRate);
}

// A random turn of the whole group, 0 to 180 degrees.
float randomTurn() { return KPWorldRandom::unit() * 180.0f; }

}  // namespace

// Does nothing when every slot is taken. Otherwise the group grows for 1 s and holds for 12 s
// before endGroup, with two part circles at the same point.
void KPWorldBeyondNode::spawnAFightingPair() {
    const auto slot = getAnAvailableLocationForAnimation();
    if (!slot) return;
    auto group = KPShapesGroup::initAsFightingPairs();
    const fw::Vec2 point = pointOf(*slot);
    group->setPosition(point);
    group->setRotation(randomTurn());
    group->setScale(kSeedScale);
    playInSlot(*slot, group, {growIn(), fw::DelayTime::create(12.0)}, endGroup);
    spawnARandomPartCircleAt(point);
    spawnARandomPartCircleAt(point);
}

// Grows for 1 s, holds for 7.5 s and shrinks for 1.5 s: 10 s in all before endGroup.
void KPWorldBeyondNode::spawnABigAndSmall() {
    const auto slot = getAnAvailableLocationForAnimation();
    if (!slot) return;
    auto group = KPShapesGroup::initAsBigAndSmall();
    const fw::Vec2 point = pointOf(*slot);
    group->setPosition(point);
    group->setRotation(randomTurn());
    group->setScale(kSeedScale);
    playInSlot(*slot, group,
               {growIn(), fw::DelayTime::create(7.5), fw::EaseIn::create(fw::ScaleTo::create(1.5, kSeedScale), kEaseRate)},
               endGroup);
    spawnADialLineCircleAt(point);
    spawnARandomPartCircleAt(point);
    spawnARandomPartCircleAt(point);
}

// Tear drops keep their full size and get no turn; they are held for 8 s.
void KPWorldBeyondNode::spawnATearDropGroup() {
    const auto slot = getAnAvailableLocationForAnimation();
    if (!slot) return;
    auto group = KPShapesGroup::initTearDrops();
    group->setPosition(pointOf(*slot));
    playInSlot(*slot, group, {fw::DelayTime::create(8.0)}, endGroup);
}

// Starts at full size, turned at random, and is held for 12 s.
void KPWorldBeyondNode::spawnACollideAndBreak() {
    const auto slot = getAnAvailableLocationForAnimation();
    if (!slot) return;
    auto group = KPShapesGroup::initAsCollideAndBreak();
    const fw::Vec2 point = pointOf(*slot);
    group->setPosition(point);
    group->setRotation(randomTurn());
    playInSlot(*slot, group, {fw::DelayTime::create(12.0)}, endGroup);
    spawnADialLineCircleAt(point);
    spawnARandomPartCircleAt(point);
}

}  // namespace zel
