#include "app/KPAvatarGroupNode.h"

#include <cmath>
#include <numbers>

#include "app/KPAvatarAnchorFriend.h"
#include "app/MapVisibility.h"
#include "fw/Actions.h"
#include "fw/Button.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayer.h"
#include "platform/NotificationCenter.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"

namespace zel {
namespace {

constexpr float kIPadLength = 2.4f;
constexpr float kPhoneBtnYOffset = 35.0f;
constexpr fw::Size kPhoneTapArea{40.0f, 30.0f};
constexpr float kPhoneSideStep = 10.0f;   // later pins alternate this far right and left
constexpr float kPhoneDrop = 3.0f;        // and sit this much lower than the first
constexpr float kPhonePairSpread = 20.0f;
constexpr float kPhoneRingRadius = 50.0f;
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
    group->btnYOffset_ = length(kPhoneBtnYOffset);
    const fw::Size area{length(kPhoneTapArea.width), length(kPhoneTapArea.height)};
    auto button = fw::Button::create(nullptr, fw::Sprite::createWithTexture(KPPolyTexture::makeRectOfSize(area, 0.0f)));
    button->setBackgroundOpacity(0.0f, fw::Button::State::Normal);
    button->setBackgroundOpacity(0.0f, fw::Button::State::Highlighted);
    button->setPosition(0.0f, -group->btnYOffset_);
    button->setName(name);
    std::weak_ptr<KPAvatarGroupNode> weak = group;
    button->setTarget([weak](fw::Button&) {
        if (auto alive = weak.lock()) alive->onBtnPressed();
    });
    group->addChild(button);
    group->invisibleButton_ = button;
    group->setName(name);
    KPAvatarGroupNode* self = group.get();
    group->scrolledObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationMapScrolled, [self](const plat::Notification&) { self->mapScrolled(); });
    return group;
}

KPAvatarGroupNode::~KPAvatarGroupNode() = default;

void KPAvatarGroupNode::addFriendAvatar(const KivoPuzzlePlayer& friendPlayer) {
    if (friendAvatars_.size() >= kMaxPins) return;
    auto pin = KPAvatarAnchorFriend::initAvatarAnchorWithURL(friendPlayer.image());
    friendAvatars_.push_back(pin);
    const auto count = static_cast<int>(friendAvatars_.size());
    addChild(pin, 100 - count);
    fw::Vec2 place{0.0f, -btnYOffset_};
    if (count >= 2) {
        place = {count % 2 == 0 ? length(kPhoneSideStep) : -length(kPhoneSideStep), -btnYOffset_ - length(kPhoneDrop)};
    }
    pin->setPosition(place);
    pin->setInactivePosition(place);
    pin->showWithDelay(kPopInDelay, kFoldedScale);
}

fw::Vec2 KPAvatarGroupNode::openPosition(std::size_t i, std::size_t n) const {
    if (n == 1) return friendAvatars_.empty() ? fw::Vec2{0.0f, -btnYOffset_} : friendAvatars_.front()->inactivePosition();
    if (n == 2) return {i == 0 ? length(kPhonePairSpread) : -length(kPhonePairSpread), -btnYOffset_};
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
        const fw::Vec2 target = n == 1 ? pin->inactivePosition() : openPosition(i, n);
        const double delay = n == 1 ? 0.0 : static_cast<double>(i) * kStagger;
        pin->runAction(fw::Sequence::create({
            fw::DelayTime::create(delay),
            fw::Spawn::create({fw::ScaleTo::create(kSpringScaleSeconds, kOpenScale),
                               fw::EaseElasticOut::create(fw::MoveTo::create(kSpringMoveSeconds, target))}),
        }));
    }
    invisibleButton_->setScale(kOpenTapAreaScale);
}

void KPAvatarGroupNode::fold() {
    for (std::size_t i = 0; i < friendAvatars_.size(); ++i) {
        auto& pin = friendAvatars_[i];
        pin->stopAllActions();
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
    if (isOpen_) fold();
    isOpen_ = false;
}

void KPAvatarGroupNode::cleanUp() { friendAvatars_.clear(); }

void KPAvatarGroupNode::mapScrolled() {
    const fw::Node* holder = parent();
    if (!holder) return;
    const float y = holder->convertToWorldSpace(position()).y;
    setVisible(isVerticalExtentVisible(y, y, KPPositionHelper::getScreenBottomWithThreshold(),
                                       KPPositionHelper::getScreenTopWithThreshold()));
}

}  // namespace zel
