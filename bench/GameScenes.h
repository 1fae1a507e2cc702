#pragma once
// What the scene benchmarks share: the game's content installed as its launch installs it, the
// launch's sprite sheets, a node found in a scene's tree, and a finger making moves in a level.
#include <memory>

#include "app/AppDelegate.h"
#include "board/BoardSpriteSheets.h"
#include "board/Dot.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TouchDispatcher.h"
#include "game/KivoGameDirector.h"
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

// Taps the start card away, then every 1.5 s drags a chain of two neighbours of one colour. The
// touches come on timers, as a player's come as input: between them the game runs the frames it
// needs itself, not one every interval for the driver's sake.
inline void driveMoves(const std::shared_ptr<zel::KivoGameDirector>& game) {
    constexpr double kFrame = fw::Director::kFrameInterval;
    constexpr double kMoveInterval = 90 * kFrame;
    game->scheduleOnce([] { fw::Director::shared().touchDispatcher().touchBegan(1, {160, 240}); }, 20 * kFrame);
    game->scheduleOnce([] { fw::Director::shared().touchDispatcher().touchEnded(1, {160, 240}); }, 21 * kFrame);
    std::weak_ptr<zel::KivoGameDirector> weak = game;
    game->schedule(
        "bench moves",
        [weak](double) {
            const auto alive = weak.lock();
            const auto board = alive ? alive->gameBoard() : nullptr;
            if (!board) return;
            fw::TouchDispatcher& touches = fw::Director::shared().touchDispatcher();
            for (int row = 0; row < zel::KivoGameBoardGrid::kMaxRows; ++row) {
                for (int col = 0; col + 1 < zel::KivoGameBoardGrid::kMaxColumns; ++col) {
                    const auto a = board->getDotViaRow(row, col), b = board->getDotViaRow(row, col + 1);
                    if (!a || !b || a->colorIndex() != b->colorIndex()) continue;
                    const fw::Vec2 from = board->convertToWorldSpace(board->positionOfCell(row, col));
                    const fw::Vec2 to = board->convertToWorldSpace(board->positionOfCell(row, col + 1));
                    touches.touchBegan(2, from);
                    touches.touchMoved(2, to);
                    touches.touchEnded(2, to);
                    return;
                }
            }
        },
        kMoveInterval, kMoveInterval);
}

}  // namespace zelbench
