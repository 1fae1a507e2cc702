/*
 * Shows a large pop-up listing the supply crates in a scrolling list, placed between the title
 * band and a back button. The initWithExitBlock factory stores the exit callback and then builds,
 * because build calls shared_from_this and needs a shared_ptr owner first. Pressing back slides
 * the pop-up off screen, marks it hidden and runs the stored callback.
 */
#include "game/PopUpSupplyCrateInfo.h"

#include "DeviceSized.h"
#include "game/PopUpSupplyCrateInfoScrollView.h"
#include "platform/Localization.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

// Phone values: the list leaves this much of the pop-up's height free (title band above, back
// button below), and sits this far above the pop-up's middle.
constexpr float kListTopGap = 46.0f;
constexpr float kListBottomGap = 80.0f;
constexpr float kListRise = 17.0f;

}  // namespace

// Despite its name, this is a factory: each call returns a new pop-up.
std::shared_ptr<PopUpSupplyCrateInfo> PopUpSupplyCrateInfo::initWithExitBlock(ExitBlock exitBlock) {
    auto popUp = std::make_shared<PopUpSupplyCrateInfo>();
    popUp->exitBlock_ = std::move(exitBlock);
    popUp->build();
    return popUp;
}

void PopUpSupplyCrateInfo::build() {
    PopUp::init();
    setPopUpSizeToLarge();
    const auto& manager = KPThemeManager::sharedManager();
    addRoundedBackgroundOfSize(contentSize(), kCornerRadius, kAllCorners,
                               themeColorOrWhite(manager.currentTheme()->hudLightGrey));
    addTitle(plat::localized("Base Camp Supplies"), themeColorOrWhite(manager.currentTheme()->labelWhiteColor),
             themeColorOrWhite(manager.defaultTheme()->hudDarkGrey));
    addSupplyCrateDescriptions();
    addBottomRoundedRectButtonWithIconURL(kBackIcon, themeColorOrWhite(manager.defaultTheme()->dotBlueColor));
    std::weak_ptr<PopUpSupplyCrateInfo> weak = std::static_pointer_cast<PopUpSupplyCrateInfo>(shared_from_this());
    // The weak capture keeps the button's target from holding the pop-up alive.
    largeRoundedRectButton()->setTarget([weak](fw::Button&) {
        if (auto popUp = weak.lock()) popUp->backButtonPressed();
    });
    setActivePosition(KPPositionHelper::getCenterPoint());
    setInactivePosition({-contentSize().width, KPPositionHelper::getScreenHeight() / 2});
}

void PopUpSupplyCrateInfo::addSupplyCrateDescriptions() {
    // The list takes the pop-up's full width and its height less 126 phone points, device-sized.
    // For example, a 400-point phone pop-up leaves a list 274 high.
    const fw::Size size{contentSize().width,
                        contentSize().height - detail::deviceSized(kListTopGap + kListBottomGap)};
    list_ = PopUpSupplyCrateInfoScrollView::initSupplyCrateInfoScrollView(size);
    list_->setAnchorPoint({0.0f, 0.0f});
    addChild(list_);
    positionElementToTopOfHUD(*list_);
    // With the bottom-left anchor, the list is centred horizontally and its middle sits kListRise
    // above the pop-up's middle. This setPosition decides the final spot after
    // positionElementToTopOfHUD.
    list_->setPosition(-size.width / 2, -size.height / 2 + detail::deviceSized(kListRise));
}

void PopUpSupplyCrateInfo::backButtonPressed() {
    // The slide-out starts, the pop-up is marked not showing, and only then does the exit callback
    // run. An empty callback is skipped.
    KPTransitionHelper::transitionOffScreenRight(*this);
    setIsShowing(false);
    if (exitBlock_) exitBlock_();
}

}  // namespace zel
