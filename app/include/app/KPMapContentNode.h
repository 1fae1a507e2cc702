#pragma once
// The tall node the map's scroll view moves: the nine worlds stacked bottom to top (each at
// y(n) = y(n-1) + height(n-1) + offset(n)), one button per level at the worlds' positions (levels
// beyond them, which the developer adds, a step apart straight up from the last, the top band
// reaching half a screen over the highest), the player's pin and the friends' stacks. Only a
// window of three consecutive worlds is on stage; the scroll view moves it (two worlds at a time)
// and reads its bounds, curBottomY and curTopY. Every window change posts the status-updated
// notification and then the map-scrolled one.
//
// Z order: backgrounds 0, worlds 11 (home) down to 3 (top), buttons 30, friends' stacks 49, the
// player's pin 70. Buttons are named by their level's global index.
#include <memory>
#include <string>
#include <vector>

#include "fw/Node.h"
#include "platform/ObserverToken.h"
#include "worldart/KPWorldParent.h"

namespace fw {
class Button;
}

namespace zel {

class KivoPuzzle;
class KPAvatarAnchorMe;
class KPAvatarGroupNode;
class KPMapContentNodeDelegate;
class KPMapItemButton;
class KPWorldBaseNode;

class KPMapContentNode : public fw::Node, public KPWorldParent {
public:
    static constexpr int kWorldCount = 9;
    static constexpr float kIPadFactor = 2.4f;
    static constexpr int kButtonZOrder = 30;
    static constexpr int kFriendsZOrder = 49;
    static constexpr int kMyPinZOrder = 70;

    // Builds the worlds and the buttons (the map atlas first) and observes the social-network
    // notifications; no world is loaded yet.
    static std::shared_ptr<KPMapContentNode> create();
    ~KPMapContentNode() override;

    void onEnter() override;
    void onExit() override;

    // ---- Window of loaded worlds ----------------------------------------------------------------
    void loadWorldsAroundWorldIndex(int worldIndex);
    void loadWorldsAroundLastPlayedMapItem();
    void loadOneWorldAbove();
    void loadOneWorldBelow();
    // The worlds the next loadOneWorldAbove / loadOneWorldBelow loads start decoding their
    // sheets now, off the main thread; what the move does not use is dropped at the next move.
    void prefetchOneWorldAbove();
    void prefetchOneWorldBelow();
    float curTargetWorldIndex() const { return curTargetWorldIndex_; }
    float curBottomY() const { return curBottomY_; }
    float curTopY() const { return curTopY_; }
    float idealHeight() const { return idealHeight_; }
    const std::vector<std::shared_ptr<KPWorldBaseNode>>& worldsArr() const { return worldsArr_; }
    // Where world n sits; also its node's y.
    static float worldY(const std::vector<std::shared_ptr<KPWorldBaseNode>>& worlds, std::size_t n);

    // ---- Buttons --------------------------------------------------------------------------------
    // The y of the last played level's button, 0 when there is none.
    float getUserLastPlayedMapItemYPos() const;
    std::shared_ptr<KPMapItemButton> getMapItemButtonByProgress(int globalIndex) const;
    // The buttons of the progress (at most the number of levels) and of the level before it.
    std::shared_ptr<KPMapItemButton> getUserProgressMapItemButton() const;
    std::shared_ptr<KPMapItemButton> getPrevUserProgressMapItemButton() const;
    void updateVisualStatusForEachMapItem();
    void onMapItemTapped(fw::Button& sender);
    void cleanUpBeforeTransitionOffScreen();
    void enableMapUserInteraction();
    void disableMapUserInteraction();

    // ---- Pins -----------------------------------------------------------------------------------
    void checkIfShowFacebookAvatars();
    void foldAllFriendGroups();
    const std::shared_ptr<KPAvatarAnchorMe>& myAvatarAnchor() const { return myAvatarAnchor_; }
    const std::vector<std::shared_ptr<KPAvatarGroupNode>>& friendsGroupArr() const { return friendsGroupArr_; }

    // ---- Worlds ---------------------------------------------------------------------------------
    void checkIfDoWorldProgressionAnimation();
    // The world holding the middle of the screen; a new one cross-fades the music to its own.
    void setCurWorldOnScreen(KPWorldBaseNode& world) override;
    const KPWorldBaseNode* curWorldThatsInTheMiddleOfScreen() const { return curWorldThatsInTheMiddleOfScreen_; }

    void setDelegate(std::weak_ptr<KPMapContentNodeDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    // A level and where its button stands.
    struct LevelPlace {
        std::shared_ptr<KivoPuzzle> puzzle;
        fw::Vec2 place;
    };

    void init();
    // Makes the worlds and sets each one's place on the map.
    void createWorldsAsLimbo();
    // Every registered level's place: the worlds' places in order, then, for levels beyond them,
    // a step straight up from the last.
    std::vector<LevelPlace> placeLevels() const;
    // Adds the worlds, the top band reaching half a screen above the highest of `places`.
    void stackWorldsOver(const std::vector<LevelPlace>& places);
    void createMapItems(const std::vector<LevelPlace>& places);
    void addMyAvatarAsFBConnected(bool connected);
    void addFacebookFriendsAvatars();
    // Each stack, once it holds all its pins, turned aside where it would cover another number.
    void hangFriendsStacksClearOfNumbers();
    void removeAllAvatars();
    void setMapUserInteraction(bool enabled);
    // The first world of the window around worldIndex.
    int firstOfWindowAround(int worldIndex) const;
    void prefetchWindowAround(int worldIndex);
    static float forDevice(float phonePoints);

    std::vector<std::shared_ptr<KPWorldBaseNode>> worldsArr_;
    // Index i holds the button of level i + 1.
    std::vector<std::shared_ptr<KPMapItemButton>> mapItems_;
    float curTargetWorldIndex_ = 0.0f;
    // Holds on sheets decoded ahead for the coming window move.
    std::vector<std::shared_ptr<void>> prefetched_;
    const KPWorldBaseNode* curWorldThatsInTheMiddleOfScreen_ = nullptr;
    float curBottomY_ = 0.0f;
    float curTopY_ = 0.0f;
    float idealHeight_ = 0.0f;
    std::shared_ptr<KPAvatarAnchorMe> myAvatarAnchor_;
    std::vector<std::shared_ptr<KPAvatarGroupNode>> friendsGroupArr_;
    std::weak_ptr<KPMapContentNodeDelegate> delegate_;
    plat::ObserverToken dataProcessedObserver_;
    plat::ObserverToken sessionClosedObserver_;
    plat::ObserverToken accountKnownObserver_;
};

}  // namespace zel
