/*
 * Builds the shared medal card at creation. initWithPlayer stores the player and the rank, and
 * then build lays out the background, the white band and the rank label. Only when there is a
 * player does it add the name, the total, the picture and three medals with their counts. Every
 * length and position passes through sized, so the same phone coordinates double on an iPad.
 */
#include "services/KPMedalCountForSharingNode.h"

#include <string>

#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayer.h"
#include "services/KivoPlayerAvatar.h"
#include "ui/ColorFromHex.h"
#include "ui/KPColor.h"
#include "ui/KPMedal.h"
#include "ui/KPPolyTexture.h"

namespace zel {
namespace {

// Every phone length passes through here: 283 becomes 566 on an iPad.
float sized(float phoneValue) { return KPDeviceHelper::isiPad() ? phoneValue * 2.0f : phoneValue; }
fw::Vec2 at(float phoneX, float phoneY) { return {sized(phoneX), sized(phoneY)}; }

// The centre x is half of the 283 side. The medals sit at y 117, 45 apart, at x 96.5, 141.5 and
// 186.5.
constexpr float kMedalY = 117.0f;
constexpr float kCentreX = 141.5f;
constexpr float kMedalSpacing = 45.0f;

std::shared_ptr<fw::Label> label(const std::string& text, const char* font, float phoneSize, fw::Vec2 position) {
    auto made = fw::Label::create(text, font, sized(phoneSize));
    made->setPosition(position);
    return made;
}

}  // namespace

// build reads player_ and rank_, so both must be set before it runs.
std::shared_ptr<KPMedalCountForSharingNode> KPMedalCountForSharingNode::initWithPlayer(
    std::shared_ptr<KivoPuzzlePlayer> player, long rank) {
    auto card = std::make_shared<KPMedalCountForSharingNode>();
    card->player_ = std::move(player);
    card->rank_ = rank;
    card->build();
    return card;
}

void KPMedalCountForSharingNode::build() {
    const fw::Size size{sized(kPhoneSide), sized(kPhoneSide)};
    setContentSize(size);
    setAnchorPoint({0.0f, 0.0f});
    auto background =
        fw::Sprite::createWithTexture(KPPolyTexture::makeRoundedRectOfSize(size, sized(15.0f), 0.0f, kAllCorners));
    // The background is anchored at (0,0) so that it fills the content rectangle from the card's
    // origin.
    background->setAnchorPoint({0.0f, 0.0f});
    background->setColor(toColor3B(colorFromHex(kCardColor)));
    addChild(background);

    // The band spans the full width and is 171 high from y 71, so it covers y 71 to 242. The rank
    // label at y 261 sits above it.
    auto band = fw::LayerColor::create(fw::Color3B{255, 255, 255}, 1.0f, {sized(kPhoneSide), sized(171.0f)});
    band->setPosition(at(0.0f, 71.0f));
    addChild(band);

    auto rank = label("Rank " + std::to_string(rank_), "GothamMedium", 14.0f, at(kCentreX, 261.0f));
    rank->setName("rank");
    addChild(rank);
    // Without a player the card holds only the background, the band and the rank.
    if (!player_) return;

    // A missing name shows as an empty label. The name is anchored at its left edge at x 152, so
    // it runs rightward from beside the picture at x 114.
    auto name = label(player_->facebookName().value_or(""), "GothamBook", 14.0f, at(152.0f, 34.0f));
    name->setName("name");
    name->setAnchorPoint({0.0f, 0.5f});
    addChild(name);

    auto total = label(std::to_string(player_->medalCountTotal), "GothamMedium", 14.0f, at(kCentreX, 179.0f));
    total->setName("total");
    // The total at y 179 lies on the white band, so it is drawn in the card colour.
    total->setColor(toColor3B(colorFromHex(kCardColor)));
    addChild(total);

    auto picture = KivoPlayerAvatar::spriteWithURL(player_->image(), true, false);
    picture->setName("picture");
    picture->setPosition(at(114.0f, 34.0f));
    addChild(picture);

    // Types 0, 1 and 2 choose the medal file and the name of the count's label. Each type is given
    // its own count colour.
    addMedal(0, player_->medalCountGold, kCentreX - kMedalSpacing, 0xB7854E);
    addMedal(1, player_->medalCountSilver, kCentreX, 0x949494);
    addMedal(2, player_->medalCountBronze, kCentreX + kMedalSpacing, 0x723822);
}

void KPMedalCountForSharingNode::addMedal(int type, long count, float phoneX, std::uint32_t countColor) {
    // When no file name is returned, the sprite is created from an empty name.
    auto medal = fw::Sprite::create(KPMedal::getLargeMedalFileName(type).value_or(""));
    medal->setPosition(at(phoneX, kMedalY));
    addChild(medal);
    // The count is placed at the medal's own centre and is added after the medal, so it is drawn
    // on top of it.
    auto counted = label(std::to_string(count), "GothamMedium", 8.0f, at(phoneX, kMedalY));
    // Any type other than 0 or 1 is named "bronze".
    counted->setName(type == 0 ? "gold" : type == 1 ? "silver" : "bronze");
    counted->setColor(toColor3B(colorFromHex(countColor)));
    addChild(counted);
}

}  // namespace zel
