/*
 * Builds the square side buttons of the play HUD: a tinted shape button behind either a menu icon
 * or a number with a word label under it. Each factory runs create, which sets up the size and
 * anchor through init, then adds the background, then the content. highlightNumber and
 * unhighlightNumber recolour the number label later, between red and dark grey.
 */
#include "game/SideButtonForHUD.h"

#include <string>

#include "DeviceSized.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Localization.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

using detail::deviceSized;

const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }
const KPTheme& defaultTheme() { return *KPThemeManager::sharedManager().defaultTheme(); }


}  // namespace

std::shared_ptr<SideButtonForHUD> SideButtonForHUD::create() {
    auto button = std::make_shared<SideButtonForHUD>();
    button->init();
    return button;
}

void SideButtonForHUD::init() {
    KPSprite::init();
    // The side is 50 phone points, scaled by deviceSized.
    const float side = deviceSized(50);
    setContentSize({side, side});
    setAnchorPoint({0, 0});
}

std::shared_ptr<SideButtonForHUD> SideButtonForHUD::sideButtonWithMenuButton() {
    auto button = create();
    button->addBackground();
    // The background is mirrored horizontally only for the menu button.
    button->bgButton_->setScaleX(-1);
    auto icon = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kMenuIconName));
    tintNode(*icon, theme().labelMediumGrey);
    button->addChild(icon);
    return button;
}

std::shared_ptr<SideButtonForHUD> SideButtonForHUD::sideButtonWithLifeLimiter() {
    auto button = create();
    button->addBackground();
    const auto& lives = KivoPuzzlePlayerManager::sharedManager().playerMe()->lives();
    // The label shows the lives count at creation time. Nothing in this code updates it
    // afterwards.
    button->addNumber(std::to_string(lives->currentNumberOfLives()), "LIVES");
    return button;
}

std::shared_ptr<SideButtonForHUD> SideButtonForHUD::sideButtonWithBomb() {
    auto button = create();
    button->addBackground();
    button->addNumber("1", "BOMB");
    return button;
}

std::shared_ptr<SideButtonForHUD> SideButtonForHUD::sideButtonWithGameLimiterWithPuzzle(
    std::shared_ptr<KivoPuzzle> puzzle) {
    auto button = create();
    button->puzzle_ = std::move(puzzle);
    button->init();
    button->addBackground();
    const KivoPuzzle& level = *button->puzzle_;
    // Fixed puzzles show "∞" over MOVES. Timed puzzles show their limiter amount over TIME, so a
    // limit of 60 shows "60" over TIME. Every other type shows its amount over MOVES.
    const std::string number = level.puzzleType() == kFixed ? "∞" : std::to_string(level.limiterAmount());
    button->addNumber(number, level.puzzleType() == kTimed ? "TIME" : "MOVES");
    return button;
}

void SideButtonForHUD::addBackground() {
    // The background is a title-less button using the shape frame: medium grey normally, light
    // grey while highlighted.
    bgButton_ = fw::Button::buttonWithTitle("", spriteFrameNamed(kShapeName));
    bgButton_->setBackgroundColor(themeColorOrWhite(theme().hudMediumGrey), fw::Button::State::Normal);
    bgButton_->setBackgroundColor(themeColorOrWhite(defaultTheme().hudLightGrey), fw::Button::State::Highlighted);
    bgButton_->setPosition(0, 0);
    addChild(bgButton_);
}

void SideButtonForHUD::addNumber(const std::string& number, const std::string& word) {
    limiterNumberLabel_ = fw::Label::create(number, kNumberFont, deviceSized(22));
    // Only the word goes through localization. The number is shown exactly as given.
    limiterTypeLabel_ = fw::Label::create(plat::localized(word), kWordFont, deviceSized(9));
    tintNode(*limiterNumberLabel_, theme().labelDarkGrey);
    tintNode(*limiterTypeLabel_, theme().labelDarkGrey);
    // The negative gap pulls the word up toward the number. The int cast truncates toward zero.
    KPPositionHelper::verticallyAlignSpritesFromArray({limiterNumberLabel_, limiterTypeLabel_},
                                                      static_cast<int>(deviceSized(-2)), *this);
}

void SideButtonForHUD::highlightNumber() {
    // These are no-ops on the menu button, which never gets a number label.
    if (limiterNumberLabel_) tintNode(*limiterNumberLabel_, defaultTheme().dotRedColor);
}

void SideButtonForHUD::unhighlightNumber() {
    if (limiterNumberLabel_) tintNode(*limiterNumberLabel_, theme().labelDarkGrey);
}

}  // namespace zel
