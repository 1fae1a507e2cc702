/*
 * Builds the three-beam Penrose figure. Each beam starts its conveyor cycle at a different side
 * and is turned 0, 120 or -120 degrees. Each is placed at its point of the figure, with iPad
 * positions 2.4 times the phone ones. Beams are tagged with their side number so beam() can find
 * them.
 */
#include "worldart/KPPenroseNode.h"

#include "model/KPDeviceHelper.h"
#include "worldart/KPPenroseBeamNode.h"

namespace zel {
namespace {

struct BeamPlace {
    int sideId;
    float rotation;  // degrees, clockwise
    fw::Vec2 position;  // phone points from the figure's origin
};

constexpr BeamPlace kBeams[] = {
    {1, 0.0f, {-12.862525f, 90.73548f}},
    {2, 120.0f, {59.7821f, 11.76895f}},
    {3, -120.0f, {-44.857407f, -11.8731f}},
};

}  // namespace

std::shared_ptr<KPPenroseNode> KPPenroseNode::initPenroseNode() {
    auto figure = std::make_shared<KPPenroseNode>();
    const float factor = KPDeviceHelper::isiPad() ? 2.4f : 1.0f;
    for (const BeamPlace& place : kBeams) {
        auto beam = KPPenroseBeamNode::initPenroseBeamNodeWithStartingSideNid(place.sideId);
        beam->setRotation(place.rotation);
        beam->setPosition(place.position.x * factor, place.position.y * factor);
        // The tag equals sideId, which is the key beam() looks up.
        beam->setTag(place.sideId);
        figure->addChild(beam);
    }
    return figure;
}

std::shared_ptr<KPPenroseBeamNode> KPPenroseNode::beam(int sideId) const {
    // Gives null when no child has the tag or the child is not a beam.
    return std::dynamic_pointer_cast<KPPenroseBeamNode>(getChildByTag(sideId));
}

}  // namespace zel
