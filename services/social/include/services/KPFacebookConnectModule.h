#pragma once
// The one piece of interface through which the player connects to the social network and leaves
// it, and sees how it went. Panel mode: one button reading " Facebook Connect " or " Disconnect ",
// a connecting display with a cancel button, and a status message of 3 s after each change.
// Leaderboard mode (one level): while not connected, the connect button under an invitation line;
// once connected and the score data is in, the level's friends strip.
//
// The module never changes the connection itself: it asks KPFacebookManager to connect, cancel or
// disconnect, and follows the seven notifications of the social network and the score upload, so
// every module on screen follows the same events. On each entry into a scene it shows the display
// of the connection state of that moment.
//
// Children are placed around the module's origin, the centre of its area. Sizes are phone values;
// an iPad doubles them.
#include <memory>
#include <string>
#include <vector>

#include "fw/Geometry.h"
#include "fw/Node.h"
#include "platform/ObserverToken.h"

namespace fw {
class Button;
class Label;
}  // namespace fw

namespace plat {
struct Notification;
}

namespace zel {

class KPCallToActionButton;
class KPProgressBarNode;
class KPScrollableLeaderBoardNode;

class KPFacebookConnectModule : public fw::Node {
public:
    enum DisplayType : int { kPanelMode = 0, kLeaderboardMode = 1 };

    static constexpr const char* kFont = "GothamBook";
    // Seconds of a status message: grow, hold, shrink.
    static constexpr double kMessageGrowSeconds = 0.5;
    static constexpr double kMessageHoldSeconds = 2.0;
    static constexpr double kMessageShrinkSeconds = 0.5;

    // Panel mode in the button's colours (the message colour is not used: messages are white).
    static std::shared_ptr<KPFacebookConnectModule> initWithFacebookConnectModuleWithContentSize(
        fw::Size size, fw::Color4F buttonColor, fw::Color4F buttonHighlightColor, fw::Color4F messageColor);
    // Panel mode, a white button with the default theme's dark grey as highlight and text.
    static std::shared_ptr<KPFacebookConnectModule> initFacebookConnectModuleWithContentSize(fw::Size size);
    // Leaderboard mode for the level with that global index.
    static std::shared_ptr<KPFacebookConnectModule> initFacebookConnectModuleAsShowLeaderboard(
        int puzzleIndex, fw::Size size, unsigned maxNumOnScreen, int autoScrollStyle);

    // " Facebook Connect " and " Disconnect ", localized.
    static std::string connectTitle();
    static std::string disconnectTitle();

    void onEnter() override;
    // The logged-in display when connected, the logged-out one otherwise.
    void fbStatusCheckUpdateUI();

    void onbtnFacebookConnectClicked();
    void onCancelClicked();

    // The status label grows, holds and shrinks (3 s), then the logged-in display on success and
    // the logged-out one on failure. A second message does not stop the first.
    void showResultWithMessage(const std::string& message, bool connectionSuccess);

    int displayType() const { return displayType_; }
    int puzzleIndex() const { return puzzleIndex_; }
    unsigned maxNumOnScreen() const { return maxNumOnScreen_; }
    int autoScrollStyle() const { return autoScrollStyle_; }
    const std::shared_ptr<KPCallToActionButton>& btnFacebookConnect() const { return btnFacebookConnect_; }
    const std::shared_ptr<KPCallToActionButton>& btnCancel() const { return btnCancel_; }
    const std::shared_ptr<KPProgressBarNode>& progressBarNode1() const { return progressBarNode1_; }
    const std::shared_ptr<KPProgressBarNode>& progressBarNode2() const { return progressBarNode2_; }
    const std::shared_ptr<fw::Label>& resultMessageLabel() const { return resultMessageLabel_; }
    const std::shared_ptr<fw::Label>& invitationMessageLabel() const { return invitationMessageLabel_; }
    const std::shared_ptr<KPScrollableLeaderBoardNode>& socialLeaderboard() const { return socialLeaderboard_; }

private:
    void build(fw::Size size, fw::Color4F buttonColor, fw::Color4F buttonHighlightColor);
    void registerObservers();
    void showLoggedOutDisplay();
    void showConnectingDisplay();
    void showLoggedInDisplay();
    void setConnectingShown(bool shown);
    void addSocialLeaderboard();

    void facebookSessionOpened();
    void facebookSessionClosed();
    void facebookSessionFailed(const plat::Notification& note);
    void myFacebookInfoFailed(const plat::Notification& note);
    void dbConnectedAndDataProcessed();
    void dbDataProcessFailed();

    float sized(float phoneValue) const { return isIpad_ ? phoneValue * 2.0f : phoneValue; }

    bool isIpad_ = false;
    int displayType_ = kPanelMode;
    int puzzleIndex_ = 0;
    unsigned maxNumOnScreen_ = 1;
    int autoScrollStyle_ = 0;
    std::shared_ptr<KPCallToActionButton> btnFacebookConnect_;
    std::shared_ptr<KPCallToActionButton> btnCancel_;
    std::shared_ptr<KPProgressBarNode> progressBarNode1_;
    std::shared_ptr<KPProgressBarNode> progressBarNode2_;
    std::shared_ptr<fw::Label> resultMessageLabel_;
    std::shared_ptr<fw::Label> invitationMessageLabel_;
    std::shared_ptr<KPScrollableLeaderBoardNode> socialLeaderboard_;
    std::vector<plat::ObserverToken> observers_;
};

}  // namespace zel
