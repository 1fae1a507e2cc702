#pragma once
// The row of tabs on the top edge of the map's bottom drawer, moving with it. Type 1: postcards
// and medals, half the width each and overlapping; type 2: a small quest tab, then postcards and
// medals; any other type: postcards alone. Which tab is selected and which overlapping tab is
// drawn in front follow the panel in front of the drawer (setLooksForState).
//
// W by 30 points (60 on an iPad), anchor (0, 0), tabs around its origin; it rests centred on the
// drawer's top edge.
#include <memory>

#include "ui/HUD.h"

namespace fw {
class Sprite;
}

namespace zel {

class KPCallToActionButton;

class HUDMapBottomBar : public HUD {
public:
    enum Type : int { kTwoTabs = 1, kWithQuestTab = 2 };

    static constexpr int kDefaultLooks = -1;

    static std::shared_ptr<HUDMapBottomBar> HUDMapBottomBarForType(int type);
    void initWithType(int type);

    void deselectAllButtons();
    // Postcards selected, quest in front of postcards in front of medals.
    void selectButtonsToDefault();
    // The looks of a drawer state (0 quest, 1 postcards, 3 medals in front); kDefaultLooks or any
    // other code: the default looks. The tapped tab has been selected by the caller.
    void setLooksForState(int state);
    // The drawer's icon turns while a quest runs.
    void startQuestIconAnimation();

    // The bar moves with the drawer: these do nothing.
    void transitionOnScreenWithDelay(float delay) override;
    void transitionOffScreenWithDelay(float delay) override;

    int type() const { return type_; }
    float buttonWidth() const { return buttonWidth_; }
    const std::shared_ptr<KPCallToActionButton>& postcardsButton() const { return postcardsButton_; }
    const std::shared_ptr<KPCallToActionButton>& medalsButton() const { return medalsButton_; }
    const std::shared_ptr<KPCallToActionButton>& questButton() const { return questButton_; }
    const std::shared_ptr<fw::Sprite>& questIcon() const { return questIcon_; }

private:
    void addPostcardsButton();
    void addMedalsButton();
    void addQuestButton();
    std::shared_ptr<KPCallToActionButton> makeTab(fw::Size size, fw::Color4F normal, fw::Color4F selected);
    void addIconAndLabel(KPCallToActionButton& tab, const char* icon, const char* text);
    void setZ(const std::shared_ptr<KPCallToActionButton>& tab, int z);

    int type_ = 0;
    float buttonWidth_ = 0.0f;
    std::shared_ptr<KPCallToActionButton> postcardsButton_;
    std::shared_ptr<KPCallToActionButton> medalsButton_;
    std::shared_ptr<KPCallToActionButton> questButton_;
    std::shared_ptr<fw::Sprite> questIcon_;
};

}  // namespace zel
