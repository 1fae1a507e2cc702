/*
 * Manages a group of friend pins at one map spot. The pins pile up folded under an invisible tap
 * button, and each tap switches between the folded pile and a fanned-out open layout. The pile
 * hangs btnYOffset_ below the node, and hangClearOf can swing it around the node so it does not
 * cover given number rects. isOpen_ is the shared state: setStackPlace moves pins on screen only
 * while folded, and fold and expand use the inactive positions set by addFriendAvatar and
 * setStackPlace. A map-scroll observer hides the node whenever its position leaves the screen.
 */
#include "app/KPAvatarGroupNode.h"

#include <cmath>
#include <numbers>

#include "app/KPAvatarAnchorFriend.h"
#include "app/MapVisibility.h"
#include "fw/Actions.h"
#include "fw/Button.h"
#include "fw/DrawExtent.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayer.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"

namespace zel {
namespace {

// Multiplier for iPad lengths, so the 35-point phone offset becomes 84.
constexpr float kIPadLength = 2.4f;
constexpr float kPhoneBtnYOffset = 35.0f;
constexpr fw::Size kPhoneTapArea{40.0f, 30.0f};
constexpr float kPhoneSideStep = 10.0f;   // later pins alternate this far right and left
constexpr float kPhoneDrop = 3.0f;        // and sit this much lower than the first
constexpr float kPhonePairSpread = 20.0f;
constexpr float kPhoneRingRadius = 50.0f;
// Seconds between the start of one pin's animation and the next pin's.
constexpr double kStagger = 0.05;
constexpr double kSpringScaleSeconds = 0.2;
constexpr double kSpringMoveSeconds = 0.7;
constexpr double kFoldSeconds = 0.1;
constexpr double kFoldEaseRate = 3.0;
constexpr float kPopInDelay = 1.0f;

float length(float phone) { return KPDeviceHelper::isiPad() ? phone * kIPadLength : phone; }

}  // namespace

std::shared_ptr<KPAvatarGroupNode> KPAvatarGroupNode::initAvatarGroupNodeWithName(const std::string& name) {
    auto group = std::make_shared<KPAvatarGroupNode>();
    // The pile starts straight below the node; on a phone it is at (0, -35).
    group->btnYOffset_ = length(kPhoneBtnYOffset);
    group->stackPlace_ = {0.0f, -group->btnYOffset_};
    const fw::Size area{length(kPhoneTapArea.width), length(kPhoneTapArea.height)};
    // A transparent rect sized to the tap area. Zero opacity in both states keeps the button
    // invisible while it still handles taps.
    auto button = fw::Button::create(nullptr, fw::Sprite::createWithTexture(KPPolyTexture::makeRectOfSize(area, 0.0f)));
    button->setBackgroundOpacity(0.0f, fw::Button::State::Normal);
    button->setBackgroundOpacity(0.0f, fw::Button::State::Highlighted);
    button->setPosition(group->stackPlace_);
    button->setName(name);
    // A weak capture keeps the button, which the group owns, from keeping the group alive.
    std::weak_ptr<KPAvatarGroupNode> weak = group;
    button->setTarget([weak](fw::Button&) {
        if (auto alive = weak.lock()) alive->onBtnPressed();
    });
    group->addChild(button);
    group->invisibleButton_ = button;
    group->setName(name);
    // The callback holds a raw pointer to the group, and the registration is kept in the group's
    // own scrolledObserver_.
    KPAvatarGroupNode* self = group.get();
    group->scrolledObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationMapScrolled, [self](const plat::Notification&) { self->mapScrolled(); });
    return group;
}

KPAvatarGroupNode::~KPAvatarGroupNode() = default;

void KPAvatarGroupNode::addFriendAvatar(const KivoPuzzlePlayer& friendPlayer) {
    // Once kMaxPins pins are held, any further friends are dropped without a message.
    if (friendAvatars_.size() >= kMaxPins) return;
    auto pin = KPAvatarAnchorFriend::initAvatarAnchorWithURL(friendPlayer.image());
    friendAvatars_.push_back(pin);
    const auto count = static_cast<int>(friendAvatars_.size());
    // Z order 100 minus count draws earlier pins above later ones: the first is at 99 and the
    // second at 98.
    addChild(pin, 100 - count);
    // The count includes the new pin, so the first pin gets no offset and later ones step aside.
    const fw::Vec2 place = stackPlace_ + pileOffset(friendAvatars_.size());
    pin->setPosition(place);
    // The inactive position is the pin's folded spot, which fold() and a single-pin expand() go
    // back to.
    pin->setInactivePosition(place);
    pin->showWithDelay(kPopInDelay, kFoldedScale);
}

fw::Vec2 KPAvatarGroupNode::pileOffset(std::size_t count) const {
    // On a phone, count 1 gives (0, 0), 2 gives (10, -3), 3 gives (-10, -3) and 4 gives (10, -3)
    // again. Later pins alternate sides at the same drop.
    if (count < 2) return {};
    return {count % 2 == 0 ? length(kPhoneSideStep) : -length(kPhoneSideStep), -length(kPhoneDrop)};
}

// Joins each pin's extent, scaled by kFoldedScale and moved to its pile spot (index i+1 matches
// the count used when it was added). With no pins, the result is a zero-size rect at place.
fw::Rect KPAvatarGroupNode::foldedExtentAt(fw::Vec2 place) const {
    auto covered = fw::DrawExtent::nothing();
    for (std::size_t i = 0; i < friendAvatars_.size(); ++i) {
        const fw::Vec2 at = place + pileOffset(i + 1);
        const auto toGroup = fw::AffineTransform::translation(at.x, at.y).after(
            fw::AffineTransform::scaling(kFoldedScale, kFoldedScale));
        covered.add(fw::DrawExtent::of(friendAvatars_[i]->extent()).through(toGroup));
    }
    return covered.isNothing() ? fw::Rect{place, {}} : covered.rect();
}

std::vector<fw::Rect> KPAvatarGroupNode::numbersCoveredAt(fw::Vec2 place, const std::vector<fw::Rect>& numbers) const {
    // Moves the pile's extent into the parent's space, so the number rects must be given in that
    // same space.
    const fw::Rect stack = fw::DrawExtent::of(foldedExtentAt(place)).through(nodeToParentTransform()).rect();
    std::vector<fw::Rect> covered;
    for (const fw::Rect& number : numbers) {
        if (stack.intersectsRect(number)) covered.push_back(number);
    }
    return covered;
}

// Swings the hang point around the node's origin: 0 degrees gives (0, -offset) and 90 degrees
// gives (offset, 0).
fw::Vec2 KPAvatarGroupNode::placeTurnedBy(float degrees) const {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    return {static_cast<float>(btnYOffset_ * std::sin(radians)), static_cast<float>(-btnYOffset_ * std::cos(radians))};
}

fw::Vec2 KPAvatarGroupNode::placeClearOf(const std::vector<fw::Rect>& numbers) const {
    const fw::Vec2 straight = placeTurnedBy(0.0f);
    const auto covered = numbersCoveredAt(straight, numbers);
    if (covered.empty()) return straight;
    // Positive turns carry the stack to the right; the side away from what it would cover comes first.
    float coveredX = 0.0f;
    for (const fw::Rect& number : covered) coveredX += number.midX();
    // If the covered numbers' average x lies left of the node, the right turn (positive) is tried
    // first.
    const float away = coveredX / static_cast<float>(covered.size()) < positionX() ? 1.0f : -1.0f;
    // Tries turns in steps of kTurnStepDegrees up to kMostTurnDegrees, checking both sides at each
    // step; the first clear place wins. If none is clear, the pile hangs straight.
    for (float turn = kTurnStepDegrees; turn <= kMostTurnDegrees; turn += kTurnStepDegrees) {
        for (const float side : {away, -away}) {
            const fw::Vec2 place = placeTurnedBy(side * turn);
            if (numbersCoveredAt(place, numbers).empty()) return place;
        }
    }
    return straight;
}

void KPAvatarGroupNode::hangClearOf(const std::vector<fw::Rect>& numbers) { setStackPlace(placeClearOf(numbers)); }

// While open, the pins keep their open spots and only their inactive positions change, so the next
// fold goes to the new place.
void KPAvatarGroupNode::setStackPlace(fw::Vec2 place) {
    stackPlace_ = place;
    invisibleButton_->setPosition(place);
    for (std::size_t i = 0; i < friendAvatars_.size(); ++i) {
        const fw::Vec2 at = place + pileOffset(i + 1);
        friendAvatars_[i]->setInactivePosition(at);
        if (!isOpen_) friendAvatars_[i]->setPosition(at);
    }
}

fw::Vec2 KPAvatarGroupNode::openPosition(std::size_t i, std::size_t n) const {
    // One pin stays at its folded spot, and two pins spread 20 phone points left and right of the
    // pile. More pins sit on a ring of radius 50 around the node's origin, starting at -90
    // degrees. For example, 3 pins sit at -90, 30 and 150 degrees, and 4 pins are shifted 45
    // degrees to -45, 45, 135 and 225.
    if (n == 1) return friendAvatars_.empty() ? stackPlace_ : friendAvatars_.front()->inactivePosition();
    if (n == 2) return {stackPlace_.x + (i == 0 ? length(kPhonePairSpread) : -length(kPhonePairSpread)), stackPlace_.y};
    double degrees = static_cast<double>(i) * 360.0 / static_cast<double>(n) - 90.0;
    if (n == 4) degrees += 45.0;
    const double radians = degrees * std::numbers::pi / 180.0;
    const double r = length(kPhoneRingRadius);
    return {static_cast<float>(r * std::cos(radians)), static_cast<float>(r * std::sin(radians))};
}

void KPAvatarGroupNode::expand() {
    const std::size_t n = friendAvatars_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto& pin = friendAvatars_[i];
        pin->stopAllActions();
        // A single pin springs to open scale in place with no delay; other pins are staggered by
        // index.
        const fw::Vec2 target = n == 1 ? pin->inactivePosition() : openPosition(i, n);
        const double delay = n == 1 ? 0.0 : static_cast<double>(i) * kStagger;
        pin->runAction(fw::Sequence::create({
            fw::DelayTime::create(delay),
            fw::Spawn::create({fw::ScaleTo::create(kSpringScaleSeconds, kOpenScale),
                               fw::EaseElasticOut::create(fw::MoveTo::create(kSpringMoveSeconds, target))}),
        }));
    }
    // The tap area grows by kOpenTapAreaScale while open; fold() sets it back to 1.
    invisibleButton_->setScale(kOpenTapAreaScale);
}

void KPAvatarGroupNode::fold() {
    for (std::size_t i = 0; i < friendAvatars_.size(); ++i) {
        auto& pin = friendAvatars_[i];
        pin->stopAllActions();
        // Uses the same stagger as expand, easing each pin back to its inactive position at folded
        // scale.
        pin->runAction(fw::Sequence::create({
            fw::DelayTime::create(static_cast<double>(i) * kStagger),
            fw::Spawn::create({fw::ScaleTo::create(kFoldSeconds, kFoldedScale),
                               fw::EaseIn::create(fw::MoveTo::create(kFoldSeconds, pin->inactivePosition()),
                                                  kFoldEaseRate)}),
        }));
    }
    invisibleButton_->setScale(1.0f);
}

void KPAvatarGroupNode::onBtnPressed() {
    if (isOpen_) {
        fold();
        isOpen_ = false;
    } else {
        expand();
        isOpen_ = true;
    }
}

void KPAvatarGroupNode::forceFoldIfOpened() {
    // fold() runs only when the group is open, but isOpen_ is cleared either way.
    if (isOpen_) fold();
    isOpen_ = false;
}

// Only empties the pin list; the pins already added as children stay, and later additions start
// again from the first pile spot.
void KPAvatarGroupNode::cleanUp() { friendAvatars_.clear(); }

void KPAvatarGroupNode::mapScrolled() {
    // With no parent there is no space to convert into, so visibility is left as it is.
    const fw::Node* holder = parent();
    if (!holder) return;
    // The node's world y is passed as both ends of the extent, so the node is treated as a single
    // point against the screen bounds with threshold.
    const float y = holder->convertToWorldSpace(position()).y;
    setVisible(isVerticalExtentVisible(y, y, KPPositionHelper::getScreenBottomWithThreshold(),
                                       KPPositionHelper::getScreenTopWithThreshold()));
}

}  // namespace zel
