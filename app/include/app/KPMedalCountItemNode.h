#pragma once
// One row of the medal table: the place in a cell at the left, the player's round picture and
// name, and at the right the three medals with their counts over the caption "TOTAL" and the
// total. Rows alternate in colour by place (odd places darker). The row is W by R (R 80 points,
// 160 on an iPad) from its lower-left corner; positions inside are absolute points, not scaled
// with the screen width.
#include <memory>

#include "fw/Node.h"

namespace zel {

class KivoPuzzlePlayer;

class KPMedalCountItemNode : public fw::Node {
public:
    static constexpr unsigned kOddRowColour = 0x475767;
    static constexpr unsigned kEvenRowColour = 0x6C7A87;
    static constexpr unsigned kOddPlaceColour = 0x435362;
    static constexpr unsigned kEvenPlaceColour = 0x67737F;
    static constexpr unsigned kGoldTextColour = 0xB7854E;
    static constexpr unsigned kSilverTextColour = 0x949494;
    static constexpr unsigned kBronzeTextColour = 0x723822;

    // The row of `player` at place `nid` (from 1).
    static std::shared_ptr<KPMedalCountItemNode> initMedalCountItemNodeWithPlayer(
        std::shared_ptr<KivoPuzzlePlayer> player, long nid);
    // R: 80 points, 160 on an iPad.
    static float rowHeight();

    const std::shared_ptr<KivoPuzzlePlayer>& player() const { return player_; }
    long nid() const { return nid_; }

private:
    void build();
    void addMedal(int type, long count, unsigned textColour, fw::Vec2 position);

    std::shared_ptr<KivoPuzzlePlayer> player_;
    long nid_ = 0;
};

}  // namespace zel
