/*
 * Shows a slot-machine style spinner that reveals a random power-up. A vertical strip of coloured
 * cells sits inside a stencil mask, with a ring on the start cell and the chosen power-up on the
 * prize cell. The other cells are decoys drawn from the supply crates, and no two draws in a row
 * are the same. showPowerUpSpinnerWithEndBlock grows the spinner to the screen centre, slides the
 * strip from the start cell to the prize cell, blinks it, and hands the choice to the end block.
 * Sounds play on fixed delays alongside, and every cell fades out late.
 */
#include "game/KPPowerUpSpinner.h"

#include <utility>

#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "fw/Sprite.h"
#include "DeviceSized.h"
#include "model/ColorFromHex.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "platform/Random.h"
#include "platform/RunLoop.h"
#include "ui/EaseBackInOutLessBounce.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

constexpr const char* kStartIcon = "MiscIcon.png";
constexpr const char* kRingImage = "SpinerRing.png";
constexpr const char* kMaskImage = "SpinnerMask.png";
constexpr std::uint32_t kRingColor = 0xAFB8C4;
constexpr int kStartCellType = -1;

std::uint32_t uniform(std::size_t count) { return plat::arc4random_uniform(static_cast<std::uint32_t>(count)); }

}  // namespace

std::shared_ptr<KPPowerUpSpinner> KPPowerUpSpinner::powerUpSpinnerWithPowerups(const PowerUpList& powerups) {
    auto spinner = std::make_shared<KPPowerUpSpinner>();
    spinner->powerUpSize_ = detail::deviceSized(kPowerUpSize);
    const float side = spinner->powerUpSize_;

    spinner->contentNode_ = fw::Sprite::create();
    // Cell i is centred at i × side, and the strip's bottom starts one side below the spinner's
    // origin.
    spinner->contentNode_->setContentSize({side, side * (kCellCount - 1)});
    spinner->contentNode_->setAnchorPoint({0.5f, 0.0f});
    spinner->contentNode_->setPosition(0.0f, -side);
    spinner->addPowerUps(powerups);

    auto mask = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kMaskImage));
    // Only the pixels of the mask above kMaskAlphaThreshold show the strip, which gives the window
    // its shape.
    spinner->setStencil(mask);
    spinner->setAlphaThreshold(kMaskAlphaThreshold);
    spinner->addChild(spinner->contentNode_);
    return spinner;
}

// This is a Fisher–Yates shuffle of a copy: position i swaps with a random j from i to the end.
// For three items, i = 0 picks j from {0, 1, 2}, and i = 1 picks j from {1, 2}.
KPPowerUpSpinner::PowerUpList KPPowerUpSpinner::shuffleArray(const PowerUpList& list) {
    PowerUpList shuffled = list;
    for (std::size_t i = 0; i < shuffled.size(); ++i) {
        const std::size_t j = i + uniform(shuffled.size() - i);
        std::swap(shuffled[i], shuffled[j]);
    }
    return shuffled;
}

void KPPowerUpSpinner::addPowerUps(const PowerUpList& powerups) {
    // With no power-ups offered, selectedPowerup_ is null. The prize cell then gets a decoy, and
    // the end block receives null.
    selectedPowerup_ = powerups.empty() ? nullptr : powerups[uniform(powerups.size())];
    const PowerUpList decoys = shuffleArray(KivoPuzzlePowerUpsManager::sharedManager().getAllSupplyCrates());

    // Every cell starts at kStartCellType, and only the start cell keeps it.
    cellTypes_.assign(kCellCount, kStartCellType);
    // decoys.size() is not a valid index, so the first draw is never rejected as a repeat.
    std::size_t previousDecoy = decoys.size();  // none drawn yet
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (cell == kStartCell) {
            addCell(cell, themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->hudLightGrey), kStartIcon);
            continue;
        }
        if (cell == kPrizeCell && selectedPowerup_) {
            cellTypes_[cell] = selectedPowerup_->powerUpType();
            addCell(cell, selectedPowerup_->bgColor(), selectedPowerup_->spinerImageName().value_or(""));
            continue;
        }
        // A draw differs from the one before with probability 8/9, so this ends at once in practice;
        // with a single decoy kind (never the case: there are nine) the repeat is accepted.
        std::size_t drawn = uniform(decoys.size());
        while (drawn == previousDecoy && decoys.size() > 1) drawn = uniform(decoys.size());
        previousDecoy = drawn;
        const auto& decoy = decoys[drawn];
        cellTypes_[cell] = decoy->powerUpType();
        addCell(cell, decoy->bgColor(), decoy->spinerImageName().value_or(""));
    }

    ring_ = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kRingImage));
    tintNode(*ring_, colorFromHex(kRingColor));
    // The ring marks the start cell, which sits at kStartCell × side in the strip.
    ring_->setPosition(powerUpSize_ / 2, kStartCell * powerUpSize_);
    contentNode_->addChild(ring_);
}

void KPPowerUpSpinner::addCell(int index, fw::Color4F background, const std::string& iconName) {
    // Cells are spaced exactly one side apart, so moving the strip by n sides brings cell n into
    // view.
    const fw::Vec2 centre{powerUpSize_ / 2, index * powerUpSize_};
    auto square = fw::Sprite::createWithTexture(KPPolyTexture::makeRectOfSize({powerUpSize_, powerUpSize_}, 0.0f));
    tintNode(*square, background);
    square->setPosition(centre);
    contentNode_->addChild(square);
    auto icon = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(iconName));
    icon->setPosition(centre);
    contentNode_->addChild(icon);
}

void KPPowerUpSpinner::showPowerUpSpinnerWithEndBlock(EndBlock endBlock) {
    setScale(kStartScale);
    animateRingFadeOutWithDuration(kRingFadeSeconds);

    // The move and the scale run together, both eased, over kGrowSeconds.
    auto grow = fw::Spawn::create(
        fw::EaseBackInOut::create(fw::MoveTo::create(kGrowSeconds, KPPositionHelper::getCenterPoint())),
        fw::EaseBackInOut::create(fw::ScaleTo::create(kGrowSeconds, 1.0f)));
    runAction(grow);
    std::weak_ptr<KPPowerUpSpinner> weak = std::static_pointer_cast<KPPowerUpSpinner>(shared_from_this());
    runAction(fw::Sequence::create(fw::DelayTime::create(0.5), fw::CallFunc::create([weak] {
                                       if (auto spinner = weak.lock()) spinner->playSound("3_Cup.caf");
                                   })));
    playSoundAfterDelay(1.0, "4_Chair.caf");
    playSoundAfterDelay(1.9, "5_Wheel.caf");
    playSoundAfterDelay(2.8, "6_Kachunk.caf");
    playSoundAfterDelay(kChildrenFadeDelay, "7_BombArp.caf");

    // The strip moves down by one side for each cell between start and prize. A prize three cells
    // up with 60-point cells gives a move of -180.
    const float run = -(kPrizeCell - kStartCell) * powerUpSize_;
    // The end block is moved into the final step and gets the selected power-up only if the
    // spinner still exists when the blinking ends.
    auto finish = fw::CallFunc::create([weak, endBlock = std::move(endBlock)] {
        auto spinner = weak.lock();
        if (spinner && endBlock) endBlock(spinner->selectedPowerup_);
    });
    // The run waits for the grow to finish, then a pause, then the blinks, and finally the end
    // block, in that fixed order.
    contentNode_->runAction(fw::Sequence::create(
        fw::DelayTime::create(kGrowSeconds),
        EaseBackInOutLessBounce::create(fw::MoveBy::create(kRunSeconds, {0.0f, run})),
        fw::DelayTime::create(kBlinkDelay), fw::Blink::create(kBlinkSeconds, kBlinks), finish));

    for (const auto& child : contentNode_->children()) {
        child->runAction(fw::Sequence::create(fw::DelayTime::create(kChildrenFadeDelay),
                                              fw::FadeTo::create(kChildrenFadeSeconds, 0.0f)));
    }
}

// The fade starts after kRingFadeDelay, whatever seconds is given.
void KPPowerUpSpinner::animateRingFadeOutWithDuration(double seconds) {
    // Runs beside the children's late fade: the ring is one of them.
    ring_->runAction(
        fw::Sequence::create(fw::DelayTime::create(kRingFadeDelay), fw::FadeTo::create(seconds, 0.0f)));
}

void KPPowerUpSpinner::playSoundAfterDelay(double seconds, const std::string& file) {
    // The run-loop timer is not tied to the spinner's actions, so the weak pointer makes a late
    // sound do nothing once the spinner is gone.
    std::weak_ptr<KPPowerUpSpinner> weak = std::static_pointer_cast<KPPowerUpSpinner>(shared_from_this());
    plat::RunLoop::main().performAfterDelay(seconds, [weak, file] {
        if (auto spinner = weak.lock()) spinner->playSound(file);
    });
}

void KPPowerUpSpinner::playSound(const std::string& file) {
    fw::audioEngine().playEffect(file, kSoundVolume, 1.0f, 0.5f, false);
}

}  // namespace zel
