/*
 * Applies a supply crate's power-up to the board grid. initWithPowerUp builds the helper and calls
 * getPowerUp, which marks the board busy, looks up the dispatch for the power-up's type and either
 * waits for a tap (handled by the use...WithDot methods) or runs an effect at once or after a
 * delay scheduled on the grid's current move. Effects plan their targets with PowerUpPlanner over
 * a GridBoardView of the grid, map the planned indexes back to dots, and mostly finish through
 * updateAndReportDone. Every random choice goes through powerUpDraw, which can be replaced through
 * setUniformDraw.
 */
#include "board/KivoGameBoardPowerUps.h"

#include <algorithm>

#include "PowerUpDraw.h"
#include "board/DotSuperFire.h"
#include "board/GridBoardView.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoIceTile.h"
#include "board/PowerUpDispatch.h"
#include "fw/AudioEngine.h"
#include "model/KivoPuzzleWaterfall.h"
#include "model/PieceCodes.h"
#include "platform/Random.h"

namespace zel {

namespace {

// Function-local static: empty until setUniformDraw installs a draw, then shared by every helper.
UniformDraw& installedDraw() {
    static UniformDraw draw;
    return draw;
}

void playEffect(const char* file, bool loop = false) {
    fw::audioEngine().playEffect(file, KivoGameBoardPowerUps::kEffectVolume, 1.0f, 0.5f, loop);
}

}  // namespace

// Replaces the draw for every later power-up; installing an empty function brings back the default
// below.
void KivoGameBoardPowerUps::setUniformDraw(UniformDraw draw) { installedDraw() = std::move(draw); }

// Returns the installed draw if one is set, otherwise arc4random_uniform, which yields a value in
// [0, bound).
UniformDraw powerUpDraw() {
    if (const UniformDraw& draw = installedDraw()) return draw;
    return [](std::uint32_t bound) { return plat::arc4random_uniform(bound); };
}

std::shared_ptr<KivoGameBoardPowerUps> KivoGameBoardPowerUps::initWithPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp,
                                                                            const std::shared_ptr<KivoGameBoardGrid>& grid) {
    // make_shared is needed because scheduled steps take shared_from_this(); the fields are set
    // before getPowerUp, which starts the effect straight away.
    auto helper = std::make_shared<KivoGameBoardPowerUps>();
    helper->powerUp_ = powerUp;
    helper->grid_ = grid;
    helper->getPowerUp(std::move(powerUp));
    return helper;
}

// Runs the step on the grid's current move after the delay; with no grid nothing is scheduled.
void KivoGameBoardPowerUps::after(double seconds, Step step) {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    // The step keeps this object alive until it has run, even once a newer power-up replaced it.
    grid->performAfterDelayInThisMove(seconds, [self = shared_from_this(), step = std::move(step)](KivoGameBoardGrid& g) {
        step(*self, g);
    });
}

// effectToCome_ stays true from scheduling until the step begins, and is cleared just before the
// step runs.
void KivoGameBoardPowerUps::effectAfter(double seconds, Step step) {
    effectToCome_ = true;
    after(seconds, [step = std::move(step)](KivoGameBoardPowerUps& self, KivoGameBoardGrid& grid) {
        self.effectToCome_ = false;
        step(self, grid);
    });
}

// The grid is updated first, then the crate is reported done at rest.
void KivoGameBoardPowerUps::updateAndReportDone() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    grid->updateAfterMove();
    grid->reportSupplyCrateDoneAtRest();
}

void KivoGameBoardPowerUps::getPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp) {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    // The board is made busy before any effect starts; each effect path ends by reporting done.
    grid->setParamsForMove();
    const PowerUpDispatch dispatch =
        dispatchForPowerUpType(powerUp ? std::optional<int>(powerUp->powerUpType()) : std::nullopt);
    // The power-up is kept only when the dispatch says it is held, so the expander's tap clears
    // nothing for a power-up that is not held.
    powerUp_ = dispatch.holds ? powerUp : nullptr;
    waitingForTap_ = dispatch.effect == PowerUpEffect::WaitForTap;
    effectToCome_ = false;
    if (dispatch.highlights) grid->highlightAllZezu();
    using E = PowerUpEffect;
    switch (dispatch.effect) {
        // Nothing runs now; the tap handlers below act only while waitingForTap_ is set.
        case E::WaitForTap: break;
        case E::FreezeFire: setFireFrozen(true); break;
        case E::UnfreezeFire:
            grid->unhighlightAllZezu();
            setFireFrozen(false);
            break;
        case E::RemoveAllFire: effectAfter(dispatch.delay, [](auto& self, auto&) { self.removeAllFire(); }); break;
        // A zero delay cracks the ice at once, inside this call.
        case E::CrackAllIce:
            if (dispatch.delay > 0.0) {
                effectAfter(dispatch.delay, [](auto& self, auto&) { self.crackAllIce(); });
            } else {
                crackAllIce();
            }
            break;
        // Blocks break at once, whatever dispatch.delay holds.
        case E::BreakBlocks: breakBlocks(); break;
        case E::PlaceRandomDynamite:
            effectAfter(dispatch.delay, [](auto& self, auto&) { self.placeRandomDynamite(); });
            break;
        case E::Waterfall:
            effectAfter(dispatch.delay, [powerUp](auto& self, auto&) { self.useWaterfall(*powerUp); });
            break;
        case E::PlaceRandomShuffleDot:
            effectAfter(dispatch.delay, [](auto& self, auto&) { self.placeRandomShuffleDot(); });
            break;
        case E::Pyramid: effectAfter(dispatch.delay, [](auto& self, auto&) { self.startPyramidPowerup(); }); break;
        case E::AnchorSmash: effectAfter(dispatch.delay, [](auto& self, auto&) { self.startAnchorSmash(); }); break;
        case E::SureShot: effectAfter(dispatch.delay, [](auto& self, auto&) { self.startSureShot(); }); break;
        case E::RandomBombs: effectAfter(dispatch.delay, [](auto& self, auto&) { self.placeRandomBombs(); }); break;
        case E::Squares: effectAfter(dispatch.delay, [](auto& self, auto&) { self.placeSquares(); }); break;
    }
}

// ---- taps ---------------------------------------------------------------------------------------

void KivoGameBoardPowerUps::useBombPowerUpWithDot(const DotPtr& dot) {
    const auto grid = gameBoardGrid();
    // waitingForTap_ is cleared before acting, so only the first tap counts.
    if (!grid || !dot || !waitingForTap_) return;
    waitingForTap_ = false;
    grid->unhighlightAllZezu();
    if (const auto helper = grid->superZezuHelper()) {
        // The bomb goes on the tapped dot, then every active bomb explodes, earlier ones included.
        helper->placeABomb(Dot::dotViaIndex(piececodes::kBomb), dot);
        helper->explodeBombs(helper->getActiveBombs());
    }
    grid->usedPowerUpInGameBoard();
}

void KivoGameBoardPowerUps::useExpanderPowerUpWithDot(const DotPtr& dot) {
    const auto grid = gameBoardGrid();
    if (!grid || !dot || !waitingForTap_) return;
    waitingForTap_ = false;
    grid->unhighlightAllZezu();
    // Clears each non-fire dot of the tapped dot's colour; for the blank or shuffle index that is
    // every non-fire dot.
    if (powerUp_ && powerUp_->powerUpType() == kPowerUpExpander) {
        grid->removeAllDeadZezu(grid->getZezuOfThisColorIndex(dot->colorIndex()));
    }
    grid->usedPowerUpInGameBoard();
}

// ---- simple effects -----------------------------------------------------------------------------

void KivoGameBoardPowerUps::removeAllFire() {
    if (const auto grid = gameBoardGrid()) grid->removeAllDeadZezu(grid->getSuperZezuOfClass(DotKind::Fire));
}

void KivoGameBoardPowerUps::setFireFrozen(bool frozen) {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    // Each dot of kind Fire is taken to be a DotSuperFire.
    for (const auto& fire : grid->getSuperZezuOfClass(DotKind::Fire)) static_cast<DotSuperFire&>(*fire).setFrozen(frozen);
    playEffect("Frostbite_01.caf");
    updateAndReportDone();
}

void KivoGameBoardPowerUps::crackAllIce() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    if (const auto helper = grid->superZezuHelper()) {
        for (const auto& tile : grid->getAllTilesOfClass(TileKind::Ice)) {
            helper->breakIceBoardTile(std::static_pointer_cast<KivoIceTile>(tile));
        }
    }
    updateAndReportDone();
}

void KivoGameBoardPowerUps::breakBlocks() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    // Integer half of the row count: blocks on rows at or above it break, so with 8 rows rows 4 to
    // 7, with 7 rows rows 3 to 6.
    const int topHalf = grid->numberOfRows() / 2;
    for (const auto& block : grid->getAllTilesOfClass(TileKind::Block)) {
        if (block->row() >= topHalf) breakBlock(block);
    }
    playEffect("SledgeHammer_02.caf");
    updateAndReportDone();
}

void KivoGameBoardPowerUps::placeRandomDynamite() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    // Planned indexes refer to the dots as they stand in this view; replaceZezu skips any dot that
    // is no longer on the grid.
    const GridBoardView board(*grid);
    for (const DynamitePlacement& placement : PowerUpPlanner(board.view()).planDynamite(powerUpDraw())) {
        // The dynamite's piece code is kDynamiteFirst offset by the placement's colour index.
        const DotPtr dynamite = Dot::dotViaIndex(piececodes::kDynamiteFirst + placement.colorIndex);
        replaceZezu(board.dot(placement.dot), dynamite);
        if (const auto helper = grid->superZezuHelper()) helper->changeIceTileTintViaDot(dynamite);
    }
    updateAndReportDone();
}

void KivoGameBoardPowerUps::useWaterfall(const KivoPuzzlePowerUp& waterfall) {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    playEffect("Waterfall_03.caf", true);
    const auto* kind = dynamic_cast<const KivoPuzzleWaterfall*>(&waterfall);
    // Uses the waterfall's own colour when it has one, else a random colour from the board; with
    // no colour at all no dot changes, but the closing step still runs.
    const std::optional<int> color = kind && kind->color() ? kind->color() : pickRandomColorFromZezuIndexList();
    const GridBoardView board(*grid);
    // The delay is kept in single precision, as the sweep's step is.
    float delay = 0.0f;
    if (color) {
        for (const int index : PowerUpPlanner(board.view()).planWaterfall()) {
            // Dots are replaced one step apart, in the planner's order: the k-th at k x
            // kWaterfallStep.
            delay += kWaterfallStep;
            // Held weakly, so a dot cleared before its turn is skipped.
            const std::weak_ptr<Dot> dot = board.dot(index);
            after(delay, [dot, code = *color](auto& self, auto&) {
                if (const auto old = dot.lock()) self.replaceZezu(old, Dot::dotViaIndex(code));
            });
        }
    }
    // Due at the same time as the last replacement; it stops the looping waterfall sound.
    after(delay, [](auto& self, auto&) {
        fw::audioEngine().stopAllEffects();
        self.updateAndReportDone();
    });
}

void KivoGameBoardPowerUps::placeRandomShuffleDot() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    const auto zezu = grid->zezu();
    if (!zezu.empty()) {
        // A uniform pick over the current zezu list; an empty board gets no shuffle dot but still
        // reports.
        const auto pick = powerUpDraw()(static_cast<std::uint32_t>(zezu.size()));
        replaceZezu(zezu[pick], Dot::dotViaIndex(piececodes::kShuffle));
    }
    // The board was made busy when it was given the power-up: it settles and reports like the rest.
    updateAndReportDone();
}

// ---- helpers ------------------------------------------------------------------------------------

std::vector<DotPtr> KivoGameBoardPowerUps::zezuByRow() const {
    const auto grid = gameBoardGrid();
    if (!grid) return {};
    const GridBoardView board(*grid);
    // The planner's row order, mapped back to the grid's dots.
    return board.dots(PowerUpPlanner(board.view()).zezuByRow());
}

std::optional<int> KivoGameBoardPowerUps::pickRandomColorFromZezuIndexList() const {
    const auto grid = gameBoardGrid();
    if (!grid) return std::nullopt;
    const GridBoardView board(*grid);
    return PowerUpPlanner(board.view()).pickRandomColorFromZezuIndexList(powerUpDraw());
}

void KivoGameBoardPowerUps::replaceZezu(const DotPtr& oldDot, const DotPtr& newDot) {
    const auto grid = gameBoardGrid();
    if (!grid || !oldDot || !newDot) return;
    // A dot cleared since the effect planned it has no cell to give any more.
    const auto& zezu = grid->zezu();
    // Linear search over the current zezu list.
    if (std::find(zezu.begin(), zezu.end(), oldDot) == zezu.end()) return;
    grid->replaceDot(oldDot, newDot);
}

void KivoGameBoardPowerUps::breakBlock(const std::shared_ptr<KivoBoardTile>& block) {
    const auto grid = gameBoardGrid();
    if (!grid || !block) return;
    if (const auto helper = grid->superZezuHelper()) helper->breakBlockBoardTile(block);
}

}  // namespace zel
