/*
 * Builds and animates a single board dot. makeDotOfCode turns a piece code into a plain or special
 * dot. dotViaIndex stamps the code and snapshots row, column and colour as the ideal values that
 * resetCurrentProperties later restores. The look lives in three sprites (circle, radius ring and
 * highlight), which every colour call recolours together while an icon keeps its own colours.
 * setToColor ties colour index, tint and goal tags together, and delayed work such as a blink's
 * recovery runs as node actions through afterDelay.
 */
#include "board/Dot.h"

#include <algorithm>

#include "PieceArt.h"
#include "board/DotSuperAnchor.h"
#include "board/DotSuperBig.h"
#include "board/DotSuperBlank.h"
#include "board/DotSuperBomb.h"
#include "board/DotSuperDynamite.h"
#include "board/DotSuperFire.h"
#include "board/DotSuperMagnet.h"
#include "board/DotSuperShuffle.h"
#include "fw/Actions.h"
#include "model/KPDefaultHelper.h"
#include "model/KPSettingsToggle.h"
#include "model/PieceCodes.h"
#include "ui/KPThemeManager.h"

namespace zel {

namespace {

constexpr float kDotSide = 36.0f;  // points, doubled on an iPad
const fw::Color3B kGray{155, 155, 155};

// Reads the colour-blind setting on each call. A missing toggle counts as off.
bool colorBlindSymbolsOn() {
    const auto toggle = KPSettingsToggle::settingsWithType(kSettingsToggleColorBlind);
    return toggle && KPDefaultHelper::getToggleValueForKey(*toggle);
}

// Only the five palette colours have a symbol. Any other index gets null, which
// setColorBlindIconForColor takes as no icon.
const char* colorBlindSymbol(int colorIndex) {
    switch (colorIndex) {
        case kDotColorPurple: return "purple_plus.png";
        case kDotColorBlue: return "blue_lines.png";
        case kDotColorRed: return "red_minus.png";
        case kDotColorGreen: return "green_triangle.png";
        case kDotColorYellow: return "yellow_square.png";
        default: return nullptr;
    }
}

// Colour codes are tested before the switch and are used as colour indices directly. Big dots take
// their colour as the offset from kBigFirst. An unknown code yields null, which dotViaIndex passes
// on.
std::shared_ptr<Dot> makeDotOfCode(int code) {
    namespace codes = piececodes;
    if (code == codes::kEmptyCell) {
        auto d = Dot::dot();
        // The empty cell is a plain dot painted white, with channels given on a 0 to 255 scale.
        d->setToColorRed(255, 255, 255);
        return d;
    }
    if (codes::isColourDot(code)) {
        auto d = Dot::dot();
        d->setToColor(code);
        return d;
    }
    switch (code) {
        case codes::kBlank: {
            auto d = DotSuperBlank::dot();
            d->setToColor(kDotColorBlank);
            return d;
        }
        case codes::kAnchor: return DotSuperAnchor::dot();
        case codes::kRandom: {
            auto d = Dot::dot();
            // A random cell is a plain dot with grey sprites and no colour index set here.
            d->grayOut();
            return d;
        }
        case codes::kFire: return DotSuperFire::dot();
        case codes::kShuffle: return DotSuperShuffle::dot();
        case codes::kBomb: return DotSuperBomb::dot();
        default: break;
    }
    if (codes::isMagnet(code)) return DotSuperMagnet::dotWithIndex(code);
    if (codes::isBigDot(code)) {
        auto d = DotSuperBig::dot();
        d->setToColor(code - codes::kBigFirst);
        return d;
    }
    if (codes::isDynamite(code)) return DotSuperDynamite::dotWithIndex(code);
    return nullptr;
}

}  // namespace

Dot::Dot() {
    // The dot colours its sprites itself; the icon keeps its own colours.
    setCascadeColorEnabled(false);
}

Dot::~Dot() = default;

// The flags make a plain dot clearable, recolourable and touchable, worth one point and counted
// only for the any-dot goal. The subclass factories follow the same order, with init first.
std::shared_ptr<Dot> Dot::dot() {
    auto d = std::make_shared<Dot>();
    d->init();
    d->setIsReadyToBeCleared(true);
    d->setIsMulticolored(true);
    d->setIsTouchable(true);
    d->setIsRamping(false);
    d->setScoreValue(1);
    d->setDotTypes({KivoPuzzleGoal::goalWithType(kGoalAnyZezu)});
    return d;
}

std::shared_ptr<Dot> Dot::dotViaIndex(int dotCode) {
    auto d = makeDotOfCode(dotCode);
    if (!d) return nullptr;
    // Ideal values are taken after the class index is set, so resetCurrentProperties returns the
    // dot to the row, column and colour it had when built.
    d->setClassIndex(dotCode);
    d->setIdealProperties();
    return d;
}

void Dot::init() {
    // The side is 36 points scaled by art::points, and every sprite is centred in that square.
    const float side = art::points(kDotSide);
    setContentSize({side, side});
    setAnchorPoint({0.5f, 0.5f});
    const fw::Vec2 centre{side / 2, side / 2};

    circle_ = art::sprite("dot.png");
    circle_->setPosition(centre);
    circle_->setScale(1.0f);
    addChild(circle_);

    radius_ = art::sprite("dotRadius.png");
    radius_->setVisible(false);
    radius_->setPosition(centre);
    addChild(radius_);

    highlighted_ = art::sprite("dotHighlight.png");
    highlighted_->setVisible(false);
    // The highlight starts hidden at half size and half opacity. highlight grows it to full size,
    // and unhighlight returns it to this state.
    highlighted_->setScale(0.5f);
    highlighted_->setOpacity(0.5f);
    highlighted_->setPosition(radius_->position());
    addChild(highlighted_);
}

fw::Vec2 Dot::ringPosition() const {
    // Falls back to the centre of the content when there is no radius sprite.
    if (radius_) return radius_->position();
    return {contentSize().width / 2, contentSize().height / 2};
}

void Dot::setIdealProperties() {
    idealRow_ = row_;
    idealCol_ = col_;
    idealColorIndex_ = colorIndex_;
}

void Dot::resetCurrentProperties() {
    delay_ = 0.0;
    // Each field goes back through changeRuleField rather than plain assignment. Queued animations
    // are dropped and the delay is zeroed.
    changeRuleField(row_, idealRow_);
    changeRuleField(col_, idealCol_);
    changeRuleField(colorIndex_, idealColorIndex_);
    animations_.clear();
}

void Dot::setColorToRGBA(fw::Color4F color) {
    const fw::Color3B c = color.toColor3B();
    setColor(c);
    // The icon is not touched, so a colour-blind symbol or an emblem keeps its own colours.
    for (const auto* s : {&circle_, &radius_, &highlighted_}) {
        if (*s) (*s)->setColor(c);
    }
}

void Dot::setToColorRed(float red, float green, float blue) {
    // Channels come in on a 0 to 255 scale. For example, 255, 255, 255 becomes opaque white 1, 1,
    // 1.
    setColorToRGBA({red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f});
}

void Dot::setToColor(int colorIndex) {
    // Dots that are not multicoloured, such as anchors, magnets, bombs and fire, ignore
    // recolouring entirely, so their emblem icons survive.
    if (!isMulticolored_) return;
    changeRuleField(colorIndex_, colorIndex);
    idealColorIndex_ = colorIndex;
    // Any old icon is dropped first. A new one is added at the end only when colour-blind symbols
    // are on.
    if (icon_) {
        icon_->removeFromParent();
        icon_.reset();
    }
    // An index the theme does not colour passes no colour on: the sprites keep what they show.
    if (const auto color = KPThemeManager::sharedManager().getDotColorViaIndex(colorIndex)) setColorToRGBA(*color);

    // The blank and big kinds keep counting as such through any colour; the colour goal follows it.
    GoalTags tags{KivoPuzzleGoal::goalWithType(kGoalAnyZezu)};
    // Tags are rebuilt from scratch: always the any-dot goal, then one blank or big tag for each
    // such tag already held, then the colour's goal.
    for (const auto& g : dotTypes_) {
        if (g->goalType() == kGoalBlankZezu) tags.push_back(KivoPuzzleGoal::goalWithType(kGoalBlankZezu));
    }
    for (const auto& g : dotTypes_) {
        if (g->goalType() == kGoalBigZezu) tags.push_back(KivoPuzzleGoal::goalWithType(kGoalBigZezu));
    }
    if (colorIndex >= kDotColorPurple && colorIndex <= kDotColorYellow) {
        // Each palette colour maps to the goal at that colour index's offset from kGoalPurple.
        tags.push_back(KivoPuzzleGoal::goalWithType(kGoalPurple + colorIndex));
    } else if (colorIndex == kDotColorBlank) {
        // A blank colour resets the tags to exactly the any-dot and blank goals, dropping any big
        // tag kept above.
        tags = {KivoPuzzleGoal::goalWithType(kGoalAnyZezu), KivoPuzzleGoal::goalWithType(kGoalBlankZezu)};
    }
    dotTypes_ = std::move(tags);

    if (colorBlindSymbolsOn()) setColorBlindIconForColor(colorIndex);
}

void Dot::setColorBlindIconForColor(int colorIndex) {
    // Relies on setToColor having removed the previous icon. The new one is centred on the ring.
    const char* symbol = colorBlindSymbol(colorIndex);
    if (!symbol) return;
    icon_ = art::sprite(symbol);
    icon_->setPosition(ringPosition());
    icon_->setScale(1.0f);
    addChild(icon_);
}

void Dot::changeColor() {
    // Reapplies the ideal colour, which also rebuilds the goal tags and the colour-blind icon.
    if (isMulticolored_) setToColor(idealColorIndex_);
}

GoalTags Dot::retrieveGoalsWithType(int goalType) const {
    GoalTags found;
    std::copy_if(dotTypes_.begin(), dotTypes_.end(), std::back_inserter(found),
                 [goalType](const auto& g) { return g->goalType() == goalType; });
    return found;
}

std::vector<int> Dot::goalTypes() const {
    std::vector<int> types;
    for (const auto& g : dotTypes_) types.push_back(g->goalType());
    return types;
}

// Only the three sprites turn grey. The node's own colour and the colour index stay as they were.
void Dot::grayOut() {
    for (const auto* s : {&circle_, &radius_, &highlighted_}) {
        if (*s) (*s)->setColor(kGray);
    }
}

void Dot::shrinkAndRemove() { shrinkAndRemoveWithDelay(0.0); }

void Dot::shrinkAndRemoveWithDelay(double delay) {
    // Stopping all actions first also cancels pending afterDelay callbacks, such as a blink's
    // recovery.
    stopAllActions();
    runAction(fw::Sequence::create(fw::DelayTime::create(delay), fw::ScaleTo::create(kShrinkDuration, 0.0f),
                                   fw::RemoveSelf::create()));
}

void Dot::highlight() {
    // The flag is set even without a highlight sprite, so repeated calls stay no-ops.
    if (isHighlighted_) return;
    isHighlighted_ = true;
    if (!highlighted_) return;
    highlighted_->stopAllActions();
    highlighted_->runAction(
        fw::Sequence::create(fw::Show::create(), fw::EaseBackOut::create(fw::ScaleTo::create(kHighlightGrowDuration, 1.0f))));
}

void Dot::unhighlight() {
    if (!isHighlighted_) return;
    isHighlighted_ = false;
    if (!highlighted_) return;
    highlighted_->stopAllActions();
    highlighted_->runAction(
        fw::Sequence::create(fw::EaseBackIn::create(fw::ScaleTo::create(kHighlightShrinkDuration, 0.5f)), fw::Hide::create()));
}

void Dot::onOver() {
    // The ring plays once per roll-over, and a highlighted dot shows none. onOut must clear the
    // flag before the ring can play again.
    if (isHighlighted_ || isAnimatingRollOver_) return;
    isAnimatingRollOver_ = true;
    resetRadius();
    if (!radius_) return;
    radius_->setVisible(true);
    // Show, the scale-up and the fade run as separate actions, so they play at the same time.
    // resetRadius has already put the ring back at quarter scale and full opacity.
    radius_->runAction(fw::Show::create());
    radius_->runAction(fw::ScaleTo::create(kRollOverDuration, 1.0f));
    radius_->runAction(fw::Sequence::create(fw::FadeOut::create(kRollOverDuration), fw::Hide::create()));
}

// Only rearms the roll-over. The ring's own animation is left to finish.
void Dot::onOut() { isAnimatingRollOver_ = false; }

void Dot::resetRadius() {
    if (!radius_) return;
    radius_->stopAllActions();
    radius_->setOpacity(1.0f);
    radius_->setVisible(false);
    radius_->setScale(0.25f);
}

void Dot::teleportOut() {
    auto portal = art::sprite("DotTeleport_00.png");
    portal->setColor(color());
    portal->setPosition(ringPosition());
    addChild(portal);
    // The circle stays at zero scale after the portal frames end, and teleportIn is what brings it
    // back.
    if (circle_) circle_->setScale(0.0f);
    portal->runAction(fw::Sequence::create(
        art::playFrames(art::frameNames("DotTeleport_%02d.png", 0, kTeleportFrameCount - 1), kFrameDelay),
        fw::RemoveSelf::create()));
}

void Dot::teleportIn() {
    auto portal = art::sprite("DotTeleport_05.png");
    portal->setColor(color());
    portal->setPosition(ringPosition());
    addChild(portal);
    // A weak reference lets the dot be released while the portal plays. The circle is restored
    // only if the dot still exists.
    std::weak_ptr<Dot> weakSelf = std::static_pointer_cast<Dot>(shared_from_this());
    portal->runAction(fw::Sequence::create(
        art::playFrames(art::frameNames("DotTeleport_%02d.png", kTeleportFrameCount - 1, 0), kFrameDelay),
        fw::CallFunc::create([weakSelf] {
            if (auto self = weakSelf.lock(); self && self->circle_) self->circle_->setScale(1.0f);
        }),
        fw::RemoveSelf::create()));
}

void Dot::blinkBlack() {
    // The counter lets blinks overlap. Only the first blink saves the real look, so a second blink
    // starting while the dot is black does not save black, and each recovery restores the saved
    // look.
    if (blinksUnderWay_++ == 0) lookBeforeBlink_ = lookColors();
    setToColorRed(0, 0, 0);
    if (icon_) icon_->setOpacity(0.0f);
    afterDelay(kBlinkDuration, [](Dot& self) {
        // setToColor recolours only multicoloured pieces of a theme colour; the others take back
        // what they showed, so a bomb or a shuffle dot the running light passes does not stay black.
        --self.blinksUnderWay_;
        self.setLookColors(self.lookBeforeBlink_);
        self.setToColor(self.colorIndex());
        if (self.icon_) self.icon_->setOpacity(1.0f);
    });
}

std::array<fw::Color3B, 4> Dot::lookColors() const {
    // A missing sprite reads as white.
    auto of = [](const fw::SpritePtr& s) { return s ? s->color() : fw::Color3B{255, 255, 255}; };
    return {color(), of(circle_), of(radius_), of(highlighted_)};
}

void Dot::setLookColors(const std::array<fw::Color3B, 4>& colors) {
    // Index 0 is the node's own colour, and indices 1 to 3 follow circle, radius and highlight, as
    // lookColors returns them.
    setColor(colors[0]);
    const fw::SpritePtr* sprites[] = {&circle_, &radius_, &highlighted_};
    for (std::size_t i = 0; i < 3; ++i) {
        if (*sprites[i]) (*sprites[i])->setColor(colors[i + 1]);
    }
}

void Dot::afterDelay(double seconds, std::function<void(Dot&)> fn) {
    // Needs the dot to be owned by a shared_ptr, as the factories make it. The weak reference
    // keeps a pending delay from holding the dot alive and skips the callback once the dot is
    // gone.
    std::weak_ptr<Dot> weakSelf = std::static_pointer_cast<Dot>(shared_from_this());
    runAction(fw::Sequence::create(fw::DelayTime::create(seconds), fw::CallFunc::create([weakSelf, fn = std::move(fn)] {
                                       if (auto self = weakSelf.lock()) fn(*self);
                                   })));
}

}  // namespace zel
