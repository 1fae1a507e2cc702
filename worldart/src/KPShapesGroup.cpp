#include "worldart/KPShapesGroup.h"

#include <cmath>
#include <utility>
#include <vector>

#include "fw/Actions.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "worldart/KPWorldBeyondNode.h"
#include "worldart/KPWorldRandom.h"

namespace zel {
namespace {

using fw::FiniteTimeActionPtr;
using SpritePtr = std::shared_ptr<fw::Sprite>;

constexpr double kEaseRate = 4.0;
constexpr int kTearDropCount = 20;
constexpr int kSplashShapeCount = 7;
// 2π/7 in single precision: the splash's directions are k times it, taken in single precision.
constexpr float kSplashStep = 0.8975979f;

float unit() { return KPWorldRandom::unit(); }

bool onIPad() { return KPDeviceHelper::isiPad(); }

// base + spread·r, grown for the iPad in double precision and used in single precision.
float randomDistance(float base, float spread) {
    const float phone = base + spread * unit();
    return onIPad() ? static_cast<float>(static_cast<double>(phone) * 2.4) : phone;
}

float fixedDistance(float phone, float pad) { return onIPad() ? pad : phone; }

std::shared_ptr<fw::ActionInterval> easeIn(std::shared_ptr<fw::ActionInterval> inner) {
    return fw::EaseIn::create(std::move(inner), kEaseRate);
}
std::shared_ptr<fw::ActionInterval> easeOut(std::shared_ptr<fw::ActionInterval> inner) {
    return fw::EaseOut::create(std::move(inner), kEaseRate);
}
std::shared_ptr<fw::ActionInterval> easeInOut(std::shared_ptr<fw::ActionInterval> inner) {
    return fw::EaseInOut::create(std::move(inner), kEaseRate);
}
std::shared_ptr<fw::ActionInterval> elasticOut(std::shared_ptr<fw::ActionInterval> inner) {
    return fw::EaseElasticOut::create(std::move(inner));
}

// Ends a shape's own choreography. Holds the shape weakly: an action never keeps its own shape
// alive, and a shape already gone (its group removed first) is left alone.
FiniteTimeActionPtr removeShape(const SpritePtr& shape) {
    return fw::CallFunc::create([weak = std::weak_ptr<fw::Sprite>(shape)] {
        if (const auto alive = weak.lock()) alive->removeFromParent(true);
    });
}

void runSteps(fw::Node& node, std::vector<FiniteTimeActionPtr> steps) { node.runAction(fw::Sequence::create(std::move(steps))); }

// Tints the two shapes of a pair. The second excludes the first one's colour index; a top draw
// (r = 1) answers an index past the palette that shares the last colour, so the second is also
// drawn again while its colour matches.
void tintPair(fw::Sprite& first, fw::Sprite& second) {
    const int firstIndex = KPWorldBeyondNode::tintARandomColor(first, KPWorldBeyondNode::kExcludeNoColor);
    KPWorldBeyondNode::tintARandomColor(second, firstIndex);
    while (second.color() == first.color()) KPWorldBeyondNode::tintARandomColor(second, firstIndex);
}

// One bout of the fighting pair seen from the shape that is hit: the other lands on it, and 0.11 s
// later it is knocked away by `distance`, spinning twice.
std::shared_ptr<fw::ActionInterval> knockedAway(float distance) {
    return fw::Sequence::create(
        fw::DelayTime::create(0.11),
        fw::Spawn::create(easeOut(fw::MoveBy::create(0.89, {0.0f, distance})), easeOut(fw::RotateBy::create(0.89, 720.0f))));
}

// One 3.0 s swing of a big-and-small shape: by `first`, rest, by `second`, rest.
std::shared_ptr<fw::ActionInterval> swing(float first, float second) {
    return fw::Sequence::create(elasticOut(fw::RotateBy::create(1.0, first)), fw::DelayTime::create(0.5),
                                elasticOut(fw::RotateBy::create(1.0, second)), fw::DelayTime::create(0.5));
}

// 90 to 270 degrees.
float swingAngle() { return 90.0f + 180.0f * unit(); }

}  // namespace

std::shared_ptr<KPShapesGroup> KPShapesGroup::initAsFightingPairs() {
    auto group = std::make_shared<KPShapesGroup>();
    const float d1 = randomDistance(50.0f, 50.0f);
    const float d2 = randomDistance(50.0f, 50.0f);
    const SpritePtr top = KPWorldBeyondNode::getARandomPrimitiveShape();
    const SpritePtr bottom = KPWorldBeyondNode::getARandomPrimitiveShape();
    tintPair(*top, *bottom);
    top->setPosition(0.0f, d1);
    top->setRotation(0.0f);
    bottom->setPosition(0.0f, 0.0f);
    bottom->setRotation(180.0f);

    // The top shape drops onto the bottom one's place, then is knocked back up.
    const auto topBout = fw::Sequence::create(elasticOut(fw::MoveBy::create(1.0, {0.0f, -d1})), fw::DelayTime::create(0.5),
                                              knockedAway(d1), fw::DelayTime::create(0.5));
    runSteps(*top, {fw::Repeat::create(topBout, 4), easeInOut(fw::ScaleTo::create(1.5, 0.01f)), removeShape(top)});
    // The bottom shape is knocked down, then springs back as the top one is knocked up.
    const auto bottomBout = fw::Sequence::create(knockedAway(-d2), fw::DelayTime::create(0.5),
                                                 elasticOut(fw::MoveBy::create(1.0, {0.0f, d2})), fw::DelayTime::create(0.5));
    runSteps(*bottom, {fw::Repeat::create(bottomBout, 5), easeInOut(fw::ScaleTo::create(1.5, 0.01f)), removeShape(bottom)});

    group->addChild(top, 0);
    group->addChild(bottom, 0);
    return group;
}

std::shared_ptr<KPShapesGroup> KPShapesGroup::initAsBigAndSmall() {
    auto group = std::make_shared<KPShapesGroup>();
    const SpritePtr big = KPWorldBeyondNode::getARandomPrimitiveShape();
    const SpritePtr small = KPWorldBeyondNode::getARandomPrimitiveShape();
    tintPair(*big, *small);
    big->setScale(big->scale() * 2.5f);
    const float a1 = swingAngle();
    const float a2 = swingAngle();
    const float a3 = swingAngle();
    const float a4 = swingAngle();
    // Drawn apart, the two angles of a shape leave it turned a little further at each cycle.
    big->runAction(fw::RepeatForever::create(swing(a1, -a2)));
    small->runAction(fw::RepeatForever::create(swing(-a3, a4)));
    group->addChild(big, 0);
    group->addChild(small, 0);
    return group;
}

std::shared_ptr<KPShapesGroup> KPShapesGroup::initTearDrops() {
    auto group = std::make_shared<KPShapesGroup>();
    const float x0 = fixedDistance(50.0f, 120.0f);
    const float xSpread = fixedDistance(90.0f, 216.0f);
    const float y0 = fixedDistance(30.0f, 72.0f);
    const float ySpread = fixedDistance(60.0f, 144.0f);
    const float fall = fixedDistance(100.0f, 240.0f);
    for (int i = 0; i < kTearDropCount; ++i) {
        const SpritePtr drop = fw::Sprite::createWithSpriteFrameName("bw_teardrop.png");
        drop->setScale(0.01f);
        const float x = x0 - xSpread * unit();
        const float y = y0 - ySpread * unit();
        drop->setPosition(x, y);
        KPWorldBeyondNode::tintARandomColor(*drop, KPWorldBeyondNode::kExcludeNoColor);
        // Swells as it starts to fall, then slows down and shrinks away in the last 0.7 s.
        runSteps(*drop, {fw::DelayTime::create(0.2 * i),
                         fw::Spawn::create(fw::ScaleTo::create(1.4, 1.0f), easeIn(fw::MoveBy::create(2.0, {0.0f, -fall}))),
                         fw::Spawn::create(easeOut(fw::MoveBy::create(2.0, {0.0f, -1.5f * fall})),
                                           fw::Sequence::create(fw::DelayTime::create(1.3), easeOut(fw::ScaleTo::create(0.7, 0.01f)))),
                         removeShape(drop)});
        group->addChild(drop, 0);
    }
    return group;
}

std::shared_ptr<KPShapesGroup> KPShapesGroup::initAsCollideAndBreak() {
    auto group = std::make_shared<KPShapesGroup>();
    const float d = randomDistance(50.0f, 50.0f);
    const SpritePtr top = KPWorldBeyondNode::getARandomPrimitiveShape();
    const SpritePtr bottom = KPWorldBeyondNode::getARandomPrimitiveShape();
    tintPair(*top, *bottom);
    top->setPosition(0.0f, d);
    top->setRotation(0.0f);
    top->setScale(0.01f);
    bottom->setPosition(0.0f, -d);
    bottom->setRotation(180.0f);
    bottom->setScale(0.01f);

    runSteps(*top, {easeOut(fw::ScaleTo::create(1.0, 0.4f)), fw::DelayTime::create(2.0),
                    easeIn(fw::MoveBy::create(1.0, {0.0f, -d})), removeShape(top)});
    // The bottom shape's end also bursts the splash; removing the shape stops its own actions, so
    // both happen in one call.
    auto burst = fw::CallFunc::create([shape = std::weak_ptr<fw::Sprite>(bottom),
                                       owner = std::weak_ptr<KPShapesGroup>(group)] {
        const auto alive = shape.lock();
        if (!alive) return;
        alive->removeFromParent(true);
        if (const auto splashGroup = owner.lock()) splashGroup->spawnSplash();
    });
    runSteps(*bottom, {easeOut(fw::ScaleTo::create(1.0, 0.4f)), fw::DelayTime::create(2.0),
                       easeIn(fw::MoveBy::create(1.0, {0.0f, d})), burst});

    group->addChild(top, 0);
    group->addChild(bottom, 0);
    return group;
}

void KPShapesGroup::spawnSplash() {
    for (int k = 0; k < kSplashShapeCount; ++k) {
        const SpritePtr shape = KPWorldBeyondNode::getARandomPrimitiveShape();
        shape->setScale(0.01f);
        shape->setPosition(0.0f, 0.0f);
        const float distance = randomDistance(30.0f, 120.0f);
        KPWorldBeyondNode::tintARandomColor(*shape, KPWorldBeyondNode::kExcludeNoColor);
        const float scale = 0.2f + 0.1f * unit();
        const float turn = -360.0f + 720.0f * unit();
        const float direction = static_cast<float>(k) * kSplashStep;
        const fw::Vec2 target{distance * std::cos(direction), distance * std::sin(direction)};
        runSteps(*shape, {fw::Spawn::create(fw::ScaleTo::create(0.2, scale), fw::RotateBy::create(6.0, turn),
                                            easeOut(fw::MoveTo::create(6.0, target))),
                          easeInOut(fw::ScaleTo::create(0.5, 0.01f)), removeShape(shape)});
        addChild(shape, 0);
    }
}

void KPShapesGroup::stopSequence() {
    stopAllActions();
    // A group already off its parent is cleaned up all the same, so that nothing of it resumes.
    if (parent() != nullptr) {
        removeFromParent(true);
    } else {
        cleanup();
    }
}

}  // namespace zel
