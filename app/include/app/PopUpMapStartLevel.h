#pragma once
// The card the map shows when the player taps an unlocked level while a life is left: "Level N"
// (the level's global number), the level's goals with their targets alone, the level's friends
// strip while the player is connected to the social network, and the "Start Game" button. The
// card starts nothing itself: the map sets the button's target.
//
// The card drops in from above at once, whatever delay it is given, and leaves downwards,
// removing itself when it is off the screen. The connection state and the goals are read when
// it is built.
//
// Sizes are phone values; an iPad doubles them.
#include <memory>
#include <vector>

#include "ui/PopUp.h"

namespace fw {
class Label;
}

namespace zel {

class KivoHUDGameGoal;
class KivoPuzzle;
class KPCallToActionButton;
class KPFacebookConnectModule;

class PopUpMapStartLevel : public PopUp {
public:
    static constexpr float kConnectedHeight = 260.0f;
    static constexpr float kNotConnectedHeight = 180.0f;
    static constexpr int kFriendsBandZ = 111;
    static constexpr unsigned kFriendsOnScreen = 3;
    static constexpr double kExitSeconds = 0.6;

    static std::shared_ptr<PopUpMapStartLevel> popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    void initWithPuzzleInfo(std::shared_ptr<KivoPuzzle> puzzle);

    // At once, whatever the delay.
    void transitionOnScreenWithDelay(float delay) override;
    // After the delay, down off the screen in 0.6 s; then the card removes itself.
    void transitionOffScreenWithDelay(float delay) override;

    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::shared_ptr<KPCallToActionButton>& startButton() const { return actionButton(); }
    const std::vector<std::shared_ptr<KivoHUDGameGoal>>& goalsHUDList() const { return goalsHUDList_; }
    // Only while connected.
    const std::shared_ptr<KPFacebookConnectModule>& facebookModule() const { return facebookModule_; }
    const std::shared_ptr<fw::Label>& levelLabel() const { return levelLabel_; }
    // The goal views' gap: -4 (-8), or -8 (-16) for five goals or more.
    float goalPadding() const;

private:
    void addLevelLabelAndGoals();
    void addFacebookModule();

    std::shared_ptr<KivoPuzzle> puzzle_;
    std::vector<std::shared_ptr<KivoHUDGameGoal>> goalsHUDList_;
    std::shared_ptr<KPFacebookConnectModule> facebookModule_;
    std::shared_ptr<fw::Label> levelLabel_;
};

}  // namespace zel
