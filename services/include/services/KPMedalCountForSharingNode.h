#pragma once
// The card that stands for a place in the medal table when it is shared: a rounded white card
// with "Rank N", the player's picture and name, the medal total and the three medal counts. It is
// rendered off screen into the shared image, never looked at in the scene.
#include <memory>

#include "fw/Node.h"

namespace zel {

class KivoPuzzlePlayer;

class KPMedalCountForSharingNode : public fw::Node {
public:
    static constexpr float kPhoneWidth = 240.0f;
    static constexpr float kPhoneHeight = 120.0f;

    static std::shared_ptr<KPMedalCountForSharingNode> initWithPlayer(std::shared_ptr<KivoPuzzlePlayer> player,
                                                                      long rank);

    long rank() const { return rank_; }
    const std::shared_ptr<KivoPuzzlePlayer>& player() const { return player_; }

private:
    void build();

    std::shared_ptr<KivoPuzzlePlayer> player_;
    long rank_ = 0;
};

}  // namespace zel
