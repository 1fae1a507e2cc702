#pragma once
// One line of a dial line circle: a thin tinted stroke that springs up on the node's local x axis,
// glides along it while it grows, rests, then shoots on while it shrinks and removes the node.
// The circle turns each line node so that its x axis is a ray from the circle's centre.
//
// Timeline (seconds): the initial delay, 6.0 of elastic glide to midPos growing to scale 1, 2.0 of
// rest, 1.0 to endPos shrinking to 0.01 (ease-in 4), then the node leaves its parent.
#include <memory>

#include "fw/Geometry.h"
#include "fw/Node.h"

namespace fw {
class Sprite;
}

namespace zel {

class KPDialLineNode : public fw::Node {
public:
    static constexpr float kRestScale = 0.01f;

    // The line at index nid of its circle, in one of the circle's travel styles (see
    // setPrefabVarient), already running; its start waits initialDelay(nid, styleVariant).
    static std::shared_ptr<KPDialLineNode> create(int nid, int styleVariant);

    // The travel of a style, in device points on the local x axis: 0 inward (250 → 100 → 50),
    // 1 outward (30 → 70 → 100), any other inward and back out (150 → 120 → 150); 2.4 times on iPad.
    void setPrefabVarient(int variant);
    // Lines of one circle start in waves: 0.1 s apart per step of nid modulo (variant + 1).
    static double initialDelay(int nid, int variant);
    void runActionShootingInwardWithInitialDelay(float delay);
    // Stops the line at once and takes it out of the tree.
    void stopSequence();

    int nid() const { return nid_; }
    fw::Vec2 startPos() const { return startPos_; }
    fw::Vec2 midPos() const { return midPos_; }
    fw::Vec2 endPos() const { return endPos_; }
    const std::shared_ptr<fw::Sprite>& dialLineSprite() const { return dialLineSprite_; }

private:
    std::shared_ptr<fw::Sprite> dialLineSprite_;
    int nid_ = 0;
    fw::Vec2 startPos_;
    fw::Vec2 midPos_;
    fw::Vec2 endPos_;
};

}  // namespace zel
