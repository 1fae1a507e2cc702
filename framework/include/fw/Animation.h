#pragma once
// A frame animation: sprite frames shown one after another, `delayPerUnit` seconds each
// (0.033 s unless told), `loops` times over. Played on a sprite by the Animate action.
#include <memory>
#include <string>
#include <vector>

#include "fw/SpriteFrame.h"

namespace fw {

inline constexpr double kDefaultFrameDelay = 0.033;

class Animation {
public:
    static std::shared_ptr<Animation> create(std::vector<std::shared_ptr<SpriteFrame>> frames = {},
                                             double delayPerUnit = kDefaultFrameDelay, unsigned loops = 1);
    // Frames of the shared sprite-frame cache by name; a name without a frame is left out (the cache
    // logs it once).
    static std::shared_ptr<Animation> createWithFrameNames(const std::vector<std::string>& names,
                                                           double delayPerUnit = kDefaultFrameDelay, unsigned loops = 1);

    Animation(std::vector<std::shared_ptr<SpriteFrame>> frames, double delayPerUnit, unsigned loops);

    const std::vector<std::shared_ptr<SpriteFrame>>& frames() const { return frames_; }
    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame);
    void addSpriteFrameWithName(const std::string& name);

    double delayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(double seconds) { delayPerUnit_ = seconds > 0.0 ? seconds : 0.0; }
    unsigned loops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Seconds for all loops.
    double duration() const { return static_cast<double>(frames_.size()) * delayPerUnit_ * loops_; }

    // When set, the sprite gets back the frame it showed before, once the animation ends or stops.
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

private:
    std::vector<std::shared_ptr<SpriteFrame>> frames_;
    double delayPerUnit_;
    unsigned loops_;
    bool restoreOriginalFrame_ = false;
};

// Fills in a frame-name format with one number: "%d", "%i", "%ld", "%02d", "%3d" and "%%" are
// understood, any other '%' is kept as it is. frameName("Laser_%02d.png", 7) == "Laser_07.png".
std::string frameName(const std::string& format, int number);
// Names for the numbers first..last inclusive, counting down when last < first.
std::vector<std::string> numberedFrameNames(const std::string& format, int first, int last);

using AnimationPtr = std::shared_ptr<Animation>;

}  // namespace fw
