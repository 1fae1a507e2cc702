/*
 * Builds one row of a medal-count table: a full-width coloured band, a narrower place cell, the
 * place number, the player's picture and name, a total, and gold, silver and bronze medal sprites,
 * each with its count drawn on top. The factory stores the player and place number and then calls
 * build() once. build lays every element out at fixed phone coordinates, and pick swaps in the
 * iPad figure. Band colours alternate with the parity of the place. A null player still gives a
 * complete row, with no picture or name and every count 0.
 */
#include "app/KPMedalCountItemNode.h"

#include <string>

#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/Sprite.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayer.h"
#include "platform/Localization.h"
#include "services/KivoPlayerAvatar.h"
#include "ui/ColorFromHex.h"
#include "ui/KPColor.h"
#include "ui/KPMedal.h"
#include "ui/KPPositionHelper.h"

namespace zel {
namespace {

// Every size and position in the row goes through this. For example, the place font is 14 on a
// phone and 28 on an iPad.
float pick(float phone, float pad) { return KPDeviceHelper::isiPad() ? pad : phone; }

fw::Color3B hex(unsigned colour) { return toColor3B(colorFromHex(colour)); }

const fw::Color3B kWhite{255, 255, 255};

}  // namespace

// Besides sizing the bands, half of this height (40 on phone) is the y of the place number,
// picture and name.
float KPMedalCountItemNode::rowHeight() { return pick(80.0f, 160.0f); }

std::shared_ptr<KPMedalCountItemNode> KPMedalCountItemNode::initMedalCountItemNodeWithPlayer(
    std::shared_ptr<KivoPuzzlePlayer> player, long nid) {
    auto row = std::make_shared<KPMedalCountItemNode>();
    row->player_ = std::move(player);
    row->nid_ = nid;
    // build reads player_ and nid_, so it must come after both are set.
    row->build();
    return row;
}

void KPMedalCountItemNode::build() {
    const float width = KPPositionHelper::getScreenWidth();
    const float height = rowHeight();
    const float cell = pick(30.0f, 60.0f);
    // Place 3 takes the odd row and place colours and place 4 the even ones; a negative odd nid_
    // also leaves a nonzero remainder and counts as odd.
    const bool odd = nid_ % 2 != 0;
    setContentSize({width, height});
    setAnchorPoint({0.0f, 0.0f});
    addChild(fw::LayerColor::create(hex(odd ? kOddRowColour : kEvenRowColour), 1.0f, {width, height}));
    addChild(fw::LayerColor::create(hex(odd ? kOddPlaceColour : kEvenPlaceColour), 1.0f, {cell, height}));

    auto place = fw::Label::create(std::to_string(nid_), "GothamMedium", pick(14.0f, 28.0f));
    place->setName("place");
    place->setColor(kWhite);
    // The place number is centred in the place cell. On a phone that is x 15 in a 30-wide cell, at
    // y 40.
    place->setPosition(cell / 2.0f, height / 2.0f);
    addChild(place);

    // The picture and name exist only with a player, so a null player leaves those areas showing
    // just the band.
    if (player_) {
        auto picture = KivoPlayerAvatar::spriteWithURL(player_->image(), true, false);
        picture->setPosition(pick(57.0f, 114.0f), height / 2.0f);
        addChild(picture);

        // A player with no Facebook name gets an empty label rather than no label.
        auto name = fw::Label::create(player_->facebookName().value_or(""), "GothamBook", pick(14.0f, 28.0f));
        name->setName("name");
        name->setColor(kWhite);
        // A left-centre anchor makes names of any length start at x 85 (phone) and grow to the
        // right.
        name->setAnchorPoint({0.0f, 0.5f});
        name->setPosition(pick(85.0f, 170.0f), height / 2.0f);
        addChild(name);
    }

    auto caption = fw::Label::create(plat::localized("TOTAL"), "GothamMedium", pick(9.0f, 18.0f));
    caption->setColor(kWhite);
    caption->setPosition(pick(270.0f, 660.0f), pick(18.0f, 36.0f));
    addChild(caption);
    // The total falls back to 0 without a player, the same as each medal count below.
    auto total = fw::Label::create(std::to_string(player_ ? player_->medalCountTotal : 0), "GothamMedium",
                                   pick(10.0f, 20.0f));
    total->setName("total");
    total->setColor(kWhite);
    total->setPosition(pick(298.0f, 715.0f), pick(18.0f, 36.0f));
    addChild(total);

    const float medalY = pick(45.0f, 90.0f);
    addMedal(kMedalGold, player_ ? player_->medalCountGold : 0, kGoldTextColour, {pick(208.0f, 528.0f), medalY});
    addMedal(kMedalSilver, player_ ? player_->medalCountSilver : 0, kSilverTextColour, {pick(251.0f, 614.0f), medalY});
    addMedal(kMedalBronze, player_ ? player_->medalCountBronze : 0, kBronzeTextColour, {pick(292.0f, 700.0f), medalY});
}

// type indexes kNames directly, so it must be 0, 1 or 2 in gold, silver, bronze order. The count
// is a child of the medal, centred in the medal's own content size, so it moves with the medal.
void KPMedalCountItemNode::addMedal(int type, long count, unsigned textColour, fw::Vec2 position) {
    static const char* const kNames[] = {"gold", "silver", "bronze"};
    // When KPMedal has no file name for the type, the sprite is created from an empty name.
    auto medal = fw::Sprite::create(KPMedal::getLargeMedalFileName(type).value_or(""));
    medal->setName(kNames[type]);
    medal->setPosition(position);
    auto number = fw::Label::create(std::to_string(count), "GothamMedium", pick(8.0f, 16.0f));
    number->setName("count");
    number->setColor(hex(textColour));
    number->setPosition(medal->contentSize().width / 2.0f, medal->contentSize().height / 2.0f);
    medal->addChild(number);
    addChild(medal);
}

}  // namespace zel
