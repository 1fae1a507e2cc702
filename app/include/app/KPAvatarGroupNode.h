#pragma once
// The stack of friends' pins of one level, under its button: up to seven pins piled with the first
// in front; a tap on the stack fans them out (one pin grows, two spread sideways, three or more
// stand on a ring starting straight below the button) and a second tap folds them back. The node
// sits on the level button's centre and is named "group_<level>". It hides while its origin lies
// outside the band the level buttons use.
#include <memory>
#include <string>
#include <vector>

#include "platform/ObserverToken.h"
#include "fw/Node.h"

namespace fw {
class Button;
}

namespace zel {

class KivoPuzzlePlayer;
class KPAvatarAnchorFriend;

class KPAvatarGroupNode : public fw::Node {
public:
    static constexpr std::size_t kMaxPins = 7;
    static constexpr float kFoldedScale = 0.65f;
    static constexpr float kOpenScale = 0.8f;
    static constexpr float kOpenTapAreaScale = 30.0f;

    static std::shared_ptr<KPAvatarGroupNode> initAvatarGroupNodeWithName(const std::string& name);
    ~KPAvatarGroupNode() override;

    // Adds the friend's pin unless the stack already holds seven.
    void addFriendAvatar(const KivoPuzzlePlayer& friendPlayer);
    void onBtnPressed();
    void expand();
    void fold();
    // Folds when open; closed afterwards either way.
    void forceFoldIfOpened();
    // Forgets the pins (the map content removes the group right after).
    void cleanUp();
    void mapScrolled();

    bool isOpen() const { return isOpen_; }
    float btnYOffset() const { return btnYOffset_; }
    const std::vector<std::shared_ptr<KPAvatarAnchorFriend>>& friendAvatars() const { return friendAvatars_; }
    const std::shared_ptr<fw::Button>& invisibleButton() const { return invisibleButton_; }
    // Where pin i of n goes when the stack fans out.
    fw::Vec2 openPosition(std::size_t i, std::size_t n) const;

private:
    float btnYOffset_ = 0.0f;
    bool isOpen_ = false;
    std::shared_ptr<fw::Button> invisibleButton_;
    std::vector<std::shared_ptr<KPAvatarAnchorFriend>> friendAvatars_;
    plat::ObserverToken scrolledObserver_;
};

}  // namespace zel
