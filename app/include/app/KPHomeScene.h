#pragma once
// The title screen: the cream base, the backdrop fading in, falling snow, the logo, the two
// characters and one Play button. The snow is born along the top edge over the whole width. The button appears (fading in over 2.5 s) once the configuration
// server answered the variant request, whatever the answer, or at once when the internet is not
// reachable, in which case no request is made. Play leads through the loading scene to the map;
// the first tap counts, later ones do nothing.
//
// Timeline after entry: the base fade-in (0.1 s); at 1.0 s the backdrop fades in and the cover of
// the characters fades out, over 5 s each; at 2.0 s the characters start their random animations.
#include <memory>

#include "ui/KPBaseScene.h"

namespace fw {
class LayerColor;
class Node;
class ParticleSystem;
class Sprite;
}

namespace zel {

class KPCallToActionButton;
class KPNerys;
class KPTobin;

class KPHomeScene : public KPBaseScene {
public:
    static constexpr unsigned kCreamColour = 0xFEF2DC;
    static constexpr unsigned kCoverColour = 0xFCEFDB;
    static constexpr const char* kScreenName = "Home Screen";
    static constexpr double kFadeInElementsDelay = 1.0;
    static constexpr double kCharactersStartDelay = 2.0;
    static constexpr double kBackdropFadeSeconds = 5.0;
    static constexpr double kPlayButtonFadeSeconds = 2.5;
    static constexpr float kCharacterPadding = 30.0f;

    static std::shared_ptr<KPHomeScene> create();

    void init() override;
    void onEnter() override;
    void onExit() override;
    void transitionOnScreen() override;
    // Stops the characters and leaves without a fade of its own (purge, replace 0.3 s later).
    void transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) override;

    void onPlayNowClicked();

    // The height of the characters' container above the bottom: 50 points on a screen at most 480
    // points high, 120 on an iPad, else 80.
    static float characterContainerY(float screenHeight, bool pad);

    const std::shared_ptr<KPCallToActionButton>& playNowBtn() const { return playNowBtn_; }
    bool playBtnTapped() const { return playBtnTapped_; }
    const std::shared_ptr<fw::Node>& charContainerNode() const { return charContainerNode_; }
    const std::shared_ptr<fw::Sprite>& backdrop() const { return backdrop_; }
    const std::shared_ptr<fw::LayerColor>& characterCover() const { return characterCover_; }
    const std::shared_ptr<fw::ParticleSystem>& snow() const { return snow_; }
    const std::shared_ptr<KPNerys>& nerys() const { return nerys_; }
    const std::shared_ptr<KPTobin>& tobin() const { return tobin_; }

private:
    void addNerysAndTobin();
    void addPlayButton();
    void addSnow();
    void fadeInElements();
    void startCharactersRandomAnimations();
    void stopCharactersRandomAnimations();
    void askServers();
    void performAfterDelay(double seconds, void (KPHomeScene::*step)());

    bool playBtnTapped_ = false;
    std::shared_ptr<fw::Sprite> logoSprite_;
    std::shared_ptr<KPCallToActionButton> playNowBtn_;
    std::shared_ptr<fw::Sprite> backdrop_;
    std::shared_ptr<KPNerys> nerys_;
    std::shared_ptr<KPTobin> tobin_;
    std::shared_ptr<fw::Sprite> nerysGradient_;
    std::shared_ptr<fw::Sprite> tobinGradient_;
    std::shared_ptr<fw::Node> charContainerNode_;
    std::shared_ptr<fw::LayerColor> characterCover_;
    std::shared_ptr<fw::ParticleSystem> snow_;
};

}  // namespace zel
