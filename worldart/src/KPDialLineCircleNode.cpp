/*
 * Builds a fan of dial lines that share one travel style drawn at random. Each line is rotated by
 * an even share of the fan's angle, and stopSequence stops and removes the whole fan.
 */
#include "worldart/KPDialLineCircleNode.h"

#include <cmath>

#include "worldart/KPDialLineNode.h"
#include "worldart/KPWorldRandom.h"

namespace zel {

std::shared_ptr<KPDialLineCircleNode> KPDialLineCircleNode::createWithRandomValues() {
    // Gives 30 to 60 lines if unit() reaches 1, and a fan of 90 to 360 degrees.
    const int count = 30 + static_cast<int>(KPWorldRandom::unit() * 30.0f);
    const int maxAngle = 90 + static_cast<int>(KPWorldRandom::unit() * 270.0f);
    return create(count, static_cast<float>(maxAngle));
}

std::shared_ptr<KPDialLineCircleNode> KPDialLineCircleNode::create(int count, float maxAngle) {
    auto circle = std::make_shared<KPDialLineCircleNode>();
    // Three styles; r = 1 gives 3, which travels like 2.
    const int variant = static_cast<int>(std::floor(KPWorldRandom::unit() * 3.0f));
    for (int i = 0; i < count; ++i) {
        auto line = KPDialLineNode::create(i, variant);
        // With 30 lines over 90 degrees the lines sit 3 degrees apart, from 0 to -87.
        line->setRotation(-(maxAngle / static_cast<float>(count) * static_cast<float>(i)));
        circle->addChild(line);
    }
    return circle;
}

void KPDialLineCircleNode::stopSequence() {
    stopAllActions();
    // Removing with cleanup also drops the node's scheduled work.
    removeFromParent(true);
}

}  // namespace zel
