/*
 * Builds and maintains the round, numbered button for one puzzle on the map. The ring is the
 * button's tinted Normal background, with a cream disc attached beneath the number label. Star
 * sprites and a medal are added as children from the player's record, and the button's visibility
 * is switched as the map scrolls. Buttons must come from mapItemButtonWithPuzzle, which creates
 * innerCircle_ before any colouring, names the button by its index and subscribes mapScrolled to
 * the map-scrolled notification. The lock methods only flip the enabled state that the state
 * colours key on. unlockAnimationWithDelay stacks temporary grey overlays above everything and
 * removes them once their animation ends.
 */
#include "app/KPMapItemButton.h"

#include "app/MapVisibility.h"
#include "fw/Actions.h"
#include "fw/DrawExtent.h"
#include "fw/Label.h"
#include "fw/Sprite.h"
#include "fw/SpriteFrame.h"
#include "model/ColorFromHex.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/NotificationCenter.h"
#include "ui/KPMedal.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSpriteFrames.h"

namespace zel {
namespace {

// iPad factors for lengths and fonts: a 10-point length becomes 24, and a 12-point font becomes
// 24.
constexpr float kIPadLength = 2.4f;
constexpr float kIPadFont = 2.0f;
constexpr float kRingDiameter = 41.66f;
constexpr float kDiscDiameter = 37.2f;
constexpr float kFontSize = 12.0f;
constexpr float kCurrentFontSize = 14.0f;
constexpr float kOverlayFontSize = 14.0f;
constexpr float kMedalY = 8.5f;

// Phone sizes are the base values; every size in this file passes through one of these two
// helpers.
float length(float phone) { return KPDeviceHelper::isiPad() ? phone * kIPadLength : phone; }
float fontSize(float phone) { return KPDeviceHelper::isiPad() ? phone * kIPadFont : phone; }
fw::Color3B hex(unsigned rgb) { return colorFromHex(rgb).toColor3B(); }

// Both the ring and the disc textures come from here, so on iPad the ring is 41.66 × 2.4 ≈ 100
// points across.
std::shared_ptr<fw::Texture> circle(float phoneDiameter) {
    const float d = length(phoneDiameter);
    return KPPolyTexture::makeCircleOfSize({d, d}, 0.0f);
}

// A star of the layout: offset from the centre in phone points, rotation, scale.
struct StarPlace {
    float dx, dy, rotation, scale;
};
// The fan and pair layouts mirror each other at ±40 degrees and 0.8 scale; the pair sits closer
// together (±4) than the fan (±8).
constexpr StarPlace kUpright{0.0f, 12.0f, 0.0f, 1.0f};
constexpr StarPlace kFanLeft{-8.0f, 10.0f, -40.0f, 0.8f};
constexpr StarPlace kFanRight{8.0f, 10.0f, 40.0f, 0.8f};
constexpr StarPlace kPairLeft{-4.0f, 10.0f, -40.0f, 0.8f};
constexpr StarPlace kPairRight{4.0f, 10.0f, 40.0f, 0.8f};

}  // namespace

std::shared_ptr<KPMapItemButton> KPMapItemButton::mapItemButtonWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle) {
    auto button = std::make_shared<KPMapItemButton>();
    // A null puzzle gives index 0; every later index lookup in this file uses the same fallback.
    const int index = puzzle ? puzzle->puzzleIndex() : 0;
    // The title is the index followed by a space, so puzzle 7 shows "7 ".
    button->initWithTitle(std::to_string(index) + " ", fw::SpriteFrame::create(circle(kRingDiameter)));

    // The disc lies on the ring's own sprite so that it draws between the ring and the number; the
    // ring's tint must not reach it.
    button->innerCircle_ = fw::Sprite::createWithTexture(circle(kDiscDiameter));
    // Without a Normal background the disc is still created and coloured, but never attached.
    if (const auto ring = button->backgroundNode(State::Normal)) {
        ring->setCascadeColorEnabled(false);
        // The position is in the ring's own coordinates, so the disc sits at the ring's centre.
        button->innerCircle_->setPosition(ring->contentSize().width / 2.0f, ring->contentSize().height / 2.0f);
        ring->addChild(button->innerCircle_, 0);
    }
    // This must come after innerCircle_ is set, because setToDefaultColors dereferences it.
    button->setToDefaultColors();
    button->setTitleFont(kFontName, fontSize(kFontSize));
    // The name carries no trailing space, so a lookup by plain index finds the button.
    button->setName(std::to_string(index));
    button->puzzle_ = std::move(puzzle);

    // The observer captures a raw pointer; the token that keeps it registered is held in
    // scrolledObserver_ on the button itself.
    KPMapItemButton* self = button.get();
    button->scrolledObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationMapScrolled, [self](const plat::Notification&) { self->mapScrolled(); });
    return button;
}

// Normal and Highlighted share the red ring and dark number, Disabled makes both grey, and the
// disc stays cream in every state.
void KPMapItemButton::setToDefaultColors() {
    const fw::Color4F red = colorFromHex(kRingRed);
    const fw::Color4F grey = colorFromHex(kGrey);
    const fw::Color4F dark = colorFromHex(kNumberDark);
    setBackgroundColor(red, State::Normal);
    setBackgroundColor(red, State::Highlighted);
    setBackgroundColor(grey, State::Disabled);
    setTitleColor(dark, State::Normal);
    setTitleColor(dark, State::Highlighted);
    setTitleColor(grey, State::Disabled);
    // A disabled button is forced fully opaque, so a locked item looks grey rather than faded.
    setBackgroundOpacity(1.0f, State::Disabled);
    setTitleOpacity(1.0f, State::Disabled);
    innerCircle_->setColor(hex(kDiscCream));
}

// Disabling the button selects the grey Disabled colours set in setToDefaultColors.
void KPMapItemButton::showAsLocked() {
    isCurProgress_ = false;
    setEnabled(false);
}

void KPMapItemButton::showAsUnlocked() {
    isCurProgress_ = false;
    setEnabled(true);
}

// The font grows to 14 points (28 on iPad); the lock and unlock methods leave the font size as it
// is.
void KPMapItemButton::showAsCurrentProgress() {
    isCurProgress_ = true;
    setEnabled(true);
    setTitleFont(kFontName, fontSize(kCurrentFontSize));
}

// Returns, in parent coordinates, the box the number takes at the larger current-progress font.
// With no label, it returns a zero-size rect at the button's position.
fw::Rect KPMapItemButton::numberExtent() const {
    const auto label = titleLabel();
    if (!label) return {position(), {}};
    if (!largerNumberSize_) {
        // Text is measured, not scaled: its width moves by whole pixels with the size.
        const float larger = fontSize(kCurrentFontSize);
        // The larger size is measured once per button and then reused. If the label is already at
        // that size its own size is taken; otherwise a throwaway label of the same string measures
        // it.
        largerNumberSize_ = label->fontSize() == larger ? label->contentSize()
                                                        : fw::Label::create(label->string(), kFontName, larger)->contentSize();
    }
    // The label is centred where it stands, at any size.
    const fw::Rect box = label->boundingBox();
    const fw::Size size = *largerNumberSize_;
    // Example: a label box centred at (50, 50) with a larger size of 30×20 gives a rect with
    // origin (35, 40).
    const fw::Rect larger{{box.midX() - size.width / 2.0f, box.midY() - size.height / 2.0f}, size};
    return fw::DrawExtent::of(larger).through(nodeToParentTransform()).rect();
}

// Removing first keeps re-runs from stacking duplicate stars.
void KPMapItemButton::updateStars() {
    removeStars();
    const int index = puzzle_ ? puzzle_->puzzleIndex() : 0;
    addStars(KivoPuzzlePlayerManager::sharedManager().playerMe()->getStarsViaGlobalPuzzleIndex(index));
}

// Counts 1 and 3 use the three-place fan and 2 uses the pair; any other count, including 0, adds
// nothing. For count 1, all three sprites are added but only i = 0 (upright) is visible, and only
// visible stars get the ink colour. Names run starName(1) to starName(3) so removeStars can find
// them.
void KPMapItemButton::addStars(int count) {
    std::vector<StarPlace> places;
    if (count == 1 || count == 3) {
        places = {kUpright, kFanLeft, kFanRight};
    } else if (count == 2) {
        places = {kPairLeft, kPairRight};
    } else {
        return;
    }
    const fw::Vec2 centre{contentSize().width / 2.0f, contentSize().height / 2.0f};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const StarPlace& place = places[i];
        auto star = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(kStarImage));
        // Offsets are in phone points and are scaled for iPad.
        star->setPosition(centre.x + length(place.dx), centre.y + length(place.dy));
        star->setRotation(place.rotation);
        star->setScale(place.scale);
        const bool shown = static_cast<int>(i) < count;
        star->setVisible(shown);
        if (shown) star->setColor(hex(kStarInk));
        addChild(star, 0, starName(static_cast<int>(i) + 1));
    }
}

// Stars missing by name are skipped, so this works after any count, including none.
void KPMapItemButton::removeStars() {
    for (int star = 1; star <= 3; ++star) {
        if (const auto found = getChildByName(starName(star), true)) found->removeFromParent(true);
    }
}

void KPMapItemButton::updateMedal() {
    if (const auto medal = getChildByName(kMedalName)) medal->removeFromParent(true);
    const int index = puzzle_ ? puzzle_->puzzleIndex() : 0;
    const int code = KivoPuzzlePlayerManager::sharedManager().playerMe()->getMedalInPuzzle(index);
    // Only codes from kMedalGold to kMedalBronze inclusive get a medal; any other code leaves the
    // button without one, since the old medal was already removed.
    if (code < kMedalGold || code > kMedalBronze) return;
    auto medal = KPMedal::smallMedalWithType(code);
    // The medal is centred horizontally, 8.5 points above the bottom (20.4 on iPad).
    medal->setPosition(contentSize().width / 2.0f, length(kMedalY));
    addChild(medal, 0, kMedalName);
}

// The button's position is taken as its vertical centre and converted to world space, giving a
// span of [y0, y0 + height]. The button is hidden when that span misses the screen band widened by
// the helper's thresholds. With no parent the visibility is left unchanged.
void KPMapItemButton::mapScrolled() {
    const fw::Node* holder = parent();
    if (!holder) return;
    const float height = boundingBox().size.height;
    const float y0 = holder->convertToWorldSpace(position()).y - height / 2.0f;
    setVisible(isVerticalExtentVisible(y0, y0 + height, KPPositionHelper::getScreenBottomWithThreshold(),
                                       KPPositionHelper::getScreenTopWithThreshold()));
}

// The overlays sit at z 30 and 31, above the stars and medal at z 0. The ring tints from grey to
// red over 1 second after the delay. The disc shrinks to 0.01 over 0.5 seconds, the number turns
// dark while the disc is tiny, then the disc springs back to full size over 0.5 seconds, so
// everything finishes at delay + 1 second.
void KPMapItemButton::unlockAnimationWithDelay(float delay) {
    const fw::Vec2 centre{contentSize().width / 2.0f, contentSize().height / 2.0f};
    auto outer = fw::Sprite::createWithTexture(circle(kRingDiameter));
    outer->setPosition(centre);
    outer->setColor(hex(kGrey));
    addChild(outer, 30);

    auto inner = fw::Sprite::createWithTexture(circle(kDiscDiameter));
    inner->setPosition(centre);
    inner->setColor(hex(kDiscCream));
    addChild(inner, 31);

    const int index = puzzle_ ? puzzle_->puzzleIndex() : 0;
    auto number = fw::Label::create(std::to_string(index), kFontName, fontSize(kOverlayFontSize));
    number->setColor(hex(kGrey));
    number->setPosition(inner->contentSize().width / 2.0f, inner->contentSize().height / 2.0f);
    inner->addChild(number);

    outer->runAction(fw::Sequence::create({fw::DelayTime::create(delay), fw::TintTo::create(1.0, hex(kRingRed))}));

    // Weak pointers let the callbacks do nothing if the overlays were already removed with the
    // button.
    std::weak_ptr<fw::Node> weakOuter = outer, weakInner = inner, weakNumber = number;
    auto darkenNumber = [weakNumber] {
        if (auto alive = weakNumber.lock()) alive->setColor(hex(kNumberDark));
    };
    auto removeOverlays = [weakOuter, weakInner, weakNumber] {
        // The number is a child of the inner disc, so it is detached before its parent, and the
        // parent before the outer ring.
        for (const auto& weak : {weakNumber, weakInner, weakOuter}) {
            if (auto alive = weak.lock()) alive->removeFromParent(true);
        }
    };
    inner->runAction(fw::Sequence::create({
        fw::DelayTime::create(delay),
        fw::EaseIn::create(fw::ScaleTo::create(0.5, 0.01f), 4.0),
        fw::CallFunc::create(darkenNumber),
        fw::EaseElasticOut::create(fw::ScaleTo::create(0.5, 1.0f)),
        fw::CallFunc::create(removeOverlays),
    }));
}

}  // namespace zel
