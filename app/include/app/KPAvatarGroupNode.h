#pragma once
// The stack of friends' pins of one level, under its button: up to seven pins piled with the first
// in front; a tap on the stack fans them out (one pin grows, two spread sideways, three or more
// stand on a ring starting straight below the button) and a second tap folds them back. The node
// sits on the level button's centre and is named "group_<level>". It hides while its origin lies
// outside the band the level buttons use.
//
// The folded stack hangs btnYOffset straight below the button's centre. Where the map puts another
// level's button close below, that place would cover its number; hangClearOf then turns the stack
// about the button's centre, as little as clears every other number, keeping its distance.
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

    // Where the folded stack hangs, from the group's origin: (0, -btnYOffset) until turned.
    fw::Vec2 stackPlace() const { return stackPlace_; }
    // Hangs the folded stack, with the pins it holds now, where their pictures cover none of
    // `numbers` (rectangles in the parent's coordinates): straight below when that is clear, else
    // turned about the button's centre by the least multiple of kTurnStepDegrees (up to
    // kMostTurnDegrees) that clears, first to the side away from the numbers it would cover;
    // straight below when no turn clears.
    void hangClearOf(const std::vector<fw::Rect>& numbers);

    static constexpr float kTurnStepDegrees = 15.0f;
    static constexpr float kMostTurnDegrees = 90.0f;

private:
    // The place of the count-th pin (from 1) in the folded stack, from the stack's place.
    fw::Vec2 pileOffset(std::size_t count) const;
    // The folded pins' pictures with the stack at `place`, in the group's coordinates.
    fw::Rect foldedExtentAt(fw::Vec2 place) const;
    // The numbers among `numbers` that the folded stack at `place` would cover.
    std::vector<fw::Rect> numbersCoveredAt(fw::Vec2 place, const std::vector<fw::Rect>& numbers) const;
    // The stack's place turned by `degrees` about the button's centre (positive: to the right).
    fw::Vec2 placeTurnedBy(float degrees) const;
    fw::Vec2 placeClearOf(const std::vector<fw::Rect>& numbers) const;
    void setStackPlace(fw::Vec2 place);

    float btnYOffset_ = 0.0f;
    fw::Vec2 stackPlace_;
    bool isOpen_ = false;
    std::shared_ptr<fw::Button> invisibleButton_;
    std::vector<std::shared_ptr<KPAvatarAnchorFriend>> friendAvatars_;
    plat::ObserverToken scrolledObserver_;
};

}  // namespace zel
