#pragma once
// The settings panel that slides in from the right edge when the top bar's menu button is tapped.
// It only builds its controls and reports taps: its owner sets the targets of the restart and exit
// buttons, slides it in and out, and warns before a restart or an exit. The switches store the
// player's settings ("YES"/"NO" in the user defaults) and apply them at once; the menu keeps no copy.
//
// Two forms (`type`):
//   0, in a level: the social panel, "Restart", "Exit to Map", the switches, the version text.
//   1, on the map: the social panel, "Achievements", "Return Home", the switches, the version text
//      and, at the bottom edge, a "Tutorials" tab that raises the list of tutorial packs.
//
// Geometry (points; iPad values double unless said): S = 50 is the strip left of the menu, W and
// Hs the screen, and the menu is M = W - S wide and Hs high. Like every panel its anchor is its
// lower-left corner and its children lie around its origin, its visual centre. Active position
// (W/2 + S/2, Hs/2): the menu covers the screen from x = S to the right edge; inactive (W + M/2,
// Hs/2), just beyond the right edge.
#include <memory>
#include <string>
#include <vector>

#include "ui/HUD.h"

namespace fw {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace fw

namespace zel {

class GameMenuTutorialsDelegate;
class KPCallToActionButton;
class KPFacebookConnectModule;
class KPToggleButton;

class HUDwithGameMenu : public HUD {
public:
    enum Type : int {
        kTypeInLevel = 0,
        kTypeMap = 1,
    };

    // Phone points.
    static constexpr float kStripWidth = 50.0f;
    static constexpr float kButtonPadding = 16.0f;
    static constexpr float kSwitchPadding = 30.0f;
    static constexpr float kVersionAboveBottom = 20.0f;
    static constexpr float kTabHeight = 80.0f;
    static constexpr float kTabBelowBottom = 10.0f;
    static constexpr float kTabWordAbove = 24.0f;
    static constexpr float kTabWordBelow = 15.0f;
    static constexpr float kSwitchGapShare = 0.12f;  // of the screen height, on a phone
    static constexpr float kIpadSwitchGap = 100.0f;  // iPad points
    static constexpr unsigned kVersionColour = 0x2E3644;
    static constexpr const char* kFont = "GothamBook";
    // Where the platform has no achievements screen the button says so for this long.
    static constexpr float kNotAvailableSeconds = 2.0f;
    static constexpr const char* kNotAvailableTitle = "Not Available";
    static constexpr int kNotAvailableActionTag = 0x4E41;

    // The in-level menu (type 0) and the map menu (type 1).
    static std::shared_ptr<HUDwithGameMenu> inLevelMenu();
    static std::shared_ptr<HUDwithGameMenu> HUDwithMapMenu();
    // Whether the menus of this system hold the notifications switch (before system 8.0; later
    // systems ask for notifications themselves).
    static bool offersNotificationsSwitch();
    void initWithType(int type);

    // The sound-effects, notifications, music and vibrate switches take their look from the stored
    // values and apply them again; the colour-blind switch is left as it is.
    void update();
    using HUD::update;
    // Opens the tutorials list (the tutorial registry's packs for the menu, read the first time),
    // or closes it when it is open (the tab and "Back to Settings").
    void tutorialsButtonPressed();
    // A pack button: the delegate opens the registered pack named by the button's node name.
    void tutorialButtonClicked(fw::Button& button);
    // The achievements button.
    void showGCAchevements();

    int type() const { return type_; }
    bool isTutorialsShown() const { return isTutorialsShown_; }
    std::shared_ptr<GameMenuTutorialsDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<GameMenuTutorialsDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<fw::Sprite>& menuHolder() const { return menuHolder_; }
    const std::shared_ptr<fw::Sprite>& tutorialsHolder() const { return tutorialsHolder_; }
    const std::shared_ptr<KPCallToActionButton>& restartGameButton() const { return restartGameButton_; }
    const std::shared_ptr<KPCallToActionButton>& exitGameButton() const { return exitGameButton_; }
    const std::shared_ptr<KPCallToActionButton>& achievementsButton() const { return achievementsButton_; }
    const std::shared_ptr<KPCallToActionButton>& tutorialsButton() const { return tutorialsButton_; }
    const std::shared_ptr<fw::Label>& tutorialsButtonLabel() const { return tutorialsButtonLabel_; }
    const std::shared_ptr<KPToggleButton>& sfxButton() const { return sfxButton_; }
    const std::shared_ptr<KPToggleButton>& musicButton() const { return musicButton_; }
    // None from system version 8.0 on.
    const std::shared_ptr<KPToggleButton>& pushButton() const { return pushButton_; }
    const std::shared_ptr<KPToggleButton>& vibrationButton() const { return vibrationButton_; }
    const std::shared_ptr<KPToggleButton>& colorBlindButton() const { return colorBlindButton_; }
    // The social-network connect panel.
    const std::shared_ptr<KPFacebookConnectModule>& fbConnectModule() const { return fbConnectModule_; }
    const std::shared_ptr<fw::Label>& versionLabel() const { return versionLabel_; }
    // The lines of switches, top to bottom.
    const std::vector<std::vector<std::shared_ptr<KPToggleButton>>>& switchLines() const { return switchLines_; }
    // The pack buttons of the tutorials list, in order (empty until the list was first opened).
    const std::vector<std::shared_ptr<KPCallToActionButton>>& tutorialPackButtons() const { return packButtons_; }
    const std::shared_ptr<KPCallToActionButton>& tutorialsBackButton() const { return tutorialsBackButton_; }

    float menuWidth() const { return menuSize_.width; }

private:
    static std::shared_ptr<HUDwithGameMenu> withType(int type);
    std::shared_ptr<KPCallToActionButton> menuButton(const std::string& title, fw::Color4F color,
                                                     fw::Color4F highlight) const;
    void addFacebookConnectModule();
    void addGameButtons();
    void addMapButton();
    std::shared_ptr<fw::Node> getTogglesWithinSprite();
    void addVersionString();
    void buildTutorialsList();

    int type_ = kTypeInLevel;
    bool isTutorialsShown_ = false;
    std::weak_ptr<GameMenuTutorialsDelegate> delegate_;
    std::shared_ptr<fw::Sprite> menuHolder_;
    std::shared_ptr<fw::Sprite> tutorialsHolder_;
    std::shared_ptr<KPCallToActionButton> restartGameButton_;
    std::shared_ptr<KPCallToActionButton> exitGameButton_;
    std::shared_ptr<KPCallToActionButton> achievementsButton_;
    std::shared_ptr<KPCallToActionButton> tutorialsButton_;
    std::shared_ptr<fw::Label> tutorialsButtonLabel_;
    std::shared_ptr<KPToggleButton> sfxButton_;
    std::shared_ptr<KPToggleButton> musicButton_;
    std::shared_ptr<KPToggleButton> pushButton_;
    std::shared_ptr<KPToggleButton> vibrationButton_;
    std::shared_ptr<KPToggleButton> colorBlindButton_;
    std::shared_ptr<KPFacebookConnectModule> fbConnectModule_;
    std::shared_ptr<fw::Label> versionLabel_;
    std::vector<std::vector<std::shared_ptr<KPToggleButton>>> switchLines_;
    std::vector<std::shared_ptr<KPCallToActionButton>> packButtons_;
    std::shared_ptr<KPCallToActionButton> tutorialsBackButton_;
    fw::Size menuSize_;
};

}  // namespace zel
