/*
 * Builds the slide-in side menu used both in a level and on the map, then drives its buttons. The
 * factories make the object inside a shared_ptr before initWithType runs, because the button
 * callbacks capture weak pointers taken with shared_from_this. initWithType stacks the Facebook
 * panel, two action buttons and the settings switches in menuHolder_. On the map it also hangs a
 * Tutorials tab below the screen. Pressing that tab builds the pack list on first use, then swaps
 * it with menuHolder_ by sliding both vertically. The version label sits on the menu itself, so it
 * stays put during that swap.
 */
#include "game/HUDwithGameMenu.h"

#include <cmath>
#include <utility>

#include "DeviceSized.h"
#include "fw/Actions.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrame.h"
#include "game/GameMenuTutorialsDelegate.h"
#include "model/KPDeviceHelper.h"
#include "model/KPSettingsToggle.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoTutorialPackFactory.h"
#include "platform/AppInfo.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "services/GCManager.h"
#include "services/KPFacebookConnectModule.h"
#include "ui/ColorFromHex.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/KPToggleButton.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

using detail::deviceSized;

constexpr float kButtonFontSize = 14.0f;
constexpr fw::Size kButtonSize{180.0f, 36.0f};
constexpr float kVersionFontSize = 10.0f;
constexpr const char* kVersionFormat = "Version %@";
constexpr float kTabRadius = 15.0f;
// The list of packs stands this many button paddings above the back button.
constexpr float kListOverBackPaddings = 4.0f;

// Button colours come from the default theme and the background from the current one, so the two
// can differ when another theme is active.
const KPTheme& defaultTheme() { return *KPThemeManager::sharedManager().defaultTheme(); }
const KPTheme& currentTheme() { return *KPThemeManager::sharedManager().currentTheme(); }
fw::Color4F themed(const ThemeColor& themeColor) { return themeColorOrWhite(themeColor); }

}  // namespace

// initWithType is kept out of the constructor because shared_from_this() only works once a
// shared_ptr owns the object.
std::shared_ptr<HUDwithGameMenu> HUDwithGameMenu::withType(int type) {
    auto menu = std::make_shared<HUDwithGameMenu>();
    menu->initWithType(type);
    return menu;
}

std::shared_ptr<HUDwithGameMenu> HUDwithGameMenu::inLevelMenu() { return withType(kTypeInLevel); }

std::shared_ptr<HUDwithGameMenu> HUDwithGameMenu::HUDwithMapMenu() { return withType(kTypeMap); }

void HUDwithGameMenu::initWithType(int type) {
    HUD::init();
    // Any value other than kTypeMap falls back to the in-level menu, and the next line logs the
    // mismatch.
    type_ = type == kTypeMap ? kTypeMap : kTypeInLevel;
    if (type != type_) plat::logError("side menu: unknown type {}; the in-level menu is built", type);
    const float screenWidth = KPPositionHelper::getScreenWidth();
    const float screenHeight = KPPositionHelper::getScreenHeight();
    const float strip = deviceSized(kStripWidth);
    // The menu leaves a strip of kStripWidth uncovered, so on a 320-point screen with a 40-point
    // strip it is 280 wide.
    menuSize_ = {screenWidth - strip, screenHeight};

    menuHolder_ = fw::Sprite::create();
    menuHolder_->setContentSize(menuSize_);
    menuHolder_->setAnchorPoint({0.0f, 0.0f});
    setContentSize(menuSize_);
    setAnchorPoint({0.0f, 0.0f});
    addBackgroundOfWidth(menuSize_.width, menuSize_.height, themed(currentTheme().hudDarkGrey));

    auto buttonGroup = fw::Node::create();
    // This must run before either branch, because both branches put fbConnectModule_ at the top of
    // the button column.
    addFacebookConnectModule();
    const int padding = static_cast<int>(deviceSized(kButtonPadding));
    if (type_ == kTypeMap) {
        addMapButton();
        achievementsButton_ = menuButton("Achievements", themed(defaultTheme().dotRedColor),
                                         themed(currentTheme().hudDarkGrey));
        // The closure holds a weak pointer, so the button it belongs to does not keep the menu
        // alive; a tap after the menu is gone does nothing.
        std::weak_ptr<HUDwithGameMenu> weak = std::static_pointer_cast<HUDwithGameMenu>(shared_from_this());
        achievementsButton_->setTarget([weak](fw::Button&) {
            if (auto menu = weak.lock()) menu->showGCAchevements();
        });
        KPPositionHelper::verticallyAlignSpritesFromArray({fbConnectModule_, achievementsButton_, exitGameButton_},
                                                          padding, *buttonGroup);
    } else {
        addGameButtons();
        KPPositionHelper::verticallyAlignSpritesFromArray({fbConnectModule_, restartGameButton_, exitGameButton_},
                                                          padding, *buttonGroup);
    }

    // iPads use a fixed gap, while other devices use a share of the screen height truncated to
    // whole points.
    const float gap = KPDeviceHelper::isiPad() ? kIpadSwitchGap : std::trunc(screenHeight * kSwitchGapShare);
    KPPositionHelper::verticallyAlignSpritesFromArray({buttonGroup, getTogglesWithinSprite()}, static_cast<int>(gap),
                                                      *menuHolder_);
    // tutorialsButton_ exists only for the map menu; addMapButton creates it before this point.
    if (type_ == kTypeMap) {
        // The tab is a child of menuHolder_, so it moves with the menu when the tutorials list
        // takes over.
        tutorialsButton_->setPosition(0.0f, -screenHeight / 2.0f - deviceSized(kTabBelowBottom));
        menuHolder_->addChild(tutorialsButton_);
    }
    addVersionString();
    addChild(menuHolder_);

    // With the 320-point screen and 40-point strip, the active x is 160 + 20 = 180. The inactive x
    // is 320 + 140 = 460, which is half the menu width past the screen edge.
    setActivePosition({screenWidth / 2.0f + strip / 2.0f, screenHeight / 2.0f});
    setInactivePosition({screenWidth + menuSize_.width / 2.0f, screenHeight / 2.0f});
}

std::shared_ptr<KPCallToActionButton> HUDwithGameMenu::menuButton(const std::string& title, fw::Color4F normal,
                                                                  fw::Color4F highlight) const {
    auto button = KPCallToActionButton::create();
    // Multiplying by deviceSized(1.0f) scales the 180×36 phone size by the same device factor used
    // for the font.
    button->initWithTitle(plat::localized(title), kFont, deviceSized(kButtonFontSize), kButtonSize * deviceSized(1.0f));
    button->setToColor(normal, highlight);
    return button;
}

void HUDwithGameMenu::addFacebookConnectModule() {
    // The connect panel without a leaderboard; like a card, it lays its button around its origin.
    fbConnectModule_ =
        KPFacebookConnectModule::initFacebookConnectModuleWithContentSize(kButtonSize * deviceSized(1.0f));
}

void HUDwithGameMenu::addGameButtons() {
    const fw::Color4F darkGrey = themed(defaultTheme().hudDarkGrey);
    restartGameButton_ = menuButton("Restart", themed(defaultTheme().dotRedColor), darkGrey);
    exitGameButton_ = menuButton("Exit to Map", themed(defaultTheme().dotPurpleColor), darkGrey);
}

// Besides the map's exit button, this builds the Tutorials tab: a rounded rectangle as wide as the
// menu, with a separate label. tutorialsButtonPressed later slides that label between two heights.
void HUDwithGameMenu::addMapButton() {
    const fw::Color4F darkGrey = themed(defaultTheme().hudDarkGrey);
    exitGameButton_ = menuButton("Return Home", themed(defaultTheme().dotPurpleColor), darkGrey);

    const fw::Size tabSize{menuSize_.width, deviceSized(kTabHeight)};
    const auto texture = KPPolyTexture::makeRoundedRectOfSize(tabSize, deviceSized(kTabRadius), 0.0f, kAllCorners);
    tutorialsButton_ = KPCallToActionButton::create();
    // The empty title keeps the button's own text out of the way; the visible word is
    // tutorialsButtonLabel_, added below.
    tutorialsButton_->initWithTitle("", fw::SpriteFrame::create(texture));
    tutorialsButton_->setToColor(themed(defaultTheme().dotBlueColor), darkGrey);
    std::weak_ptr<HUDwithGameMenu> weak = std::static_pointer_cast<HUDwithGameMenu>(shared_from_this());
    tutorialsButton_->setTarget([weak](fw::Button&) {
        if (auto menu = weak.lock()) menu->tutorialsButtonPressed();
    });

    tutorialsButtonLabel_ = fw::Label::create(plat::localized("Tutorials"), kFont, deviceSized(kButtonFontSize));
    const fw::Size size = tutorialsButton_->contentSize();
    // The label starts kTabWordAbove above the tab's middle, which matches the "list hidden"
    // position in tutorialsButtonPressed.
    tutorialsButtonLabel_->setPosition(size.width / 2.0f, size.height / 2.0f + deviceSized(kTabWordAbove));
    tutorialsButton_->addChild(tutorialsButtonLabel_);
}

// Lays the switches out two per row, with an optional third row for notifications. It returns one
// node holding the stacked rows, which initWithType then places under the buttons.
std::shared_ptr<fw::Node> HUDwithGameMenu::getTogglesWithinSprite() {
    const auto make = [](int type) { return KPToggleButton::buttonWithSettingsToggle(KPSettingsToggle::settingsWithType(type)); };
    sfxButton_ = make(kSettingsToggleSoundEffects);
    musicButton_ = make(kSettingsToggleMusic);
    colorBlindButton_ = make(kSettingsToggleColorBlind);
    vibrationButton_ = make(kSettingsToggleVibrate);
    switchLines_ = {{sfxButton_, musicButton_}, {colorBlindButton_, vibrationButton_}};
    // The push switch is offered only when the device version is below "8.0"; otherwise
    // pushButton_ stays empty, which update() checks for.
    if (offersNotificationsSwitch()) {
        pushButton_ = make(kSettingsTogglePush);
        switchLines_.push_back({pushButton_});
    }

    const int padding = static_cast<int>(deviceSized(kSwitchPadding));
    std::vector<std::shared_ptr<fw::Node>> lines;
    for (const auto& line : switchLines_) {
        auto row = fw::Node::create();
        // Each row uses the same padding across as the rows use down, so the grid spacing is even.
        KPPositionHelper::horizontallyAlignSpritesFromArray({line.begin(), line.end()}, padding, *row);
        lines.push_back(row);
    }
    auto toggles = fw::Node::create();
    KPPositionHelper::verticallyAlignSpritesFromArray(lines, padding, *toggles);
    return toggles;
}

void HUDwithGameMenu::addVersionString() {
    std::string text = plat::localized(kVersionFormat);
    // Only the first "%@" is replaced; if the localized text has no "%@", it is shown unchanged.
    if (const auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, plat::appShortVersion());
    versionLabel_ = fw::Label::create(text, kFont, deviceSized(kVersionFontSize));
    tintNode(*versionLabel_, colorFromHex(kVersionColour));
    versionLabel_->setPosition(0.0f, -menuSize_.height / 2.0f + kVersionAboveBottom);
    // The label is added to the menu rather than menuHolder_, so it does not slide away when the
    // tutorials list is shown.
    addChild(versionLabel_);
}

void HUDwithGameMenu::update() {
    // The null check covers pushButton_, which getTogglesWithinSprite creates only when the
    // notifications switch is offered.
    for (const auto& button : {sfxButton_, pushButton_, musicButton_, vibrationButton_}) {
        if (button) button->updateState();
    }
}

// Runs once, on the first time the list is shown. It makes one white button per pack, naming each
// button after its pack so tutorialButtonClicked can look the pack up again. It also adds a back
// button that toggles the list off.
void HUDwithGameMenu::buildTutorialsList() {
    const fw::Color4F darkGrey = themed(defaultTheme().hudDarkGrey);
    const int padding = static_cast<int>(deviceSized(kButtonPadding));
    std::weak_ptr<HUDwithGameMenu> weak = std::static_pointer_cast<HUDwithGameMenu>(shared_from_this());
    std::vector<std::shared_ptr<fw::Node>> buttons;
    for (const auto& pack : KivoTutorialPackFactory::sharedFactory().getPacksForMenu()) {
        auto button = menuButton(pack->buttonName(), themed(defaultTheme().labelWhiteColor), darkGrey);
        // The title turns dark grey too, so it reads on the white button.
        button->setColor(toColor3B(darkGrey));
        // This name is the lookup key tutorialButtonClicked passes to getPackByPackName.
        button->setName(pack->packName());
        button->setTarget([weak](fw::Button& tapped) {
            if (auto menu = weak.lock()) menu->tutorialButtonClicked(tapped);
        });
        packButtons_.push_back(button);
        buttons.push_back(button);
    }
    tutorialsBackButton_ = menuButton("Back to Settings", themed(defaultTheme().dotPurpleColor), darkGrey);
    tutorialsBackButton_->setTarget([weak](fw::Button&) {
        if (auto menu = weak.lock()) menu->tutorialsButtonPressed();
    });

    auto list = fw::Node::create();
    KPPositionHelper::verticallyAlignSpritesFromArray(buttons, padding, *list);
    tutorialsHolder_ = fw::Sprite::create();
    // The gap to the back button is four paddings, so a 10-point padding puts it 40 points below
    // the list.
    KPPositionHelper::verticallyAlignSpritesFromArray({list, tutorialsBackButton_},
                                                      static_cast<int>(padding * kListOverBackPaddings),
                                                      *tutorialsHolder_);
    // Waits above the screen until the list first comes in.
    tutorialsHolder_->setPosition(0.0f, menuSize_.height);
    addChild(tutorialsHolder_);
}

// Toggles between the settings view and the tutorials list. Both use the same motions in opposite
// directions, with isTutorialsShown_ recording which one is up. The early return covers the
// in-level menu, which has no tab.
void HUDwithGameMenu::tutorialsButtonPressed() {
    if (!tutorialsButton_) return;
    const float tabMiddle = tutorialsButton_->contentSize().height / 2.0f;
    if (!isTutorialsShown_) {
        isTutorialsShown_ = true;
        // The list is built lazily, so opening the map menu alone never touches the pack factory.
        if (!tutorialsHolder_) buildTutorialsList();
        KPTransitionHelper::transitionNodeToYPosition(*tutorialsButtonLabel_, tabMiddle - deviceSized(kTabWordBelow));
        KPTransitionHelper::transitionOnScreenFromBottom(*tutorialsHolder_, 0.0f);
        // Raising menuHolder_ by a full menu height moves the buttons, switches and tab's parent
        // off the top while the list comes in.
        KPTransitionHelper::transitionNodeToYPosition(*menuHolder_, menuSize_.height);
    } else {
        isTutorialsShown_ = false;
        KPTransitionHelper::transitionNodeToYPosition(*tutorialsButtonLabel_, tabMiddle + deviceSized(kTabWordAbove));
        KPTransitionHelper::transitionNodeToYPosition(*menuHolder_, 0.0f);
        KPTransitionHelper::transitionOffScreenTop(*tutorialsHolder_);
    }
}

void HUDwithGameMenu::tutorialButtonClicked(fw::Button& button) {
    const auto pack = KivoTutorialPackFactory::sharedFactory().getPackByPackName(button.name());
    const auto listener = delegate_.lock();
    // Both a missing pack and a delegate that has already been released end here, and the warning
    // says which one it was.
    if (!pack || !listener) {
        plat::logWarning("side menu: tutorial pack \"{}\" chosen, {}", button.name(),
                         pack ? "nobody to open it" : "no such pack");
        return;
    }
    listener->openTutorialPack(pack);
}

bool HUDwithGameMenu::offersNotificationsSwitch() { return !KPDeviceHelper::deviceVersionIsGreaterThanOrEqualTo("8.0"); }

void HUDwithGameMenu::showGCAchevements() {
    // When GCManager shows its screen, nothing else happens; the fallback message runs only when
    // it reports false and the button exists.
    if (GCManager::sharedManager().showAchievementsViewController() || !achievementsButton_) return;
    // No achievements screen here: the button says so for a moment, then reads as before.
    KPCallToActionButton& button = *achievementsButton_;
    // Stopping the tagged action first means a second tap restarts the timer instead of letting an
    // older restore change the title early.
    button.stopActionByTag(kNotAvailableActionTag);
    button.setTitle(KPCallToActionButton::paddedTitle(plat::localized(kNotAvailableTitle)));
    std::weak_ptr<KPCallToActionButton> weak = achievementsButton_;
    // The weak pointer keeps the delayed restore from touching a button that has already been
    // released.
    auto restore = fw::Sequence::create(fw::DelayTime::create(kNotAvailableSeconds), fw::CallFunc::create([weak] {
        if (auto shown = weak.lock()) shown->setTitle(KPCallToActionButton::paddedTitle(plat::localized("Achievements")));
    }));
    restore->setTag(kNotAvailableActionTag);
    button.runAction(restore);
}

}  // namespace zel
