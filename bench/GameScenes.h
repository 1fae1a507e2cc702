#pragma once
// What the scene benchmarks share: the game's content installed as its launch installs it, the
// launch's sprite sheets, and a node found in a scene's tree.
#include <memory>

#include "app/AppDelegate.h"
#include "board/BoardSpriteSheets.h"
#include "fw/Node.h"
#include "fw/SpriteFrameCache.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/ModelArchive.h"
#include "ui/KPThemeManager.h"

namespace zelbench {

// The built-in levels and the colour sources, once per process; the player at `progress`, which
// is also the level last played (where the map opens).
inline void installGame(int progress) {
    static const bool installed = [] {
        zel::KPThemeManager::installColorSources();
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        return true;
    }();
    (void)installed;
    auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
    me.setProgress(progress);
    me.setLastPlayed(progress);
}

// As the game's launch does: sheets registered, each decoded when one of its frames is first shown.
inline void loadLaunchSheets() {
    for (const char* sheet : zel::AppDelegate::kSpriteSheets) {
        fw::SpriteFrameCache::shared().addSpriteFramesWithFileWhenNeeded(sheet);
    }
    zel::loadBoardSpriteSheets();
}

// The first node of type T in `root`'s tree, depth first; nullptr when there is none.
template <class T>
std::shared_ptr<T> findNode(const std::shared_ptr<fw::Node>& root) {
    if (auto found = std::dynamic_pointer_cast<T>(root)) return found;
    for (const auto& child : root->children()) {
        if (auto found = findNode<T>(child)) return found;
    }
    return nullptr;
}

}  // namespace zelbench
