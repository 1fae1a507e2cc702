#pragma once
// The medals panel of the map's bottom drawer: the player and the friends ranked by their medals
// as in a medal table. Connected, a scrollable list of the first ten places (place 1 at the top),
// the player's own row under a separator when the player is not among them, and a Share button
// that shares a card of the player's place. Not connected, a sample of three medals, an invitation
// and the social-network connect panel. Drawing is clipped to the panel's rectangle.
//
// The panel rebuilds itself in full on every processed friends-and-scores reply and when the
// social-network session closes. Its size is the drawer's (W by 320, 640 on an iPad), anchor (0, 0).
#include <memory>

#include "fw/ClippingRectangleNode.h"
#include "platform/ObserverToken.h"

namespace fw {
class Button;
class ScrollView;
}

namespace zel {

class KPCallToActionButton;
class KPMedalCountForSharingNode;

class HUDBtmMenuMedalCount : public fw::ClippingRectangleNode {
public:
    static constexpr unsigned kBackgroundColour = 0x465766;
    static constexpr unsigned kTitleBandColour = 0x6B7985;
    static constexpr unsigned kSeparatorColour = 0x475767;
    static constexpr unsigned kSampleGoldColour = 0xD1A75F;
    static constexpr unsigned kSampleSilverColour = 0x949494;
    static constexpr unsigned kSampleBronzeColour = 0x723822;
    static constexpr int kListedPlaces = 10;
    static constexpr int kSharingCardZ = -100;

    static std::shared_ptr<HUDBtmMenuMedalCount> initHUDBtmMenuMedalCount(fw::Size size);

    void routineAfterFacebookConnected();
    void routineAfterFacebookDisconnected();
    void buildContent();
    void removeScrollViewAndContent();
    // A new content node for the connection state as it is now.
    std::shared_ptr<fw::Node> createContent();
    void share(fw::Button& button);

    const std::shared_ptr<fw::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<fw::Node>& contentHolderNode() const { return contentHolderNode_; }
    const std::shared_ptr<fw::Node>& leaderboardNode() const { return leaderboardNode_; }
    bool shouldAddScrollView() const { return shouldAddScrollView_; }
    const std::shared_ptr<KPMedalCountForSharingNode>& personalInfoForSharingNode() const {
        return personalInfoForSharingNode_;
    }
    const std::shared_ptr<KPCallToActionButton>& shareButton() const { return shareButton_; }

private:
    std::shared_ptr<fw::Node> createConnectedContent();
    std::shared_ptr<fw::Node> createNotConnectedContent();

    std::shared_ptr<fw::ScrollView> scrollView_;
    std::shared_ptr<fw::Node> contentHolderNode_;
    std::shared_ptr<fw::Node> background_;
    std::shared_ptr<fw::Node> leaderboardNode_;
    bool shouldAddScrollView_ = false;
    std::shared_ptr<KPMedalCountForSharingNode> personalInfoForSharingNode_;
    std::shared_ptr<KPCallToActionButton> shareButton_;
    plat::ObserverToken dataProcessedObserver_;
    plat::ObserverToken sessionClosedObserver_;
    plat::ObserverToken accountKnownObserver_;
};

}  // namespace zel
