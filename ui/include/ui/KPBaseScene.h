#pragma once
// The base of every full screen but the loading one: a cream base layer and a full-screen
// background in the theme's colour, a 0.1 s fade-in with the menu music and the stored sound
// settings on entering, and one way of leaving: fade out (0.1 s), purge the framework's caches,
// and replace the running scene by the next one 0.3 s later.
//
// A scene leaves once: a second leave request (either operation) while the first is under way is
// ignored, so there is never a second replacement. Subclasses with an exit animation of their own
// start it only when beginLeaving() says this is the first request, and end it in finishLeaving.
#include <memory>

#include "fw/Scene.h"

namespace fw {
class Sprite;
}

namespace zel {

class KPBaseScene : public fw::Scene {
public:
    static constexpr double kFadeSeconds = 0.1;
    static constexpr double kReplaceDelaySeconds = 0.3;
    static constexpr float kMusicVolume = 0.6f;
    static constexpr const char* kMenuMusic = "Music_Theme.mp3";
    static constexpr unsigned kBaseLayerColour = 0xFEF2DC;

    static std::shared_ptr<KPBaseScene> create();

    // Builds the two background layers; subclasses run it from their own init.
    virtual void init();
    // The framework's enter step, then transitionOnScreen, the local player record (loaded on first
    // use), then audioSetup.
    void onEnter() override;
    virtual void transitionOnScreen();
    // Starts the menu theme at 0.6 when no music plays, then applies the music and sound-effect
    // settings.
    virtual void audioSetup();
    // Fades out over 0.1 s, then exitToAndReplaceScene. Ignored while already leaving.
    virtual void transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next);
    // Leaves without a fade: purges the framework's caches now and replaces the running scene 0.3 s
    // later (not once this scene is gone). Ignored while already leaving.
    void exitToAndReplaceScene(std::shared_ptr<fw::Scene> next);
    // Pushes the next scene over this one 0.3 s later, without purging.
    void exitToScene(std::shared_ptr<fw::Scene> next);

    void setBackgroundColor(fw::Color4F color);

    const std::shared_ptr<fw::Sprite>& background() const { return background_; }
    void setBackground(std::shared_ptr<fw::Sprite> background) { background_ = std::move(background); }
    const std::shared_ptr<fw::Sprite>& imageBackground() const { return imageBackground_; }
    void setImageBackground(std::shared_ptr<fw::Sprite> background) { imageBackground_ = std::move(background); }

    // True from the first leave request on.
    bool isLeaving() const { return isLeaving_; }

protected:
    // Marks the scene as leaving; false when it already was (the caller then does nothing).
    bool beginLeaving();
    // The end of a leave begun with beginLeaving: the purge and the delayed replacement, once.
    void finishLeaving(std::shared_ptr<fw::Scene> next);

private:
    std::shared_ptr<fw::Sprite> background_;
    std::shared_ptr<fw::Sprite> imageBackground_;
    bool isLeaving_ = false;
    bool replacementScheduled_ = false;
};

}  // namespace zel
