/*
 * Shows a quest goal as its icon and an "amount / target" label. The hud type picks a compact row
 * layout or a square stacked one, which sets the size, font size, icon scale and tints. With the
 * tick update the label first shows the goal's previous amount, and animateAmountUpdateWithDelay
 * later pulses it green and switches it to the current amount.
 */
#include "game/KivoHUDQuestGoal.h"

#include <algorithm>
#include <vector>

#include "DeviceSized.h"
#include "fw/Actions.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "model/ColorFromHex.h"
#include "model/KivoPuzzleGoal.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

using detail::deviceSized;

// No padding, unlike the game-goal count: 3 of 5 gives "3 / 5".
std::string progressText(int amount, int target) { return std::to_string(amount) + " / " + std::to_string(target); }

// Looked up on each call, so every tint follows the theme current at that moment.
const KPTheme& theme() { return *KPThemeManager::sharedManager().currentTheme(); }

}  // namespace

std::shared_ptr<KivoHUDQuestGoal> KivoHUDQuestGoal::goalWithGoal(std::shared_ptr<KivoPuzzleGoal> goal, int hudType,
                                                                 bool withTickUpdate) {
    auto view = std::make_shared<KivoHUDQuestGoal>();
    view->goal_ = std::move(goal);
    view->hudType_ = hudType;
    // Row layout is 66 by 22 device units with a size 9 label; otherwise a 50 by 50 square with
    // size 14.
    view->setContentSize(view->isRowLayout() ? fw::Size{deviceSized(66), deviceSized(22)}
                                             : fw::Size{deviceSized(50), deviceSized(50)});
    view->setAnchorPoint({0, 0});
    view->addIcon();
    // Starting from the previous amount leaves animateAmountUpdateWithDelay a change to show;
    // without the tick update the label shows the current, clamped amount.
    const std::string text = withTickUpdate ? view->getPreviousProgressString() : view->getCurrentProgressString();
    view->progressLabel_ = fw::Label::create(text, kProgressFont, deviceSized(view->isRowLayout() ? 9 : 14));
    view->layOut();
    return view;
}

void KivoHUDQuestGoal::addIcon() {
    const auto icon = goal_->getQuestGoalIcon();
    // A goal without an icon leaves goalIcon_ null, and layOut places the label alone.
    if (!icon) return;
    goalIcon_ = fw::Sprite::create(icon->imageName);
    if (icon->tint) goalIcon_->setColor(*icon->tint);
    if (isRowLayout()) goalIcon_->setScale(kRowIconScale);
    // These tints follow the icon's own tint, so for block goals in a row and blank-zezu goals in
    // either layout they replace it.
    if (goal_->goalType() == kGoalBlocks && isRowLayout()) tintNode(*goalIcon_, theme().blockTileColor);
    if (goal_->goalType() == kGoalBlankZezu) {
        if (isRowLayout()) {
            tintNode(*goalIcon_, theme().bombColor);
        } else {
            tintNode(*goalIcon_, colorFromHex(0x000000));
        }
    }
}

void KivoHUDQuestGoal::layOut() {
    std::vector<std::shared_ptr<fw::Node>> nodes;
    if (goalIcon_) nodes.push_back(goalIcon_);
    nodes.push_back(progressLabel_);
    if (isRowLayout()) {
        tintNode(*progressLabel_, theme().labelOverBackground);
        // Row: icon then label side by side, 8 units apart; the square layout below stacks them 4
        // apart and lifts the view 6 units.
        KPPositionHelper::horizontallyAlignSpritesFromArray(nodes, static_cast<int>(deviceSized(8)), *this);
        return;
    }
    tintNode(*progressLabel_, theme().labelDarkGrey);
    KPPositionHelper::verticallyAlignSpritesFromArray(nodes, static_cast<int>(deviceSized(4)), *this);
    setPositionY(positionY() + deviceSized(6));
}

std::string KivoHUDQuestGoal::getPreviousProgressString() const {
    return progressText(goal_->previousAmount(), goal_->targetAmount());
}

std::string KivoHUDQuestGoal::getCurrentProgressString() const {
    // Clamped so overshoot never reads past the target: 7 of 5 shows "5 / 5"; the previous string
    // is not clamped.
    return progressText(std::min(goal_->currentAmount(), goal_->targetAmount()), goal_->targetAmount());
}

void KivoHUDQuestGoal::animateAmountUpdateWithDelay(float delay) {
    // Nothing changed since the previous amount, so the label keeps what it shows.
    if (goal_->previousAmount() == goal_->currentAmount()) return;
    const fw::Color3B before = progressLabel_->color();
    const fw::Color3B green = toColor3B(themeColorOrWhite(theme().dotGreenColor));
    std::weak_ptr<KivoHUDQuestGoal> weakView = std::static_pointer_cast<KivoHUDQuestGoal>(shared_from_this());
    std::weak_ptr<fw::Label> weakLabel = progressLabel_;
    // Runs after the pulse: writes the current amount, then eases scale back to 1 and tint back to
    // the colour read before the pulse; if the view or label is gone by then it does nothing.
    auto settle = fw::CallFunc::create([weakView, weakLabel, before] {
        const auto view = weakView.lock();
        const auto label = weakLabel.lock();
        if (!view || !label) return;
        label->setString(view->getCurrentProgressString());
        label->runAction(fw::Spawn::create(fw::ScaleTo::create(kPulseScaleDuration, 1.0f),
                                           fw::TintTo::create(kPulseTintDuration, before)));
    });
    progressLabel_->runAction(fw::Sequence::create(
        fw::DelayTime::create(delay),
        fw::Spawn::create(fw::TintTo::create(kPulseTintDuration, green),
                          fw::ScaleTo::create(kPulseScaleDuration, kPulseScale)),
        settle));
}

}  // namespace zel
