#pragma once
// One coloured segment of a penrose beam: the beam's base shape mirrored top to bottom over an
// extra shape of the same colour that swings into place as the segment arrives home.
//
// The extra shape pivots on its bottom-left corner; it rests at 0 degrees until first swung or
// jumped, a swing runs from 30 to -30 degrees (clockwise positive) in 2 s, eased in at rate 2, and
// a jump puts it at -30 at once.
#include <memory>

#include "fw/Node.h"

namespace fw {
class Sprite;
}

namespace zel {

class KPPenroseSingleSideCompositeNode : public fw::Node {
public:
    static constexpr float kSwingStartDegrees = 30.0f;
    static constexpr float kSwingEndDegrees = -30.0f;
    static constexpr double kSwingSeconds = 2.0;
    static constexpr double kSwingEaseRate = 2.0;

    static std::shared_ptr<KPPenroseSingleSideCompositeNode> initSingleSideCompositeNodeWithColor(fw::Color3B color);

    void animateExtraShape();
    void jumpExtraShapeToEnd();

    const std::shared_ptr<fw::Sprite>& baseShape() const { return baseShape_; }
    const std::shared_ptr<fw::Sprite>& extraShape() const { return penroseExtraShape_; }

private:
    void build(fw::Color3B color);

    std::shared_ptr<fw::Sprite> baseShape_;
    std::shared_ptr<fw::Sprite> penroseExtraShape_;
};

}  // namespace zel
