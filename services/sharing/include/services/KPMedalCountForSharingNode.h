#pragma once
// The card that stands for a place in the medal table when it is shared: a dark rounded square
// with a white band, "Rank N" above the band, the medal total and the three large medals with
// their counts on it, and the player's round picture and name below it. It is rendered off screen
// into the shared image, never looked at in the scene. Lengths in phone points; doubled on iPad.
#include <cstdint>
#include <memory>

#include "fw/Node.h"

namespace zel {

class KivoPuzzlePlayer;

class KPMedalCountForSharingNode : public fw::Node {
public:
    static constexpr float kPhoneSide = 283.0f;
    static constexpr std::uint32_t kCardColor = 0x465766;

    static std::shared_ptr<KPMedalCountForSharingNode> initWithPlayer(std::shared_ptr<KivoPuzzlePlayer> player,
                                                                      long rank);

    long rank() const { return rank_; }
    const std::shared_ptr<KivoPuzzlePlayer>& player() const { return player_; }

private:
    void build();
    void addMedal(int type, long count, float phoneX, std::uint32_t countColor);

    std::shared_ptr<KivoPuzzlePlayer> player_;
    long rank_ = 0;
};

}  // namespace zel
