/*
 * Maps medal types 0 to 2 onto gold, silver and bronze image files in three sizes. It builds
 * either a big medal over a ribbon or a small medal from the map atlas. A type outside 0 to 2 gets
 * no file: the big medal logs a warning and shows the ribbon alone, and the small medal shows just
 * its ribbon.
 */
#include "ui/KPMedal.h"

#include <array>

#include "fw/Sprite.h"
#include "fw/SpriteFrameCache.h"
#include "model/KPDeviceHelper.h"
#include "platform/Log.h"

namespace zel {
namespace {

// File names of one medal in its three sizes.
struct MedalFiles {
    const char* large;
    const char* big;
    const char* small;
};

// Indexed by medal type: 0 is gold, 1 silver, 2 bronze.
constexpr std::array<MedalFiles, 3> kMedalFiles{{
    {"medalGoldLarge.png", "medalGoldBig.png", "mapitem_medal_gold.png"},
    {"medalSilverLarge.png", "medalSilverBig.png", "mapitem_medal_silver.png"},
    {"medalBronzeLarge.png", "medalBronzeBig.png", "mapitem_medal_bronze.png"},
}};

constexpr fw::Size kBigMedalSize{157.0f, 38.0f};
constexpr float kBigMedalRise = 5.0f;
constexpr float kPhoneRibbonDrop = 1.5f;
constexpr float kIPadRibbonDrop = 3.6f;

const MedalFiles* filesOf(int type) {
    // Negative and too-large types give nullptr, which the getters turn into nullopt.
    if (type < 0 || type >= static_cast<int>(kMedalFiles.size())) return nullptr;
    return &kMedalFiles[static_cast<std::size_t>(type)];
}

}  // namespace

std::optional<std::string> KPMedal::getLargeMedalFileName(int type) {
    const MedalFiles* files = filesOf(type);
    return files ? std::optional<std::string>(files->large) : std::nullopt;
}

std::optional<std::string> KPMedal::getBigMedalFileName(int type) {
    const MedalFiles* files = filesOf(type);
    return files ? std::optional<std::string>(files->big) : std::nullopt;
}

std::optional<std::string> KPMedal::getSmallMedalFileName(int type) {
    const MedalFiles* files = filesOf(type);
    return files ? std::optional<std::string>(files->small) : std::nullopt;
}

std::shared_ptr<KPMedal> KPMedal::bigMedalWithType(int type) {
    // iPad doubles the size to 314×76 and the medal's rise to 10 points.
    const float scale = KPDeviceHelper::isiPad() ? 2.0f : 1.0f;
    auto medal = std::make_shared<KPMedal>();
    medal->setAnchorPoint({0.0f, 0.0f});
    medal->setContentSize(kBigMedalSize * scale);
    // The ribbon is added first, so the medal picture draws over it.
    medal->addChild(fw::Sprite::create("ribbonBig.png"));
    if (const auto file = getBigMedalFileName(type)) {
        auto picture = fw::Sprite::create(*file);
        picture->setPosition(0.0f, kBigMedalRise * scale);
        medal->addChild(picture);
    } else {
        plat::logWarning("KPMedal: medal type {} has no big medal; the ribbon shows alone", type);
    }
    return medal;
}

std::shared_ptr<KPMedal> KPMedal::smallMedalWithType(int type) {
    auto medal = std::make_shared<KPMedal>();
    medal->setAnchorPoint({0.0f, 0.0f});
    // The atlas has to be loaded before sprites are created from its frame names.
    fw::SpriteFrameCache::shared().addSpriteFramesWithFile(kMapAtlas);
    medal->batchNode_ = fw::Node::create();
    medal->addChild(medal->batchNode_);
    auto ribbon = fw::Sprite::createWithSpriteFrameName("mapitem_ribbon.png");
    // The ribbon sits below the medal's origin: 1.5 points on phone, 3.6 on iPad.
    ribbon->setPosition(0.0f, KPDeviceHelper::isiPad() ? -kIPadRibbonDrop : -kPhoneRibbonDrop);
    medal->batchNode_->addChild(ribbon);
    if (const auto file = getSmallMedalFileName(type)) {
        medal->batchNode_->addChild(fw::Sprite::createWithSpriteFrameName(*file));
    }
    return medal;
}

}  // namespace zel
