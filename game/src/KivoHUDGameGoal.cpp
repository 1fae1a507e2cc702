/*
 * Builds one goal's cell in the level HUD: the goal's icon stacked over a padded count label, with
 * a checked dot tinted in the goal's colour hidden at scale zero in the same view. goalWithGoal
 * builds both parts and starts in the completed look when the goal is already met.
 * goalCompleteSwitchIcon makes that same switch with animation, and bumpIcon ripples the icon when
 * it is a plain, anchor or blank dot.
 */
#include "game/KivoHUDGameGoal.h"

#include <string>
#include <vector>

#include "DeviceSized.h"
#include "board/Dot.h"
#include "board/DotSuperAnchor.h"
#include "board/DotSuperBlank.h"
#include "board/GoalIconNode.h"
#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzleGoal.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

using detail::deviceSized;

// Pads with a space on each side and does not clamp: current 12 of target 10 gives " 12 / 10 ".
std::string countText(const KivoPuzzleGoal& goal) {
    return " " + std::to_string(goal.currentAmount()) + " / " + std::to_string(goal.targetAmount()) + " ";
}

// Waits, then scales to `scale` under the ease E.
template <class E>
fw::ActionPtr delayedScale(double delay, double duration, float scale) {
    return fw::Sequence::create(fw::DelayTime::create(delay), E::create(fw::ScaleTo::create(duration, scale)));
}

}  // namespace

std::shared_ptr<KivoHUDGameGoal> KivoHUDGameGoal::goalWithGoal(std::shared_ptr<KivoPuzzleGoal> goal) {
    auto view = std::make_shared<KivoHUDGameGoal>();
    const float side = deviceSized(50);
    view->setContentSize({side, side});
    view->setAnchorPoint({0, 0});
    view->goal_ = std::move(goal);
    view->addGoalIconAndAmountLabel();
    view->addGoalCompleteIcon();
    // A goal already met when the view is made skips the animation: icon and count vanish at once
    // and the checked dot shows at full size.
    if (view->goal_->currentAmount() >= view->goal_->targetAmount()) {
        view->goalCompleted_ = true;
        if (view->goalIcon_) view->goalIcon_->setScale(0);
        view->amountLabel_->setScale(0);
        view->goalCompleteIcon_->setScale(1);
    }
    return view;
}

void KivoHUDGameGoal::addGoalIconAndAmountLabel() {
    // The icon can be null; the column then holds only the label.
    goalIcon_ = makeGoalIconNode(*goal_);
    currentAmount_ = goal_->currentAmount();
    amountLabel_ = fw::Label::create(countText(*goal_), kAmountFont, deviceSized(9));
    tintNode(*amountLabel_, KPThemeManager::sharedManager().currentTheme()->labelDarkGrey);
    std::vector<std::shared_ptr<fw::Node>> column;
    if (goalIcon_) column.push_back(goalIcon_);
    column.push_back(amountLabel_);
    // Stacks the icon over the label inside this view, then lifts the whole view by three device
    // units.
    KPPositionHelper::verticallyAlignSpritesFromArray(column, static_cast<int>(deviceSized(-4)), *this);
    setPositionY(positionY() + deviceSized(3));
}

void KivoHUDGameGoal::addGoalCompleteIcon() {
    goalCompleteIcon_ = fw::Sprite::create("dot.png");
    tintNode(*goalCompleteIcon_, KivoPuzzleGoal::getGoalColorFromGoalType(goal_->goalType()));
    // The check keeps its own colours under the tinted dot.
    goalCompleteIcon_->setCascadeColorEnabled(false);
    goalCompleteIconCheck_ = fw::Sprite::create("checked.png");
    const fw::Size check = goalCompleteIconCheck_->contentSize();
    goalCompleteIconCheck_->setPosition(check.width / 2, check.height / 2);
    goalCompleteIcon_->addChild(goalCompleteIconCheck_);
    goalCompleteIcon_->setPosition(0, deviceSized(3));
    // Stays hidden until goalWithGoal or goalCompleteSwitchIcon brings it to full scale.
    goalCompleteIcon_->setScale(0);
    addChild(goalCompleteIcon_);
}

void KivoHUDGameGoal::bumpIcon() {
    // Only these exact classes ripple; a subclass or any other node returns here, and the static
    // cast below relies on this check.
    const bool ripples = isExactly<Dot>(goalIcon_) || isExactly<DotSuperAnchor>(goalIcon_) ||
                         isExactly<DotSuperBlank>(goalIcon_);
    if (!ripples) return;
    auto& dot = static_cast<Dot&>(*goalIcon_);
    dot.onOver();
    dot.onOut();
}

void KivoHUDGameGoal::goalCompleteSwitchIcon() {
    fw::audioEngine().playEffect(kGoalAchievedSound);
    if (goalIcon_) goalIcon_->runAction(delayedScale<fw::EaseBackIn>(kIconHideDelay, kHideDuration, 0));
    amountLabel_->runAction(delayedScale<fw::EaseBackIn>(kLabelHideDelay, kHideDuration, 0));
    // The icon and count shrink away after their own delays while the checked dot bounces in after
    // its delay; goalCompleted_ is not set here.
    goalCompleteIcon_->runAction(delayedScale<fw::EaseBounceOut>(kCheckShowDelay, kCheckShowDuration, 1));
}

}  // namespace zel
