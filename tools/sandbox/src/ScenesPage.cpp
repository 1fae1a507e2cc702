// Scenes and music: a button that leaves for a toolkit base scene (fade out, purge, replace 0.3 s
// later) whose own button comes back the same way, and buttons that cross-fade the music to a
// world's track, with the track and volume shown as they change.
#include <cstdio>
#include <string>

#include "fw/AudioEngine.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "headless/HeadlessHost.h"
#include "sandbox/SandboxPage.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxPalette.h"
#include "sandbox/SandboxShapes.h"
#include "ui/KPBaseScene.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/SimpleAudioWrapper.h"

namespace sandbox {
namespace {

using namespace palette;

// A screen built on the toolkit's base scene, with a way back to the page that opened it.
class DemoScene : public zel::KPBaseScene {
public:
    explicit DemoScene(int pageIndex) : pageIndex_(pageIndex) {}

    void init() override {
        zel::KPBaseScene::init();
        const fw::Size view = contentSize();
        const float unit = layoutUnit(view);
        const zel::KPTheme& theme = *zel::KPThemeManager::sharedManager().currentTheme();
        auto text = fw::Label::create("A base scene in the theme's colours", "GothamBook", 13 * unit);
        zel::tintNode(*text, theme.labelOverBackground);
        text->setPosition(view.width / 2, view.height * 0.6f);
        addChild(text);
        auto back = zel::KPCallToActionButton::callToActionButtonWithTitle("Back");
        back->setName("back");
        back->setPosition(view.width / 2, view.height * 0.4f);
        const int index = pageIndex_;
        std::weak_ptr<DemoScene> weak = std::static_pointer_cast<DemoScene>(shared_from_this());
        back->setTarget([weak, index](fw::Button&) {
            if (const auto alive = weak.lock()) alive->transitionOffScreenWithNewScene(SandboxPage::create(index));
        });
        addChild(back);
    }

private:
    int pageIndex_;
};

std::string musicReadout() {
    const fw::AudioEngine& audio = fw::audioEngine();
    char text[96];
    std::snprintf(text, sizeof text, "%s at %.2f", audio.currentBackgroundMusic().c_str(),
                  static_cast<double>(audio.backgroundMusicVolume()));
    return text;
}

}  // namespace

void buildScenesPage(fw::Scene& page) {
    const auto* self = dynamic_cast<const SandboxPage*>(&page);
    const int pageIndex = self ? self->index() : 0;
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);

    auto leave = zel::KPCallToActionButton::callToActionButtonWithTitle("Enter a base scene");
    leave->setName("enter-base-scene");
    leave->setPosition(view.width / 2, view.height - 90 * unit);
    leave->setTarget([pageIndex](fw::Button&) {
        installGameContent();  // a base scene loads the player record when it enters
        auto demo = std::make_shared<DemoScene>(pageIndex);
        demo->init();
        fw::Director::shared().replaceScene(demo);
    });
    page.addChild(leave);

    auto readout = fw::Label::create(musicReadout(), "GothamMedium", 11 * unit);
    readout->setColor(kText);
    readout->setPosition(view.width / 2, view.height - 150 * unit);
    page.addChild(readout);
    std::weak_ptr<fw::Label> weakReadout = readout;
    page.schedule("music-readout", [weakReadout](double) {
        if (const auto alive = weakReadout.lock()) alive->setString(musicReadout());
    });

    struct Track {
        const char* title;
        long level;
    };
    const Track tracks[] = {{"Home base", 1}, {"Undersea", 11}, {"Space", 111}};
    std::vector<std::shared_ptr<fw::Node>> buttons;
    for (const Track& track : tracks) {
        auto button = zel::KPCallToActionButton::create();
        button->initWithTitle(track.title, "GothamBook", 11 * unit, {90 * unit, 30 * unit});
        const std::string file = zel::KPThemeManager::musicFileForPuzzleIndex(track.level).value_or("");
        button->setTarget([file](fw::Button&) { zel::SimpleAudioWrapper::sharedInstance().crossfadeBgTo(file); });
        buttons.push_back(button);
    }
    auto row = fw::Node::create();
    row->setPosition(view.width / 2, view.height - 200 * unit);
    page.addChild(row);
    zel::KPPositionHelper::horizontallyAlignSpritesFromArray(buttons, static_cast<int>(8 * unit), *row);

    auto hint = fw::Label::create("Each button cross-fades the music in 2 s", "GothamBook", 10 * unit);
    hint->setColor(kMuted);
    hint->setPosition(view.width / 2, view.height - 235 * unit);
    page.addChild(hint);
}

}  // namespace sandbox

namespace sandbox {

void replayScenesPage(headless::HeadlessHost& host, const std::string& screenshot) {
    const auto page = host.director().runningScene();
    const auto enter = page ? page->getChildByName("enter-base-scene") : nullptr;
    if (!enter) return;
    host.tap(enter->convertToWorldSpaceAR({0, 0}));
    host.advance(0.3);  // the page is replaced next frame; the base scene fades in over 0.1 s
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "base-scene"));
    const auto scene = host.director().runningScene();
    const auto back = scene ? scene->getChildByName("back") : nullptr;
    if (!back) return;
    host.tap(back->convertToWorldSpaceAR({0, 0}));
    host.advance(0.3);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "leaving"));
    host.advance(0.2);  // 0.4 s after the tap the page is back
}

}  // namespace sandbox
