/*
 * Builds the tab row of the map's bottom menu: one, two or three rounded tabs depending on the bar
 * type, each a call-to-action button with a theme-coloured icon and label. initWithType creates
 * the tabs, lines them up inside the bar and applies the default selection. setLooksForState then
 * only restacks the tabs' draw order so the chosen tab overlaps its neighbours. The bar never
 * moves: its active and inactive positions are the same point, and its transitions are empty.
 */
#include "app/HUDMapBottomBar.h"

#include <vector>

#include "fw/ActionEase.h"
#include "fw/DelayTime.h"
#include "fw/Label.h"
#include "fw/RepeatForever.h"
#include "fw/RotateTo.h"
#include "fw/Sequence.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrame.h"
#include "model/KPDeviceHelper.h"
#include "platform/Localization.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

float pick(float phone, float pad) { return KPDeviceHelper::isiPad() ? pad : phone; }

// Reads a colour member of the current theme through a member pointer and passes it through
// themeColorOrWhite.
fw::Color4F theme(ThemeColor KPTheme::*colour) {
    return themeColorOrWhite(KPThemeManager::sharedManager().currentTheme().get()->*colour);
}

const fw::Color4F kFrameworkGrey{0.5f, 0.5f, 0.5f, 1.0f};
const fw::Color4F kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

std::shared_ptr<HUDMapBottomBar> HUDMapBottomBar::HUDMapBottomBarForType(int type) {
    auto bar = std::make_shared<HUDMapBottomBar>();
    bar->initWithType(type);
    return bar;
}

// The rest point is centred horizontally, at y 335 on a phone (320 + 15) and 670 on a tablet (640
// + 30). It is also stored as both the active and the inactive position.
void HUDMapBottomBar::initWithType(int type) {
    HUD::init();
    type_ = type;
    const float width = KPPositionHelper::getScreenWidth();
    setContentSize({width, pick(30.0f, 60.0f)});
    setAnchorPoint({0.0f, 0.0f});
    const fw::Vec2 rest{width / 2.0f, pick(320.0f, 640.0f) + pick(15.0f, 30.0f)};
    setPosition(rest);
    setActivePosition(rest);
    setInactivePosition(rest);

    std::vector<std::shared_ptr<fw::Node>> row;
    int padding = 0;
    // Each of the two tabs is half the screen plus 12 (or 24), and the negative padding makes
    // neighbours overlap. For example, on a 320 wide phone each tab is 172 wide and they are
    // aligned with -24 padding.
    if (type == kTwoTabs) {
        buttonWidth_ = width / 2.0f + pick(12.0f, 24.0f);
        addPostcardsButton();
        addMedalsButton();
        row = {postcardsButton_, medalsButton_};
        padding = static_cast<int>(pick(-24.0f, -48.0f));
    } else if (type == kWithQuestTab) {
        buttonWidth_ = pick(152.0f, 368.0f);
        addQuestButton();
        addPostcardsButton();
        addMedalsButton();
        row = {questButton_, postcardsButton_, medalsButton_};
        padding = static_cast<int>(pick(-17.0f, -34.0f));
    } else {
        buttonWidth_ = width;
        addPostcardsButton();
        row = {postcardsButton_};
    }
    // The row's holder takes the tabs.
    KPPositionHelper::horizontallyAlignSpritesFromArray(row, padding, *this);
    // These nudges come after alignment, because alignment sets the positions that they adjust.
    if (type == kWithQuestTab) {
        postcardsButton_->setPositionX(postcardsButton_->positionX() + pick(8.0f, 16.0f));
        questButton_->setPositionY(questButton_->positionY() + pick(5.0f, 10.0f));
    }
    selectButtonsToDefault();
}

// Builds a titleless button whose frame is a rectangle rounded only at the top corners, with
// radius 15 or 30. The normal colour, a fixed grey and the selected colour are passed to
// setToColor in that order.
std::shared_ptr<KPCallToActionButton> HUDMapBottomBar::makeTab(fw::Size size, fw::Color4F normal,
                                                               fw::Color4F selected) {
    auto tab = KPCallToActionButton::create();
    const unsigned topCorners = kCornerTopLeft | kCornerTopRight;
    tab->initWithTitle("", fw::SpriteFrame::create(KPPolyTexture::makeRoundedRectOfSize(size, pick(15.0f, 30.0f), 0.0f,
                                                                                        topCorners)));
    tab->setToColor(normal, kFrameworkGrey, selected);
    return tab;
}

// The icon and the label are aligned inside a holder centred on the tab, and the holder is added
// at z 1 on the tab.
void HUDMapBottomBar::addIconAndLabel(KPCallToActionButton& tab, const char* icon, const char* text) {
    const fw::Color3B dark = toColor3B(theme(&KPTheme::hudDarkGrey));
    auto holder = fw::Node::create();
    holder->setPosition(tab.contentSize().width / 2.0f, tab.contentSize().height / 2.0f);
    auto iconSprite = fw::Sprite::create(icon);
    iconSprite->setColor(dark);
    auto label = fw::Label::create(plat::localized(text), "GothamMedium", pick(10.0f, 20.0f));
    label->setColor(dark);
    KPPositionHelper::horizontallyAlignSpritesFromArray({iconSprite, label}, static_cast<int>(pick(6.0f, 12.0f)),
                                                        *holder);
    tab.addChild(holder, 1);
}

void HUDMapBottomBar::addPostcardsButton() {
    postcardsButton_ = makeTab({buttonWidth_, contentSize().height}, theme(&KPTheme::hudLightGrey), kWhite);
    postcardsButton_->setName("postcardsTab");
    addIconAndLabel(*postcardsButton_, "PostcardsIcon.png", "POSTCARDS");
}

void HUDMapBottomBar::addMedalsButton() {
    medalsButton_ = makeTab({buttonWidth_, contentSize().height}, theme(&KPTheme::hudLightGrey), kWhite);
    medalsButton_->setName("medalsTab");
    addIconAndLabel(*medalsButton_, "soundtrackIcon.png", "MEDALS");
}

// The normal and selected colours are both the dark theme grey. The icon is kept in questIcon_ so
// startQuestIconAnimation can rotate it.
void HUDMapBottomBar::addQuestButton() {
    const fw::Color4F dark = theme(&KPTheme::hudDarkGrey);
    questButton_ = makeTab({pick(50.0f, 100.0f), pick(40.0f, 80.0f)}, dark, dark);
    questButton_->setName("questTab");
    questIcon_ = fw::Sprite::create("questIcon.png");
    questIcon_->setPosition(questButton_->contentSize().width / 2.0f, questButton_->contentSize().height / 2.0f);
    questButton_->addChild(questIcon_, 1);
}

// Does nothing on a bar without a quest tab. Stopping actions first keeps repeated calls from
// stacking rotations. Each cycle turns -25 then +115 degrees, with steps of 0.65, 0.1, 1.0 and
// 0.65 seconds.
void HUDMapBottomBar::startQuestIconAnimation() {
    if (!questIcon_) return;
    questIcon_->stopAllActions();
    // A net quarter turn every 2.4 s.
    questIcon_->runAction(fw::RepeatForever::create(fw::Sequence::create(
        fw::EaseSineOut::create(fw::RotateBy::create(0.65, -25.0f)), fw::DelayTime::create(0.1),
        fw::EaseElasticOut::create(fw::RotateBy::create(1.0, 115.0f)), fw::DelayTime::create(0.65))));
}

void HUDMapBottomBar::deselectAllButtons() {
    // Tabs that a one- or two-tab bar lacks are null and are skipped.
    for (const auto& tab : {questButton_, postcardsButton_, medalsButton_}) {
        if (tab) tab->setSelected(false);
    }
}

// A tab that is missing or not yet in a parent is left alone.
void HUDMapBottomBar::setZ(const std::shared_ptr<KPCallToActionButton>& tab, int z) {
    // The tabs stand in the row's holder.
    if (tab && tab->parent()) tab->parent()->reorderChild(tab.get(), z);
}

// Postcards is the tab selected by default, and setLooksForState(kDefaultLooks) sets the stacking
// to match.
void HUDMapBottomBar::selectButtonsToDefault() {
    deselectAllButtons();
    if (postcardsButton_) postcardsButton_->setSelected(true);
    setLooksForState(kDefaultLooks);
}

// Only changes the draw order among the tabs, with 4 drawn highest. State 0 and any state not
// listed put quest over postcards over medals, 1 raises postcards, and 3 raises medals. State 0
// also selects postcards again.
void HUDMapBottomBar::setLooksForState(int state) {
    switch (state) {
        case 0:
            if (postcardsButton_) postcardsButton_->setSelected(true);
            setZ(questButton_, 4);
            setZ(postcardsButton_, 3);
            setZ(medalsButton_, 2);
            break;
        case 1:
            setZ(questButton_, 2);
            setZ(postcardsButton_, 4);
            setZ(medalsButton_, 3);
            break;
        case 3:
            setZ(questButton_, 2);
            setZ(postcardsButton_, 3);
            setZ(medalsButton_, 4);
            break;
        default:
            setZ(questButton_, 4);
            setZ(postcardsButton_, 3);
            setZ(medalsButton_, 2);
            break;
    }
}

// Both transitions do nothing, so the bar stays at its rest point whatever the HUD asks.
void HUDMapBottomBar::transitionOnScreenWithDelay(float) {}

void HUDMapBottomBar::transitionOffScreenWithDelay(float) {}

}  // namespace zel
