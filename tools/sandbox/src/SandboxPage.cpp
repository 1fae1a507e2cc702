/*
 * Keeps a fixed table of sandbox pages, each with a title, a builder and an optional headless
 * replay, and turns an index into a ready scene. create wraps any index into the table, then gives
 * the page a background, a heading and a tab that loads the following page. After that it lets the
 * entry's builder fill the page. replayHeadless runs the same wrapped entry's script against a
 * headless host. The index lookups let the command line jump to particular pages, and onEnter
 * keeps one music track running from page to page.
 */
#include "sandbox/SandboxPage.h"

#include "fw/AudioEngine.h"
#include "fw/Button.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"

namespace sandbox {
namespace {

constexpr fw::Color3B kBackground{34, 40, 49};
constexpr fw::Color3B kTab{255, 176, 59};
constexpr fw::Size kTabSize{64, 28};
constexpr const char* kTitleFont = "GothamMedium";

struct PageEntry {
    const char* title;
    void (*build)(fw::Scene&);
    // Entries listed with only two fields leave this null, and replayHeadless then does nothing
    // for them.
    void (*replay)(headless::HeadlessHost&, const std::string&) = nullptr;
};

// Order here is page order: page N on the command line is entry N-1, and the tab walks the table
// from top to bottom, wrapping at the end.
constexpr PageEntry kPages[] = {
    {"Actions and eases", buildEasesPage},
    {"Nodes, shapes and labels", buildNodesPage},
    {"Widgets, clipping, particles", buildWidgetsPage},
    {"Themes and shapes", buildLookPage},
    {"Board pieces", buildPiecesPage},
    {"Board", buildBoardPage, replayBoardPage},
    {"Buttons, layout, panels", buildControlsPage},
    {"Pop-ups and the modal queue", buildPopUpsPage, replayPopUpsPage},
    {"Icons, medals and bars", buildBarsPage},
    {"Scenes and music", buildScenesPage, replayScenesPage},
    {"Level bars and goals", buildGameViewsPage},
    {"World map", buildMapPage, replayMapPage},
    {"Level screen and start card", buildLevelScreenPage, replayLevelScreenPage},
    {"Map pop-ups", buildMapPopUpsPage, replayMapPopUpsPage},
    {"Supply crates", buildCratesPage, replayCratesPage},
    {"End of a level: cards", buildEndCardsPage, replayEndCardsPage},
    {"Side menu", buildSideMenuPage, replaySideMenuPage},
    {"Level editor menu", buildEditorMenuPage, replayEditorMenuPage},
    {"World art", buildWorldArtPage, replayWorldArtPage},
};

}  // namespace

int SandboxPage::pageCount() { return static_cast<int>(std::size(kPages)); }

// Finds the entry built by buildWorldArtPage by comparing function pointers; if no entry matches,
// index 0, the first page, comes back.
int SandboxPage::worldArtPageIndex() {
    for (int i = 0; i < pageCount(); ++i) {
        if (kPages[i].build == buildWorldArtPage) return i;
    }
    return 0;
}

// Same pointer search, for the board builder; parseSandboxOptions turns the result into a
// one-based page for --effect.
int SandboxPage::boardPageIndex() {
    for (int i = 0; i < pageCount(); ++i) {
        if (kPages[i].build == buildBoardPage) return i;
    }
    return 0;
}

int SandboxPage::editorMenuPageIndex() {
    for (int i = 0; i < pageCount(); ++i) {
        if (kPages[i].build == buildEditorMenuPage) return i;
    }
    return 0;
}

std::shared_ptr<SandboxPage> SandboxPage::create(int index) {
    const int count = pageCount();
    // Wraps the index into range, negatives too: with 19 entries, -1 gives ((-1 % 19) + 19) % 19 =
    // 18 and 19 gives 0, so the tab's index_ + 1 on the last page comes back to the first.
    auto page = std::make_shared<SandboxPage>(((index % count) + count) % count);
    page->addFrame(kPages[page->index()].title);
    kPages[page->index()].build(*page);
    return page;
}

void SandboxPage::replayHeadless(int index, headless::HeadlessHost& host, const std::string& screenshot) {
    const int count = pageCount();
    const PageEntry& entry = kPages[((index % count) + count) % count];
    if (entry.replay) entry.replay(host, screenshot);
}

SandboxPage::SandboxPage(int index) : index_(index) {}

void SandboxPage::addFrame(const std::string& title) {
    const fw::Size view = contentSize();
    const float unit = layoutUnit(view);
    const fw::Size tabSize = kTabSize * unit;
    // The background at z -10 and the tab at z 10 bracket whatever the builder adds at z values in
    // between.
    addChild(fw::LayerColor::create(kBackground, 1.0f, view), -10);
    auto heading = fw::Label::create(title, kTitleFont, 15 * unit);
    heading->setAnchorPoint({0.0f, 0.5f});
    // The heading's left edge is 10 units in, and its middle is level with the tab's middle, which
    // sits 4 units below the top.
    heading->setPosition(10 * unit, view.height - tabSize.height / 2 - 4 * unit);
    addChild(heading);

    // Shows the one-based number of the page the tab leads to: on index 0 of 19 it reads Next
    // 2/19, and on index 18 it wraps to Next 1/19.
    auto nextTitle = fw::Label::create("Next " + std::to_string((index_ + 1) % pageCount() + 1) + "/" +
                                       std::to_string(pageCount()),
                                   kTitleFont, 11 * unit);
    auto next = fw::Button::create(nextTitle, fw::LayerColor::create({255, 255, 255}, 1.0f, tabSize));
    next->setBackgroundColor({kTab.r / 255.0f, kTab.g / 255.0f, kTab.b / 255.0f, 1}, fw::Button::State::Normal);
    next->setBackgroundColor({0.8f, 0.55f, 0.15f, 1}, fw::Button::State::Highlighted);
    // The title colour uses the same values as kBackground.
    next->setTitleColor({34 / 255.0f, 40 / 255.0f, 49 / 255.0f, 1}, fw::Button::State::Normal);
    next->setPosition(view.width - tabSize.width / 2 - 4 * unit, view.height - tabSize.height / 2 - 4 * unit);
    // This may equal pageCount(); create wraps it. The lambda captures only this number, not the
    // page.
    const int nextIndex = index_ + 1;
    next->setTarget([nextIndex](fw::Button&) {
        fw::audioEngine().playEffect(kEffect);
        fw::Director::shared().replaceScene(create(nextIndex));
    });
    addChild(next, 10);
}

void SandboxPage::onEnter() {
    fw::Scene::onEnter();
    fw::AudioEngine& audio = fw::audioEngine();
    // Starts the looping track only when nothing is playing, so moving between pages leaves the
    // running track alone.
    if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic(kMusic, true);
}

}  // namespace sandbox
