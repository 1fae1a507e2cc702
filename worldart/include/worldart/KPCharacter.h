#pragma once
// One of the game's two animated characters: a sprite on the frames of its three sheets
// ("<Name>_Blink.plist", "<Name>_Idle.plist", "<Name>_Look.plist", frames "<Name>_Idle_%02d.png"
// ...), an optional hat ("<Name>Hat.png") and a random loop of its animations. The node's content
// size is one frame's; the picture sits on it with its lower-left corner at the origin.
#include <memory>
#include <string>

#include "fw/Node.h"

namespace fw {
class Sprite;
}

namespace zel {

class KPCharacter : public fw::Node {
public:
    // Frames per animation, the first frame being the resting picture.
    static constexpr int kBlinkFrames = 10;
    static constexpr int kIdleFrames = 42;
    static constexpr int kLookFrames = 42;
    static constexpr double kFrameSeconds = 1.0 / 24.0;
    // Rest between two animations of the loop, in seconds.
    static constexpr double kShortestRest = 1.0;
    static constexpr double kLongestRest = 3.0;

    explicit KPCharacter(std::string name);

    void addHat(bool hat);
    bool hasHat() const { return hat_ != nullptr; }
    // Starts the random loop of blink, idle and look animations (restarting it when running).
    void playRandomSequence();
    void stopSequence();
    bool isPlayingSequence() const { return playing_; }
    // The animations begun since the node was made (tests).
    int animationsStarted() const { return animationsStarted_; }

    const std::string& characterName() const { return name_; }

protected:
    // Loads the sheets and puts up the resting picture; subclasses run it from create().
    void initCharacter();

private:
    void playNext(unsigned generation);

    std::string name_;
    std::shared_ptr<fw::Sprite> body_;
    std::shared_ptr<fw::Sprite> hat_;
    bool playing_ = false;
    unsigned generation_ = 0;  // a stop or restart leaves earlier loop steps without effect
    int animationsStarted_ = 0;
};

}  // namespace zel
