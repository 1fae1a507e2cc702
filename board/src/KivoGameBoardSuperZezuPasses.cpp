// The special passes the move pipeline runs once everything has landed (magnets, anchors, bombs,
// fire) and the spawn questions the refill asks for anchors and magnets. The rules are planned by
// SpecialZezuPlanner over a view of the grid; this file carries the plans out on the pieces.
#include <algorithm>
#include <cmath>
#include <string>

#include "PieceArt.h"
#include "board/DotSuperBomb.h"
#include "board/GridBoardView.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoGameBoardSuperZezu.h"
#include "board/SpecialZezuPlanner.h"
#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "model/PieceCodes.h"
#include "platform/Random.h"

namespace zel {

namespace {

// Seconds.
constexpr double kBombRemovalDelay = 0.35;
// Seconds from the explosion start to the start of the bomb circle's fade.
constexpr double kBombCircleFadeDelay = 0.1;
constexpr double kBombCircleFadeDuration = 0.25;
// A laser's start is delayed by its order times this value, so lasers fan out one after another.
constexpr double kLaserStagger = 0.02;     // between one laser of an explosion and the next
constexpr double kLaserFrameDelay = 0.022;
constexpr int kLaserFrameCount = 13;
// 180 / pi, which turns the atan2 result into degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

// A function-local static built once on first use, so every planner call in these passes draws
// through the same callback.
const RandomDraw& sharedSequence() {
    static const RandomDraw draw = [] { return plat::rand(); };
    return draw;
}

}  // namespace

// ---- refill questions ---------------------------------------------------------------------------

bool KivoGameBoardSuperZezu::shouldSpawnAnchor() {
    const auto grid = grid_.lock();
    if (!grid) return false;
    const GridBoardView board(*grid);
    // The force-spawn flags are copied in, may be changed by the planner, and are then copied
    // back, so their state carries over between refills.
    AnchorSpawnFlags flags{shouldForceAnchorSpawn_, isReadyToForceSpawnAnchor_};
    const bool yes = SpecialZezuPlanner(board.view()).shouldSpawnAnchor(flags, sharedSequence());
    shouldForceAnchorSpawn_ = flags.shouldForceAnchorSpawn;
    isReadyToForceSpawnAnchor_ = flags.isReadyToForceSpawnAnchor;
    return yes;
}

// Clearing both flags ends any pending forced spawn once an anchor has appeared.
void KivoGameBoardSuperZezu::anchorWasSpawned() {
    shouldForceAnchorSpawn_ = false;
    isReadyToForceSpawnAnchor_ = false;
}

void KivoGameBoardSuperZezu::gameBoardMadeAMove() {
    // Readiness is set only by a move made while a forced spawn is wanted, so a forced spawn
    // cannot be ready in the same refill that asked for it.
    if (shouldForceAnchorSpawn_) isReadyToForceSpawnAnchor_ = true;
}

int KivoGameBoardSuperZezu::shouldSpawnMagnet(int column) {
    const auto grid = grid_.lock();
    if (!grid) return 0;
    const GridBoardView board(*grid);
    // The planner's answer is passed straight through; it is 0 when the grid has expired.
    return SpecialZezuPlanner(board.view()).shouldSpawnMagnet(column, sharedSequence());
}

// ---- anchors and magnets ------------------------------------------------------------------------

std::vector<DotPtr> KivoGameBoardSuperZezu::getAnchorsOnTheBottom() const {
    const auto grid = grid_.lock();
    if (!grid) return {};
    const GridBoardView board(*grid);
    return board.dots(SpecialZezuPlanner(board.view()).anchorsOnTheBottom());
}

std::vector<DotPtr> KivoGameBoardSuperZezu::getFacingMagnets() const {
    const auto grid = grid_.lock();
    if (!grid) return {};
    const GridBoardView board(*grid);
    return board.dots(SpecialZezuPlanner(board.view()).facingMagnets());
}

void KivoGameBoardSuperZezu::removeAnchors(const std::vector<DotPtr>& anchors) {
    const auto grid = grid_.lock();
    if (!grid) return;
    // Every anchor is dereferenced, so the list must hold no nulls. The sound plays even for an
    // empty list.
    for (const auto& anchor : anchors) anchor->setIsReadyToBeCleared(true);
    grid->removeAllDeadZezu(anchors);
    fw::audioEngine().playEffect("anchorSplash.caf");
}

void KivoGameBoardSuperZezu::removeMagnets(const std::vector<DotPtr>& magnets) {
    const auto grid = grid_.lock();
    if (!grid) return;
    // Same order as removeAnchors: mark each magnet, remove the marked dots, then play the sound.
    for (const auto& magnet : magnets) magnet->setIsReadyToBeCleared(true);
    grid->removeAllDeadZezu(magnets);
    fw::audioEngine().playEffect("blockBreak.caf");
}

// ---- bombs --------------------------------------------------------------------------------------

void KivoGameBoardSuperZezu::explodeBombs(const std::vector<DotPtr>& bombs) {
    const auto grid = grid_.lock();
    if (!grid) return;
    const GridBoardView board(*grid);
    const ExplosionPlan plan = SpecialZezuPlanner(board.view()).planExplosion(board.indexesOf(bombs));
    // With no blast planned, nothing is animated or removed and no sound plays.
    if (plan.blasts.empty()) return;
    for (const auto& blast : plan.blasts) {
        // Each blast animates at once; removal waits for the delay below.
        animateBombExplosionWithBomb(board.dot(blast.bomb), board.dots(blast.hitDots), board.tilesOf(blast.hitBlocks));
    }
    const std::vector<KivoBoardTilePtr> tiles = board.tilesOf(plan.tilesToBreak);
    // The tiles and zezu are resolved now and captured by value, so the delayed step works on this
    // plan even if indexes shift.
    const std::vector<DotPtr> zezu = board.dots(plan.zezuToClear);
    const std::weak_ptr<KivoGameBoardSuperZezu> weakSelf = weak_from_this();
    // After 0.35 s: remove the broken tiles, then the dead zezu, then refill the columns. The weak
    // self skips all of this if the helper is gone by then.
    grid->performAfterDelayInThisMove(kBombRemovalDelay, [weakSelf, tiles, zezu](KivoGameBoardGrid& g) {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->removeBoardTiles(tiles);
        g.removeAllDeadZezu(zezu);
        g.fillIncompleteColumns();
    });
    fw::audioEngine().playEffect("bombSuction.caf", 0.35f, 1.0f, 0.5f, false);
}

void KivoGameBoardSuperZezu::animateBombExplosionWithBomb(const DotPtr& bomb, const std::vector<DotPtr>& hitDots,
                                                          const std::vector<KivoBoardTilePtr>& hitBlocks) {
    const auto grid = grid_.lock();
    if (!grid || !bomb) return;
    const auto& colour = art::theme().bombColor;
    // The bomb is marked for clearing and coloured at once, and its pulse node is dropped.
    bomb->setIsReadyToBeCleared(true);
    if (colour) bomb->setColorToRGBA(*colour);
    if (bomb->kind() == DotKind::Bomb) {
        auto& asBomb = static_cast<DotSuperBomb&>(*bomb);
        if (asBomb.bombPulse()) asBomb.bombPulse()->removeFromParent();
    }
    if (bomb->circle()) {
        bomb->circle()->runAction(fw::Sequence::create(fw::DelayTime::create(kBombCircleFadeDelay),
                                                       fw::FadeOut::create(kBombCircleFadeDuration)));
    }
    // k runs across dots and then blocks, so every block's laser starts after all the dots'
    // lasers.
    int k = 0;
    for (const auto& dot : hitDots) {
        // Hit dots are marked right away, but their colour change and icon removal wait for the
        // laser to land. The weak pointer skips a dot that no longer exists by then.
        dot->setIsReadyToBeCleared(true);
        const std::weak_ptr<Dot> weakDot = dot;
        shootLaser(*bomb, dot->position(), k++, [weakDot, colour] {
            const auto hit = weakDot.lock();
            if (!hit) return;
            if (colour) hit->setColorToRGBA(*colour);
            if (hit->icon()) {
                hit->icon()->removeFromParent();
                hit->setIcon(nullptr);
            }
        });
    }
    for (const auto& block : hitBlocks) {
        block->setIsReadyToBeCleared(true);
        const std::weak_ptr<KivoBoardTile> weakBlock = block;
        shootLaser(*bomb, block->position(), k++, [weakBlock, colour] {
            const auto hit = weakBlock.lock();
            // art::tint receives the optional theme colour as it is, even when that colour is
            // empty.
            if (hit) art::tint(*hit, colour);
        });
    }
}

void KivoGameBoardSuperZezu::shootLaser(Dot& bomb, fw::Vec2 target, int order, std::function<void()> colourHit) {
    auto laser = art::sprite("LaserShot_00.png");
    art::tint(*laser, art::theme().bombColor);
    // The laser starts at the bomb's radius node, as a child of the bomb.
    if (bomb.radius()) laser->setPosition(bomb.radius()->position());
    laser->setScale(1.0f);
    // A laser drawn pointing up, turned clockwise towards the hit.
    const fw::Vec2 from = bomb.position();
    const double angle = std::atan2(static_cast<double>(target.y - from.y), static_cast<double>(target.x - from.x));
    // atan2 gives the anticlockwise angle from the x axis; 90 minus its degrees turns an upward
    // sprite clockwise. For example, a target to the right gives 0 rad, so 90 degrees; a target
    // above gives pi/2, so 0 degrees.
    laser->setRotation(static_cast<float>(90.0 - kDegreesPerRadian * angle));
    bomb.addChild(laser);
    // Timing example: order 2 waits 0.04 s, then plays 13 frames at 0.022 s (0.286 s), so the
    // sprite is removed and the hit coloured at about 0.326 s.
    laser->runAction(fw::Sequence::create(
        fw::DelayTime::create(order * kLaserStagger),
        art::playFrames(art::frameNames("LaserShot_%02d.png", 0, kLaserFrameCount - 1), kLaserFrameDelay),
        fw::RemoveSelf::create(), fw::CallFunc::create(std::move(colourHit))));
}

// Called from explodeBombs' delayed step; it does nothing once the grid has expired.
void KivoGameBoardSuperZezu::removeBoardTiles(const std::vector<KivoBoardTilePtr>& tiles) {
    const auto grid = grid_.lock();
    if (!grid) return;
    for (const auto& tile : tiles) grid->removeBoardTile(tile);
}

void KivoGameBoardSuperZezu::removeAllDeadZezu(const std::vector<DotPtr>& zezu) {
    if (const auto grid = grid_.lock()) grid->removeAllDeadZezu(zezu);
}

void KivoGameBoardSuperZezu::fillIncompleteColumns() {
    if (const auto grid = grid_.lock()) grid->fillIncompleteColumns();
}

// ---- fire ---------------------------------------------------------------------------------------

void KivoGameBoardSuperZezu::createNewFireNearFires(std::vector<DotPtr>& fires) {
    // All the given fires spread as one cluster, and the caller's list is then emptied.
    spreadFireFromClusters({fires});
    fires.clear();
}

void KivoGameBoardSuperZezu::spreadFireFromClusters(const std::vector<std::vector<DotPtr>>& clusters) {
    const auto grid = grid_.lock();
    if (!grid) return;
    const GridBoardView board(*grid);
    std::vector<std::vector<int>> members;
    for (const auto& cluster : clusters) members.push_back(board.indexesOf(cluster));
    // The move's fire-spreading flag goes in and is written back, so the move keeps track of
    // whether the spreading sound has already been chosen.
    bool soundPlayed = grid->moveParams().isFireSpreading();
    const FireSpreadPlan plan =
        SpecialZezuPlanner(board.view()).planFireSpread(members, soundPlayed, sharedSequence());
    grid->moveParams().setIsFireSpreading(soundPlayed);
    for (const auto& spread : plan.spreads) {
        // Each planned target dot is replaced by a new fire dot.
        grid->replaceDot(board.dot(spread.target), Dot::dotViaIndex(piececodes::kFire));
    }
    // The planner picks the numbered sound. For example, 2 plays "fireSpreading2.caf"; no number
    // means no sound.
    if (plan.soundNumber) fw::audioEngine().playEffect("fireSpreading" + std::to_string(*plan.soundNumber) + ".caf");
}

}  // namespace zel
