/*
 * Builds a rounded card with a player's rank, picture, name and medal counts, sized in phone
 * points and doubled on iPad. initWithPlayer stores the player and rank and lays out the children
 * once, so a later change to the player is not shown.
 */
#include "services/KPMedalCountForSharingNode.h"

#include <string>

#include "fw/Label.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzlePlayer.h"
#include "platform/Localization.h"
#include "services/KivoPlayerAvatar.h"
#include "ui/KPColor.h"
#include "ui/KPDeviceHelper.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Every measurement is given in phone points and passes through here: a corner radius of 15
// becomes 30 on iPad.
float sized(float phoneValue) { return KPDeviceHelper::isiPad() ? phoneValue * 2.0f : phoneValue; }

}  // namespace

std::shared_ptr<KPMedalCountForSharingNode> KPMedalCountForSharingNode::initWithPlayer(
    std::shared_ptr<KivoPuzzlePlayer> player, long rank) {
    auto card = std::make_shared<KPMedalCountForSharingNode>();
    // The player and rank are set before build, which reads both.
    card->player_ = std::move(player);
    card->rank_ = rank;
    card->build();
    return card;
}

void KPMedalCountForSharingNode::build() {
    const fw::Size size{sized(kPhoneWidth), sized(kPhoneHeight)};
    setContentSize(size);
    // Anchored at the bottom-left corner, so every position below is measured from the card's
    // corner.
    setAnchorPoint({0.0f, 0.0f});
    auto card = fw::Sprite::createWithTexture(KPPolyTexture::makeRoundedRectOfSize(size, sized(15.0f), 0.0f, kAllCorners));
    card->setAnchorPoint({0.0f, 0.0f});
    addChild(card);

    const auto& theme = *KPThemeManager::sharedManager().defaultTheme();
    const fw::Color3B dark = toColor3B(themeColorOrWhite(theme.labelDarkGrey));
    // All labels share the font and the dark grey of the default theme, which falls back to white
    // when the theme has no such colour. Each label gets a name tag such as "rank" or "medals".
    auto addLabel = [&](const std::string& text, float fontSize, fw::Vec2 position, const char* name) {
        auto label = fw::Label::create(text, "GothamMedium", sized(fontSize));
        label->setName(name);
        label->setColor(dark);
        label->setPosition(position);
        addChild(label);
    };
    addLabel(plat::localized("Rank") + " " + std::to_string(rank_), 16.0f, {size.width / 2.0f, size.height - sized(18.0f)},
             "rank");
    // With no player the card shows only the rank label.
    if (!player_) return;
    auto picture = KivoPlayerAvatar::spriteWithURL(player_->image(), true, true);
    // The picture sits 40 points from the left, 8 points (16 on iPad) below the middle. The text
    // labels are centred 20 points right of the card's middle.
    picture->setPosition(sized(40.0f), size.height / 2.0f - sized(8.0f));
    addChild(picture);
    addLabel(player_->facebookName().value_or(""), 14.0f, {size.width / 2.0f + sized(20.0f), size.height / 2.0f},
             "name");
    addLabel(plat::localized("TOTAL") + " " + std::to_string(player_->medalCountTotal), 10.0f,
             {size.width / 2.0f + sized(20.0f), sized(34.0f)}, "total");
    // The counts read gold / silver / bronze, for example "3 / 1 / 0".
    addLabel(std::to_string(player_->medalCountGold) + " / " + std::to_string(player_->medalCountSilver) + " / " +
                 std::to_string(player_->medalCountBronze),
             10.0f, {size.width / 2.0f + sized(20.0f), sized(18.0f)}, "medals");
}

}  // namespace zel
