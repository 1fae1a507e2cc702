/*
 * Draws a ring of kSpokes fading spokes once and starts hidden. While animating, it turns the ring
 * one whole spoke at a time; startAnimating and stopAnimating switch the visibility together with
 * the repeating action.
 */
#include "app/KPLoadingSpinner.h"

#include <cmath>
#include <numbers>

#include "fw/Actions.h"
#include "fw/DrawNode.h"

namespace zel {

std::shared_ptr<KPLoadingSpinner> KPLoadingSpinner::create(float radius) {
    auto spinner = std::make_shared<KPLoadingSpinner>();
    spinner->build(radius);
    return spinner;
}

void KPLoadingSpinner::build(float radius) {
    setContentSize({radius * 2.0f, radius * 2.0f});
    setAnchorPoint({0.5f, 0.5f});
    auto spokes = fw::DrawNode::create();
    spokes->setPosition(radius, radius);
    for (int i = 0; i < kSpokes; ++i) {
        // Spoke 0 points straight up, and later spokes run clockwise because the angle falls as i
        // grows.
        const float angle = static_cast<float>(std::numbers::pi / 2.0 - 2.0 * std::numbers::pi * i / kSpokes);
        const fw::Vec2 direction{std::cos(angle), std::sin(angle)};
        // Spoke 0 is opaque and each later spoke is fainter, down to just above 0.25 for the last.
        const float alpha = 1.0f - 0.75f * static_cast<float>(i) / kSpokes;
        // Each spoke runs from 45% to 90% of the radius, drawn 9% of the radius thick in a mid
        // grey.
        spokes->drawSegment({direction.x * radius * 0.45f, direction.y * radius * 0.45f},
                            {direction.x * radius * 0.9f, direction.y * radius * 0.9f}, radius * 0.09f,
                            {0.45f, 0.45f, 0.45f, alpha});
    }
    spokes->setName("spokes");
    addChild(spokes);
    setVisible(false);
}

void KPLoadingSpinner::startAnimating() {
    // The flag keeps a repeat start from stacking a second rotation action.
    if (animating_) return;
    animating_ = true;
    setVisible(true);
    // Whole spoke steps, as the platform's spinner turns.
    const float step = 360.0f / kSpokes;
    runAction(fw::RepeatForever::create(fw::Sequence::create(fw::DelayTime::create(kStepSeconds),
                                                             fw::CallFuncN::create([step](fw::Node& node) {
                                                                 // fmod keeps the rotation within 0 to 360 however
                                                                 // long the spinner turns.
                                                                 node.setRotation(std::fmod(node.rotation() + step, 360.0f));
                                                             }))));
}

void KPLoadingSpinner::stopAnimating() {
    animating_ = false;
    stopAllActions();
    setVisible(false);
}

}  // namespace zel
