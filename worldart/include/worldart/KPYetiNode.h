#pragma once
// The antarctic world's yeti: the body sprite of the item "iw_yeti_body_1" with eleven parts built
// from their own items (pupils, eyebrows, sunglasses, two arms of arm, forearm and palm). Once
// initialised it either plays its five arm animations in a fixed order, one every 3 s, with
// bobbing brows and shifting pupils, or (low-end devices) holds one still pose. From level 53 on
// it no longer wears its sunglasses.
//
// Angles are degrees, clockwise, relative to the parent joint; joint points are points from the
// part's centre, y up. The loop's delayed steps run on the yeti's own scheduler: they end with it,
// and while the yeti is held still they wait with its arms. The map holds it still while no pose
// could show any of it on screen (its body's box and all an arm reaches from its shoulder).
#include <memory>
#include <string>
#include <vector>

#include "worldart/KPPendingCalls.h"
#include "worldart/KPWorldSprite.h"

namespace zel {

class KPYetiNode : public KPWorldSprite {
public:
    static constexpr const char* kBodyUid = "iw_yeti_body_1";
    // The first level on the path beyond the yeti: from it on the sunglasses are off.
    static constexpr int kSunglassesOffProgress = 53;
    static constexpr double kLoopSeconds = 3.0;

    static std::shared_ptr<KPYetiNode> create(const std::string& imageName);

    // Finds the parts among the tree's direct children, sets the joint points, settles the sunglasses.
    void initializeYeti();
    void playRandomSequence();
    void playStatic();
    // Cancels the pending loop calls, stops the yeti's own actions and resets the order.
    void stopSequence();
    void deinitializeYeti();

    void loopAnimationRandomly();
    void randomAnimation();
    void mapScrolled() override;
    // Whether some pose of the yeti, where it stands, shows part of it between screen heights
    // `bottom` and `top` (world points): its body's box, or a point within an arm's length of a
    // shoulder.
    bool couldShowBetween(float bottom, float top) const;

    // Makes a point (from the sprite's centre) its anchor, keeping the sprite in place.
    static void setAnchorForSprite(fw::Vec2 point, fw::Node* sprite);

    void playHeartBeat();
    void playDusting();
    void playWobblo();
    void playHang();
    void playOXOX();

    int animationCounter() const { return animationCounter_; }
    const std::shared_ptr<fw::Node>& sunGlassesSprite() const { return sunGlasses_; }
    const std::shared_ptr<fw::Node>& leftArmSprite() const { return leftArm_; }
    const std::shared_ptr<fw::Node>& rightArmSprite() const { return rightArm_; }
    const std::shared_ptr<fw::Node>& rightForeArmSprite() const { return rightForeArm_; }
    const std::shared_ptr<fw::Node>& rightEyebrowSprite() const { return rightEyebrow_; }
    const std::shared_ptr<fw::Node>& leftEyebrowSprite() const { return leftEyebrow_; }
    const std::shared_ptr<fw::Node>& rightPupilSprite() const { return rightPupil_; }
    bool isLooping() const { return !pendingCalls_.empty(); }

private:
    // The six joints in the order they start: left arm, forearm, palm, right arm, forearm, palm.
    std::vector<fw::Node*> joints() const;
    void later(double seconds, void (KPYetiNode::*step)());

    std::shared_ptr<fw::Node> rightPupil_, leftPupil_, rightEyebrow_, leftEyebrow_, sunGlasses_;
    std::shared_ptr<fw::Node> leftArm_, leftForeArm_, leftPalm_, rightArm_, rightForeArm_, rightPalm_;
    int animationCounter_ = 0;
    KPPendingCalls pendingCalls_{"yeti loop"};
};

}  // namespace zel
