#pragma once
// One page of the sandbox: a scene showing some of the framework's pieces, with a button at the
// top right that opens the next page. Entering a page starts the sandbox music unless it plays.
#include <memory>
#include <string>

#include "fw/Scene.h"

namespace headless {
class HeadlessHost;
}

namespace sandbox {

class SandboxPage : public fw::Scene {
public:
    static constexpr const char* kMusic = "Music_Theme.mp3";
    static constexpr const char* kEffect = "buttonClick.caf";

    // The page at `index` (wrapping around).
    static std::shared_ptr<SandboxPage> create(int index);
    static int pageCount();
    // The index of the playable board's page.
    static int boardPageIndex();
    // The index of the level editor menu's page.
    static int editorMenuPageIndex();
    // The index of the world art page.
    static int worldArtPageIndex();
    // Headless runs: what the page at `index` plays before the run's frames (a scripted finger
    // with screenshots named after `screenshot`); nothing for most pages.
    static void replayHeadless(int index, headless::HeadlessHost& host, const std::string& screenshot);

    explicit SandboxPage(int index);
    int index() const { return index_; }

    void onEnter() override;

private:
    void addFrame(const std::string& title);

    int index_;
};

}  // namespace sandbox
