#pragma once
// The card that closes a level, sliding in from the right.
//
// Win form: "Level N", the score badge (count-up, stars, medal), a praise line, a strip that
// alternates between a store-review request and the social module with the friends' scores, the
// share button in the top right corner, and Replay (small, left) and Next (large, green).
// Fail form: "Level N Failed", Nerys, "Only A Minor Setback", the big hearts bar losing a heart,
// and Back (small, mirrored) with Replay (large, green) while a life is left, else only a red Back.
//
// Once the player has been given a first daily quest, a strip rises above the card: the current
// quest's progress, or the countdown until the next quest (a countdown that runs out brings the
// new quest's strip at once). Card and strip together are centred on the screen.
//
// The card lays itself out, shares and counts down; its owner sets the targets of Replay, Next
// and Back, shows and hides it, and switches its buttons off while a quest pop-up is in front.
// Sizes are phone values, doubled on an iPad.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ObserverToken.h"
#include "ui/PopUp.h"

namespace fw {
class Button;
class Label;
class Node;
}  // namespace fw

namespace zel {

class KivoPuzzle;
class KPCallToActionButton;
class KPCurrentScoreBadge;
class KPFacebookConnectModule;
class KPSquareButtonWithIcon;
class ProgressBar;

class PopUpGameOverWinAndFail : public PopUp {
public:
    static constexpr const char* kTextFont = "GothamBook";
    static constexpr const char* kQuestGoalName = "hudQuestGoalName";
    static constexpr std::uint32_t kReviewStripColor = 0x455665;
    static constexpr double kQuestStripDelay = 0.8;
    static constexpr const char* kShareText = "Checkout my high score! #Zelvane";
    // The friends' scores in the social strip: at most four on screen, scrolling by itself.
    static constexpr unsigned kFriendsOnScreen = 4;
    static constexpr int kFriendsAutoScrollStyle = 1;

    // The win card with the medal code (0 gold, 1 silver, 2 bronze, 3 none).
    static std::shared_ptr<PopUpGameOverWinAndFail> popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle, int medal);
    // The fail card; it reads the lives left, so the owner takes the life first.
    static std::shared_ptr<PopUpGameOverWinAndFail> popUpWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    ~PopUpGameOverWinAndFail() override;

    // The slide in after `delay`, then the quest strip rising 0.8 s after that.
    void transitionOnScreenWithDelay(float delay) override;
    void transitionOnQuestInfoWithDelay(float delay);
    // The countdown's notification text: shown, or, once it reads "00:00" or holds a "-", the new
    // quest's strip instead.
    void updateTimerLabel(const std::string& timeStamp);

    // Share, Next, Back and Replay on or off (the owner's, while a quest pop-up is in front).
    void setButtonsEnabled(bool enabled);

    void shareButtonPressed();
    void reviewApp();

    // Whether the review strip shows the review request (else the social module); flips the
    // stored alternation.
    static bool decideReviewOverSocial();

    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    bool isWinCard() const { return isWinCard_; }
    const std::shared_ptr<KPSquareButtonWithIcon>& replayButton() const { return replayButton_; }
    const std::shared_ptr<KPSquareButtonWithIcon>& nextButton() const { return nextButton_; }
    const std::shared_ptr<KPSquareButtonWithIcon>& backButton() const { return backButton_; }
    const std::shared_ptr<fw::Button>& shareButton() const { return shareButton_; }
    const std::shared_ptr<KPCallToActionButton>& reviewButton() const { return reviewButton_; }
    // The social module of the win strip (leaderboard mode for the level), when shown.
    const std::shared_ptr<KPFacebookConnectModule>& facebookModule() const { return facebookModule_; }
    const std::shared_ptr<KPCurrentScoreBadge>& scoreBadge() const { return scoreBadge_; }
    const std::shared_ptr<ProgressBar>& progressBar() const { return progressBar_; }
    const std::shared_ptr<fw::Node>& questInfoNode() const { return questInfoNode_; }
    const std::shared_ptr<fw::Label>& questTimer() const { return questTimer_; }
    const std::shared_ptr<fw::Node>& fbOrReviewButtonHolder() const { return fbOrReviewButtonHolder_; }
    const std::shared_ptr<fw::Label>& headerLabel() const { return headerLabel_; }
    const std::shared_ptr<fw::Label>& praiseLabel() const { return praiseLabel_; }

private:
    void initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);
    void addWinStatsForEOGwithMedal(int medal);
    void addReviewOrFacebookButton();
    void addReviewButton();
    void addFacebookModule();
    void addShareButton();
    void addChildrenForFail();
    void addFailMessage();
    void addLivesProgressBar();
    void attemptToAddQuestInfo();
    void removeQuestInfo();
    void stopQuestCountdown();
    std::shared_ptr<fw::Label> textLabel(const std::string& text) const;
    // A block of the card's width, stacked under the blocks before it.
    std::shared_ptr<fw::Sprite> addBlock(float phoneHeight);

    std::shared_ptr<KivoPuzzle> puzzle_;
    bool isWinCard_ = false;
    std::shared_ptr<KPFacebookConnectModule> facebookModule_;
    std::shared_ptr<fw::Node> questInfoNode_;
    std::shared_ptr<fw::Label> questTimer_;
    plat::ObserverToken questTimerObserver_;
    std::shared_ptr<ProgressBar> progressBar_;
    std::shared_ptr<KPSquareButtonWithIcon> replayButton_;
    std::shared_ptr<KPSquareButtonWithIcon> nextButton_;
    std::shared_ptr<KPSquareButtonWithIcon> backButton_;
    std::shared_ptr<fw::Button> shareButton_;
    std::shared_ptr<KPCallToActionButton> reviewButton_;
    std::shared_ptr<fw::Node> fbOrReviewButtonHolder_;
    std::shared_ptr<KPCurrentScoreBadge> scoreBadge_;
    std::shared_ptr<fw::Label> headerLabel_;
    std::shared_ptr<fw::Label> praiseLabel_;
};

}  // namespace zel
