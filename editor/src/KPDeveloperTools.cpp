/*
 * Turns the developer tools on for a run and attaches their menus. install hands the pack factory
 * its pack getters and gives the level and map scenes hooks that build the level editor and add
 * the developer menu; uninstall clears those hooks. packGetters checks the saved packs against the
 * built-in ones before using them, and makes sure an experimental pack is among the result. Each
 * menu gets a DEV toggle above it and reaches its scene through weak pointers, so a panel never
 * keeps its scene alive.
 */
#include "editor/KPDeveloperTools.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/KPMapScene.h"
#include "editor/HUDwithDevMenu.h"
#include "editor/HUDwithDevSaveLoadPuzzlesMenu.h"
#include "editor/KPBuilderButton.h"
#include "editor/PuzzleBuilder.h"
#include "fw/Button.h"
#include "game/KivoGameDirector.h"
#include "levels/BuiltInPacks.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzlePack.h"
#include "platform/Log.h"
#include "ui/HUD.h"
#include "ui/KPCallToActionButton.h"

namespace zel {
namespace {

// Phone points to device points: 25 becomes 50 on an iPad.
float sized(float phonePoints) { return KPDeviceHelper::isiPad() ? phonePoints * 2.0f : phonePoints; }

// The "DEV" button that slides the panel in and out; it stands in the strip the open panel leaves.
void addToggle(fw::Node& scene, const std::shared_ptr<HUD>& panel) {
    auto toggle = KPBuilderButton::create();
    toggle->setText("DEV", "Josefin Sans Bold");
    toggle->makeCustomWidth(sized(KPDeveloperTools::kToggleWidth), sized(KPDeveloperTools::kToggleHeight),
                            sized(KPDeveloperTools::kToggleFontSize));
    toggle->setToPurple();
    // Held weakly so the toggle does not keep the panel alive; once the panel is gone a press does
    // nothing.
    std::weak_ptr<HUD> weakPanel = panel;
    toggle->setOnPressEvent([weakPanel] {
        auto shown = weakPanel.lock();
        if (!shown) return;
        // Each press flips the panel by its current state, so one button both opens and closes it.
        if (shown->isShowing()) {
            shown->transitionOffScreenWithDelay(0.0f);
        } else {
            shown->transitionOnScreenWithDelay(0.0f);
        }
    });
    toggle->setPosition(sized(25.0f), sized(KPDeveloperTools::kToggleY));
    // One above the panel's z, so the toggle stays in front of the open panel.
    scene.addChild(toggle, KPDeveloperTools::kZPanel + 1);
}

template <class Scene>
std::weak_ptr<Scene> weakScene(Scene& scene) {
    return std::static_pointer_cast<Scene>(scene.shared_from_this());
}

}  // namespace

void KPDeveloperTools::install() {
    // Packs are read once, here; the getters return these same objects on every call.
    KivoPuzzlePackFactory::setPackGetters(packGetters(builtInPackGetters()));
    KivoGameDirector::setEditorSceneBuilder(
        [](std::shared_ptr<KivoPuzzle> puzzle) -> std::shared_ptr<fw::Scene> {
            return PuzzleBuilder::sceneWithCurrentPuzzle(std::move(puzzle));
        });
    KivoGameDirector::setDeveloperMenuAttacher([](KivoGameDirector& scene) { attachDeveloperMenu(scene); });
    KPMapScene::setDeveloperMenuAttacher([](KPMapScene& scene) { attachDeveloperMenu(scene); });
    plat::logInfo("developer tools on: the DEV button opens the developer menu on the map and in a level");
}

void KPDeveloperTools::uninstall() {
    KivoGameDirector::setEditorSceneBuilder(nullptr);
    KivoGameDirector::setDeveloperMenuAttacher(nullptr);
    KPMapScene::setDeveloperMenuAttacher(nullptr);
}

std::vector<KivoPuzzlePackFactory::PackGetter> KPDeveloperTools::packGetters(
    const std::vector<KivoPuzzlePackFactory::PackGetter>& builtIn) {
    KivoPuzzlePackFactory::PackList builtInPacks;
    for (const auto& getter : builtIn) {
        // A null getter, or one that yields no pack, is skipped.
        if (auto pack = getter ? getter() : nullptr) builtInPacks.push_back(std::move(pack));
    }
    auto packs = builtInPacks;
    auto read = KivoPuzzlePackFactory::readPacksFile();
    // The saved packs are compared with the built-in ones only when the read itself raised no
    // problem.
    if (read.found && !read.problem) read.problem = problemWithSavedPacks(read.packs, builtInPacks);
    if (read.kept) {
        // Why was said by the read, once a run.
        plat::logInfo("developer: the saved packs are not used in this run; the built-in levels are used");
    } else if (read.problem) {
        // Moved aside first, so that the next "Save & Play Puzzle" cannot write over its levels.
        plat::logError("developer: the saved packs \"{}\" are refused ({}); {}; the built-in levels are used",
                       KivoPuzzlePackFactory::kPacksFileName, *read.problem, KivoPuzzlePackFactory::movePacksFileAside());
    } else if (read.found) {
        plat::logInfo("developer: the levels come from the saved packs \"{}\"", KivoPuzzlePackFactory::kPacksFileName);
        packs = std::move(read.packs);
    }
    // Checked on the final list, so saved packs that already hold the experimental pack get no
    // second one; otherwise an empty pack is appended last.
    const bool hasExperimental = std::any_of(packs.begin(), packs.end(), [](const auto& pack) {
        return pack->packName() == KivoPuzzlePackFactory::kExperimentalPackName;
    });
    if (!hasExperimental) packs.push_back(KivoPuzzlePackFactory::getEmptyPack());
    std::vector<KivoPuzzlePackFactory::PackGetter> getters;
    // Each getter captures its pack by shared_ptr, so repeated calls share one object per pack.
    for (auto& pack : packs) getters.push_back([pack] { return pack; });
    return getters;
}

std::optional<std::string> KPDeveloperTools::problemWithSavedPacks(const KivoPuzzlePackFactory::PackList& saved,
                                                                   const KivoPuzzlePackFactory::PackList& builtIn) {
    // Fewer saved packs than built-in ones fail at once, and extra saved packs are allowed.
    // Example: 3 saved against 5 built-in gives "3 packs where the worlds need 5".
    if (saved.size() < builtIn.size()) {
        return std::to_string(saved.size()) + " packs where the worlds need " + std::to_string(builtIn.size());
    }
    for (size_t p = 0; p < saved.size(); ++p) {
        const auto& pack = saved[p];
        // Pack numbers in messages count from 1: a null third pack gives "pack 3 is empty". Extra
        // packs past the built-in count are only checked for null.
        if (!pack) return "pack " + std::to_string(p + 1) + " is empty";
        if (p < builtIn.size()) {
            if (pack->packName() != builtIn[p]->packName()) {
                return "pack " + std::to_string(p + 1) + " is \"" + pack->packName() + "\", not \"" +
                       builtIn[p]->packName() + "\"";
            }
            // Example: a saved "Forest" pack with 11 levels against a built-in one with 12 gives
            // "pack "Forest" holds 11 levels, not 12".
            if (pack->puzzles().size() != builtIn[p]->puzzles().size()) {
                return "pack \"" + pack->packName() + "\" holds " + std::to_string(pack->puzzles().size()) +
                       " levels, not " + std::to_string(builtIn[p]->puzzles().size());
            }
        }
    }
    // Only packs that line up with the built-in ones by order, name and level count reach the
    // general level check.
    return KivoPuzzleCheck::problemWithPacks(saved);
}

void KPDeveloperTools::attachDeveloperMenu(KivoGameDirector& scene) {
    auto panel = HUDwithDevMenu::create();
    const auto weak = weakScene(scene);
    // Each handler locks the scene first, so a tap after the scene has gone does nothing.
    panel->activeButton()->setTarget([weak](fw::Button&) {
        if (auto level = weak.lock()) level->onBuilderMenuEditPuzzleTapped();
    });
    panel->emailButton()->setTarget([weak](fw::Button&) {
        if (auto level = weak.lock()) level->onBuilderMenuEmailTapped();
    });
    // The level's usual exit: it warns before leaving once a move has been made.
    panel->exitButton()->setTarget([weak, weakPanel = std::weak_ptr<HUD>(panel)](fw::Button&) {
        if (auto shown = weakPanel.lock()) shown->transitionOffScreenWithDelay(0.0f);
        if (auto level = weak.lock()) level->onExitGameTapped();
    });
    // The panel goes in before the toggle, which addToggle places at one above kZPanel.
    scene.addChild(panel, kZPanel);
    addToggle(scene, panel);
}

void KPDeveloperTools::attachDeveloperMenu(KPMapScene& scene) {
    auto panel = HUDwithDevSaveLoadPuzzlesMenu::create();
    const auto weak = weakScene(scene);
    panel->activeButton()->setTarget([weak](fw::Button&) {
        if (auto map = weak.lock()) map->onBuilderMenuAddPuzzleTapped();
    });
    panel->emailButton()->setTarget([weak](fw::Button&) {
        if (auto map = weak.lock()) map->onBuilderMenuEmailTapped();
    });
    // Unlike the other handlers, the map's exit handler receives the tapped button.
    panel->exitButton()->setTarget([weak](fw::Button& button) {
        if (auto map = weak.lock()) map->onBuilderMenuExitTapped(button);
    });
    scene.addChild(panel, kZPanel);
    addToggle(scene, panel);
}

}  // namespace zel
