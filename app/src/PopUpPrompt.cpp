#include "app/PopUpPrompt.h"

#include "fw/Label.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Localization.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Phone values.
constexpr float kPictureToText = 20.0f;
constexpr float kTextFontSize = 10.0f;

}  // namespace

long PopUpPrompt::storedProgress() {
    // A look: the run's own record and the settings stay as they are. No record reads as a new
    // player's first level, where no prompt is due.
    const auto stored = KivoPuzzlePlayerMe::storedRecord();
    return stored ? stored->getProgress() : 1;
}

void PopUpPrompt::buildPrompt(const std::string& title, const std::string& picture, const std::string& text) {
    PopUp::init();
    const KPTheme& theme = *KPThemeManager::sharedManager().currentTheme();
    setPopUpSizeToSmall();
    addRoundedBackgroundOfSize(contentSize(), kBandRadius, kAllCorners, themeColorOrWhite(theme.hudLightGrey));
    addTitle(plat::localized(title), themeColorOrWhite(theme.hudDarkGrey), themeColorOrWhite(theme.hudMediumGrey));

    auto middle = addBand(sized(kMiddleBandHeight));
    auto image = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(picture));
    auto line = fw::Label::create(plat::localized(text), kTextFont, sized(kTextFontSize));
    tintNode(*line, theme.labelDarkGrey);
    KPPositionHelper::verticallyAlignSpritesFromArray({image, line}, static_cast<int>(sized(kPictureToText)), *middle);

    setActivePosition(KPPositionHelper::getCenterPoint());
    setInactivePosition(KPPositionHelper::getInactivePosition(kScreenSideBeyondRight, *this));
}

}  // namespace zel
