#pragma once
// The map's bottom drawer: it waits below the screen with only its row of tabs showing (from
// progress 11 on; below that it has no tabs and cannot open). A tab slides it up with that tab's
// panel in front; the same tab again slides it down; another tab slides the panels sideways. The
// panels stand side by side: the daily quest (the quest with "Find Your Quest", or the countdown
// to the next one), the postcard grid, and the medals table.
//
// W by H (H 320 points, 640 on an iPad), anchor (0, 0): unlike other panels its children are
// placed from its lower-left corner. It rests at (0, 0) and waits at (0, -H). Touches that land on
// it go no further.
#include <memory>
#include <vector>

#include "platform/ObserverToken.h"
#include "ui/HUD.h"

namespace fw {
class Button;
class Label;
}

namespace zel {

class HUDBtmMenuMedalCount;
class HUDMapBottomBar;
class HUDWithMapBottomMenuDelegate;
class KPCallToActionButton;
class KPPostcardMenuButton;
class KPQuest;
class KivoPuzzle;

class HUDWithMapBottomMenu : public HUD {
public:
    // The panel in front (menuState); no panel has code 2.
    enum MenuState : int { kQuestState = 0, kPostcardsState = 1, kMedalsState = 3 };

    static constexpr int kTabsFromProgress = 11;

    static std::shared_ptr<HUDWithMapBottomMenu> HUDwithMapBottomMenu();
    ~HUDWithMapBottomMenu() override;

    // Rebuilds the tabs and the three panels from the player record as it is now, in the
    // arrangement of menuState, without animation.
    void update();
    using HUD::update;  // the scheduler's per-frame step
    // A tab's state code: opens the closed drawer on that panel, closes it when that panel is in
    // front, else slides the panels.
    void showBottomMenuWithState(int state);
    // The slide down; the tabs back to their default looks.
    void transitionOffScreenWithDelay(float delay) override;
    void transitionOnScreenWithDelay(float delay) override;

    // The panels placed at once for a state (0, 1, 3); other codes are only recorded.
    void setStateOfMenu(int state);
    // The panels slide to a state's places; other codes get the places of state 0.
    void transitionToState(int state);

    void onBottomButtonTapped(fw::Button& tab);
    void postcardTapped(fw::Button& place);
    void randomQuestButtonPressed(fw::Button& button);
    // The quest countdown's tick with the time left under "timeStamp".
    void updateTimerLabel(const std::string& timeStamp);

    bool touchBegan(const fw::Touch& touch) override;

    std::shared_ptr<HUDWithMapBottomMenuDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HUDWithMapBottomMenuDelegate>& delegate) { delegate_ = delegate; }

    int menuState() const { return menuState_; }
    const std::shared_ptr<HUDMapBottomBar>& tabBar() const { return tabBar_; }
    const std::shared_ptr<fw::Node>& questMenu() const { return questMenu_; }
    const std::shared_ptr<fw::Node>& postcardsMenu() const { return postcardsMenu_; }
    const std::shared_ptr<HUDBtmMenuMedalCount>& medalsMenu() const { return medalsMenu_; }
    const std::shared_ptr<fw::Label>& timerLabel() const { return timerLabel_; }
    const std::shared_ptr<KPQuest>& curQuest() const { return curQuest_; }
    const std::shared_ptr<KPCallToActionButton>& findQuestButton() const { return findQuestButton_; }
    const std::vector<std::shared_ptr<KPPostcardMenuButton>>& buttons() const { return buttons_; }
    const std::vector<std::shared_ptr<KivoPuzzle>>& relevantQuestLevels() const { return relevantQuestLevels_; }

private:
    void initMenu();
    void rebuildTabBarIfNecessary();
    void addQuestMenu();
    void removeQuestMenu();
    std::shared_ptr<fw::Node> addQuestTitle();
    std::shared_ptr<fw::Node> addQuestMiddle();
    std::shared_ptr<fw::Node> addQuestSubtitle();
    void addPostcards();
    void addMedals();
    void placePanels(int state, bool animated);
    std::shared_ptr<fw::Node> makePanel() const;

    bool isIpad_ = false;
    float height_ = 0.0f;
    std::shared_ptr<fw::Label> timerLabel_;
    std::shared_ptr<KPQuest> curQuest_;
    std::vector<std::shared_ptr<KivoPuzzle>> relevantQuestLevels_;
    std::weak_ptr<HUDWithMapBottomMenuDelegate> delegate_;
    int menuState_ = kQuestState;
    std::vector<std::shared_ptr<KPPostcardMenuButton>> buttons_;
    std::shared_ptr<HUDMapBottomBar> tabBar_;
    std::shared_ptr<fw::Node> questMenu_;
    std::shared_ptr<fw::Node> postcardsMenu_;
    std::shared_ptr<HUDBtmMenuMedalCount> medalsMenu_;
    std::shared_ptr<KPCallToActionButton> findQuestButton_;
    plat::ObserverToken timerObserver_;
};

}  // namespace zel
