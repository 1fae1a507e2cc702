// The animated supply-crate effects of KivoGameBoardPowerUps: the running light, pyramid, sure shot,
// anchor grab with its squid arm, bomb drop and force flood with its square-maker flash.
#include <algorithm>

#include "PieceArt.h"
#include "PowerUpDraw.h"
#include "board/GridBoardView.h"
#include "board/KivoBlockTile.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoGameBoardPowerUps.h"
#include "fw/ActionInstant.h"
#include "fw/AudioEngine.h"
#include "fw/CallFunc.h"
#include "fw/DelayTime.h"
#include "fw/MoveBy.h"
#include "fw/Sequence.h"
#include "model/PieceCodes.h"
#include "ui/KPThemeManager.h"

namespace zel {

namespace {

// Colour index given to every dot in the pyramid.
constexpr int kRed = 2;
// Per-row delay: a dot on row 5 starts to shrink after 0.5 s and an arm sent to row 5 takes 0.5 s
// to reach it; row 0 has no delay.
constexpr double kSecondsPerRow = 0.1;
// Gap between sure-shot blinks: cross k, counting from 0, first blinks at (k + 1) x 0.2 s.
constexpr double kSureShotTurnStep = 0.2;
// Seconds after the grab starts before the grabbed dots leave the grid.
constexpr double kAnchorRemoval = 2.0;
// Grabber frames run from 00 to kGrabberLastFrame, one every 0.025 s, on both the back and the
// front sprite.
constexpr double kGrabberFrame = 0.025;
constexpr int kGrabberLastFrame = 20;
constexpr double kBombsExplodeAfter = 0.5;
// Seconds before the force-flood squares take their colour; the flash plays meanwhile.
constexpr double kSquaresReplaced = 1.8;
// Wait before reporting when no square was planned.
constexpr double kSquaresSettle = 1.5;
constexpr double kSquareMakerFrame = 0.025;
constexpr int kSquareMakerLastFrame = 59;
// The arm draws just below the lifted anchor and the square flashes, which use kZOrderOverBoard.
constexpr int kZOrderArm = 109;
constexpr int kZOrderOverBoard = 110;

void playEffect(const char* file, bool loop = false) {
    fw::audioEngine().playEffect(file, KivoGameBoardPowerUps::kEffectVolume, 1.0f, 0.5f, loop);
}

// Weak copies in the same order, so scheduled steps do not keep cleared dots alive.
std::vector<std::weak_ptr<Dot>> weakly(const std::vector<DotPtr>& zezu) { return {zezu.begin(), zezu.end()}; }

// Live dots in the same order; expired ones are dropped, so the result may be shorter.
std::vector<DotPtr> present(const std::vector<std::weak_ptr<Dot>>& zezu) {
    std::vector<DotPtr> alive;
    for (const auto& dot : zezu) {
        if (auto d = dot.lock()) alive.push_back(std::move(d));
    }
    return alive;
}

// A callback for an action on the board node, holding the board weakly.
std::shared_ptr<fw::CallFunc> onBoard(const std::shared_ptr<KivoGameBoardGrid>& grid,
                                      std::function<void(KivoGameBoardGrid&)> fn) {
    // A board released before the action fires makes it do nothing rather than being kept alive by
    // it.
    return fw::CallFunc::create([weakGrid = std::weak_ptr<KivoGameBoardGrid>(grid), fn = std::move(fn)] {
        if (const auto g = weakGrid.lock()) fn(*g);
    });
}

}  // namespace

// ---- the running light --------------------------------------------------------------------------

void KivoGameBoardPowerUps::loopZezu(const std::vector<DotPtr>& zezu, const DotPtr& target,
                                     std::function<void()> completion) {
    // The light works through its own shared copy of the list, which each step shortens from the
    // front.
    blinkZezu(std::make_shared<std::vector<std::weak_ptr<Dot>>>(weakly(zezu)), target, std::move(completion));
}

// One step of the running light. When the list's front is the target, completion runs at once and
// the target does not blink; otherwise, after kLightStep, the front blinks, is dropped and the
// next step starts. Lighting [A, B, C] towards C blinks A, then B, and calls completion 2 x
// kLightStep after the start. If the list empties first, completion never runs.
void KivoGameBoardPowerUps::blinkZezu(std::shared_ptr<std::vector<std::weak_ptr<Dot>>> zezu,
                                      const std::weak_ptr<Dot>& target, std::function<void()> completion) {
    const auto grid = gameBoardGrid();
    if (!grid || zezu->empty()) return;
    const auto first = zezu->front().lock();
    // An expired front never matches, even when the target has expired too, so the light passes
    // over it.
    if (first && first == target.lock()) {
        if (completion) completion();
        return;
    }
    grid->runAction(fw::Sequence::create(
        fw::DelayTime::create(kLightStep),
        onBoard(grid, [self = shared_from_this(), zezu, target, completion](KivoGameBoardGrid&) {
            if (const auto dot = zezu->front().lock()) dot->blinkBlack();
            // Erased even when expired, so a cleared dot still takes up one step.
            zezu->erase(zezu->begin());
            self->blinkZezu(zezu, target, completion);
        })));
}

// ---- pyramid ------------------------------------------------------------------------------------

void KivoGameBoardPowerUps::startPyramidPowerup() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    const GridBoardView board(*grid);
    const PowerUpPlanner planner(board.view());
    // With no top picked there is no light and no pyramid, only the report below.
    if (const auto top = planner.pickPyramidTop(powerUpDraw())) {
        const std::weak_ptr<Dot> target = board.dot(*top);
        // The light runs over all dots in row order until it reaches the top dot.
        loopZezu(board.dots(planner.zezuByRow()), board.dot(*top), [self = shared_from_this(), target] {
            // The top's cell as it is when the light arrives.
            if (const auto dot = target.lock()) self->createPyramidFromRow(dot->row(), dot->col());
        });
    }
    // Reported now, before the light reaches the top and the pyramid is coloured.
    updateAndReportDone();
}

void KivoGameBoardPowerUps::createPyramidFromRow(int row, int col) {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    const auto& columns = grid->columns();
    // One height per column: in column i the dots at positions heights[i] down to 0 turn red, so
    // heights {0, 1, 2, 1, 0} colour 1, 2, 3, 2 and 1 dots. A position past a column's length is
    // skipped and a negative height colours nothing.
    const std::vector<int> heights = PowerUpPlanner(GridBoardView(*grid).view()).pyramidHeights(row, col);
    // Columns beyond the heights list, and heights beyond the columns, are left out.
    for (std::size_t i = 0; i < columns.size() && i < heights.size(); ++i) {
        for (int position = heights[i]; position >= 0; --position) {
            if (static_cast<std::size_t>(position) < columns[i].size()) columns[i][static_cast<std::size_t>(position)]->setToColor(kRed);
        }
    }
}

// ---- sure shot ----------------------------------------------------------------------------------

void KivoGameBoardPowerUps::startSureShot() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    // The sound loops until the strike, or until it turns out no cross is planned.
    playEffect("8_RandomDot.caf", true);
    if (const auto colour = pickRandomColorFromZezuIndexList()) {
        // Until the board next works out a clearing, new zezu come in the picked colour.
        std::vector<int> others = grid->dotIndexList();
        std::erase(others, *colour);
        grid->setDontPickThisColorIndexes(others);
    }
    const GridBoardView board(*grid);
    // Each cross lists dots and block tiles by view index; the last cross is the one struck.
    const auto crosses = PowerUpPlanner(board.view()).planSureShot(powerUpDraw());
    if (!crosses) {
        // Nothing on the board to aim at.
        fw::audioEngine().stopAllEffects();
        updateAndReportDone();
        return;
    }
    // Weak handles to one cross, so a blink skips whatever was cleared before it fires.
    struct Blink {
        std::vector<std::weak_ptr<Dot>> zezu;
        std::vector<std::weak_ptr<KivoBoardTile>> blocks;
    };
    const auto blinkOf = [&board](const SureShotCross& cross) {
        auto blink = std::make_shared<Blink>();
        blink->zezu = weakly(board.dots(cross.zezu));
        for (const auto& tile : board.tilesOf(cross.blocks)) blink->blocks.push_back(tile);
        return blink;
    };
    const auto blinkAction = [&grid](const std::shared_ptr<Blink>& blink) {
        return onBoard(grid, [blink](KivoGameBoardGrid&) {
            for (const auto& dot : present(blink->zezu)) dot->blinkBlack();
            for (const auto& weakTile : blink->blocks) {
                // The tile is checked to still be a block before the cast.
                if (const auto tile = weakTile.lock(); tile && tile->kind() == TileKind::Block) {
                    static_cast<KivoBlockTile&>(*tile).blinkBlack();
                }
            }
        });
    };
    // Each cross blinks once at its turn; the last also blinks at the next three steps and is
    // struck one step after its fourth blink. With three crosses: 0.2 s, 0.4 s, then 0.6, 0.8, 1.0
    // and 1.2 s, and the strike at 1.4 s.
    for (std::size_t turn = 0; turn < crosses->size(); ++turn) {
        const auto blink = blinkOf((*crosses)[turn]);
        const double start = static_cast<double>(turn + 1) * kSureShotTurnStep;
        grid->runAction(fw::Sequence::create(fw::DelayTime::create(start), blinkAction(blink)));
        if (turn + 1 < crosses->size()) continue;
        // The last cross blinks four times, then is struck.
        grid->runAction(fw::Sequence::create(fw::DelayTime::create(start + kSureShotTurnStep), blinkAction(blink)));
        grid->runAction(fw::Sequence::create(fw::DelayTime::create(start + 2 * kSureShotTurnStep), blinkAction(blink)));
        // The struck dots and blocks are taken from the view again, weakly, by the indexes planned
        // for them.
        SureShotCross last = (*crosses)[turn];
        auto lastZezu = weakly(board.dots(last.zezu));
        std::vector<std::weak_ptr<KivoBoardTile>> lastBlocks;
        for (const auto& tile : board.tilesOf(last.blocks)) lastBlocks.push_back(tile);
        grid->runAction(fw::Sequence::create(
            fw::DelayTime::create(start + 3 * kSureShotTurnStep), blinkAction(blink),
            fw::DelayTime::create(kSureShotTurnStep),
            onBoard(grid, [self = shared_from_this(), lastZezu, lastBlocks](KivoGameBoardGrid& g) {
                for (const auto& weakTile : lastBlocks) {
                    if (const auto tile = weakTile.lock()) self->breakBlock(tile);
                }
                auto zezu = present(lastZezu);
                for (const auto& dot : zezu) {
                    // Anchors in the cross are marked ready so the removal takes them too.
                    if (dot->kind() == DotKind::Anchor) dot->setIsReadyToBeCleared(true);
                }
                // Dots cleared since planning are already missing from the list passed here.
                g.removeAllDeadZezu(zezu);
                fw::audioEngine().stopAllEffects();
                playEffect("SureShot_02.caf");
                self->updateAndReportDone();
            })));
    }
}

// ---- anchor grab --------------------------------------------------------------------------------

void KivoGameBoardPowerUps::startAnchorSmash() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    playEffect("Roar_01.caf");
    const GridBoardView board(*grid);
    std::vector<std::weak_ptr<Dot>> removal;
    // Each grab names an anchor with the dots and block tiles below it.
    for (const AnchorGrab& grab : PowerUpPlanner(board.view()).planAnchorGrab(powerUpDraw())) {
        const DotPtr& anchor = board.dot(grab.anchor);
        anchor->setIsReadyToBeCleared(true);
        removal.push_back(anchor);
        // The shrink waits for the arm: an anchor on row 4 starts to shrink after 0.4 s.
        anchor->shrinkAndRemoveWithDelay(anchor->row() * kSecondsPerRow);
        animateSquidArmForAnchor(anchor);
        // Dots below shrink after their own row's delay, so lower rows go first.
        for (const DotPtr& dot : board.dots(grab.zezuBelow)) {
            removal.push_back(dot);
            dot->shrinkAndRemoveWithDelay(dot->row() * kSecondsPerRow);
        }
        for (const auto& block : board.tilesOf(grab.blocksBelow)) {
            const std::weak_ptr<KivoBoardTile> weakBlock = block;
            // Blocks break on the same row-based timing; a block already gone is skipped.
            after(block->row() * kSecondsPerRow, [weakBlock](auto& self, auto&) {
                if (const auto tile = weakBlock.lock()) self.breakBlock(tile);
            });
        }
    }
    // No anchor was grabbed, so there is nothing to wait for.
    if (removal.empty()) {
        updateAndReportDone();
        return;
    }
    // The board stays busy through the shrinks and the falls that follow the removal; the done
    // report waits for them to land.
    after(kAnchorRemoval, [removal](auto&, KivoGameBoardGrid& g) {
        // After 2 s the grabbed dots still present leave the grid, then the crate reports done at
        // rest.
        g.removeAllDeadZezu(present(removal));
        g.reportSupplyCrateDoneAtRest();
    });
}

void KivoGameBoardPowerUps::animateSquidArmForAnchor(const DotPtr& anchor) {
    const auto grid = gameBoardGrid();
    if (!grid || !anchor) return;
    // Travel time matches the anchor's shrink delay, so the grabber arrives as it shrinks; an
    // anchor on row 0 is reached at once.
    const double travel = anchor->row() * kSecondsPerRow;
    const fw::Vec2 at = anchor->position();
    // Lifted above the arm until the grabber closes, then set back to the zezu's order.
    anchor->setZOrder(kZOrderOverBoard);

    const auto arm = art::sprite("SquidArm.png");
    const fw::Size armSize = arm->contentSize();
    // Inside the holder the arm fills it from the bottom-left corner and the grabber's back sits
    // at its top edge; the front takes the back's position.
    arm->setPosition(armSize.width / 2, armSize.height / 2);
    const auto back = art::sprite("GrabberBack_00.png");
    const fw::Size backSize = back->contentSize();
    back->setPosition(backSize.width / 2, armSize.height - backSize.height / 2);
    const auto front = art::sprite("GrabberFront_00.png");
    front->setPosition(back->position());

    const auto holder = fw::Sprite::create();
    holder->setContentSize(armSize);
    // The holder starts at the anchor's x, wholly below the board's y = 0.
    holder->setPosition(at.x, -armSize.height / 2);
    holder->addChild(back);
    holder->addChild(arm);
    grid->addChild(holder, kZOrderArm);

    const std::weak_ptr<Dot> weakAnchor = anchor;
    const std::weak_ptr<fw::Sprite> weakHolder = holder;
    // Rises by the anchor's y plus half the grabber, closes the grabber, waits 1 s, returns to the
    // start in the same travel time, then removes itself. The back and front are held strongly,
    // the anchor and holder weakly.
    holder->runAction(fw::Sequence::create(
        fw::MoveBy::create(travel, {0.0f, at.y + backSize.height / 2}),
        fw::CallFunc::create([weakAnchor, weakHolder, back, front] {
            const auto h = weakHolder.lock();
            if (!h) return;
            if (const auto a = weakAnchor.lock()) a->setZOrder(KivoGameBoard::kZOrderZezu);
            // The front is added only now, so it draws over the arm and the anchor as the grab
            // closes.
            h->addChild(front);
            back->runAction(art::playFrames(art::frameNames("GrabberBack_%02d.png", 0, kGrabberLastFrame), kGrabberFrame));
            front->runAction(art::playFrames(art::frameNames("GrabberFront_%02d.png", 0, kGrabberLastFrame), kGrabberFrame));
        }),
        fw::DelayTime::create(1.0), fw::MoveTo::create(travel, {at.x, -armSize.height / 2}),
        fw::CallFunc::create([weakHolder] {
            if (const auto h = weakHolder.lock()) h->removeFromParent();
        })));
    // The grab sound plays 0.3 s after the arm arrives.
    holder->runAction(fw::Sequence::create(fw::DelayTime::create(travel + 0.3),
                                           fw::CallFunc::create([] { playEffect("AnchorGrab_01.caf"); })));
}

// ---- bomb drop ----------------------------------------------------------------------------------

void KivoGameBoardPowerUps::placeRandomBombs() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    const GridBoardView board(*grid);
    const PowerUpPlanner planner(board.view());
    // One view index per bomb; an empty plan means there is no dot to drop on.
    const std::vector<int> targets = planner.planBombDrop(powerUpDraw());
    if (targets.empty()) {
        // No dot to drop a bomb on.
        updateAndReportDone();
        return;
    }
    playEffect("8_RandomDot.caf", true);
    // Counts arrivals across all targets; only the last arrival stops the sound and schedules the
    // explosion and the report.
    const auto placed = std::make_shared<std::size_t>(0);
    const std::size_t count = targets.size();
    const std::vector<DotPtr> lights = board.dots(planner.zezuByRow());
    for (const int target : targets) {
        const std::weak_ptr<Dot> weakTarget = board.dot(target);
        // Each target gets its own light over the same row-ordered list, all started together, so
        // a target later in row order is reached later.
        loopZezu(lights, board.dot(target), [self = shared_from_this(), weakTarget, placed, count] {
            const auto g = self->gameBoardGrid();
            if (!g) return;
            const auto helper = g->superZezuHelper();
            // A target cleared before its light arrives gets no bomb, but still counts as arrived.
            if (const auto dot = weakTarget.lock(); dot && helper) helper->placeABomb(Dot::dotViaIndex(piececodes::kBomb), dot);
            if (++*placed < count) return;
            fw::audioEngine().stopAllEffects();
            // Every bomb active at that moment explodes, not only the ones just placed.
            const auto bombs = weakly(helper ? helper->getActiveBombs() : std::vector<DotPtr>{});
            self->after(kBombsExplodeAfter, [bombs](auto&, KivoGameBoardGrid& onGrid) {
                if (const auto h = onGrid.superZezuHelper()) h->explodeBombs(present(bombs));
            });
            // The report is its own step, due with the explosion.
            self->after(kBombsExplodeAfter, [](auto&, KivoGameBoardGrid& onGrid) { onGrid.reportSupplyCrateDoneAtRest(); });
        });
    }
}

// ---- force flood --------------------------------------------------------------------------------

void KivoGameBoardPowerUps::placeSquares() {
    const auto grid = gameBoardGrid();
    if (!grid) return;
    playEffect("ForceFlood_03.caf");
    const GridBoardView board(*grid);
    const std::vector<SquarePlan> squares = PowerUpPlanner(board.view()).planSquares(powerUpDraw());
    if (squares.empty()) {
        // Even with no square the report waits 1.5 s.
        after(kSquaresSettle, [](auto& self, auto&) { self.updateAndReportDone(); });
        return;
    }
    struct Square {
        std::vector<std::weak_ptr<Dot>> zezu;
        int colorCode = 0;
    };
    std::vector<Square> replacements;
    for (const SquarePlan& square : squares) {
        const auto zezu = board.dots(square.zezu);
        // Each square's flash sits at the corner of its first dot.
        placeSquareMakerAnimationForDot(zezu.front(), square.colorCode);
        // Kept weakly with the colour code its dots will get.
        replacements.push_back({weakly(zezu), square.colorCode});
    }
    // The board stays busy until the squares stand: a move let in earlier would set their zezu
    // falling, and a falling dot replaced on the cell it leaves would leave that cell doubled and
    // its target empty.
    after(kSquaresReplaced, [replacements](auto& self, auto&) {
        // Dots of a square cleared since planning are skipped; each remaining one is replaced by a
        // new dot with the square's colour code.
        for (const Square& square : replacements) {
            for (const auto& dot : present(square.zezu)) self.replaceZezu(dot, Dot::dotViaIndex(square.colorCode));
        }
        self.updateAndReportDone();
    });
}

void KivoGameBoardPowerUps::placeSquareMakerAnimationForDot(const DotPtr& dot, int colorCode) {
    const auto grid = gameBoardGrid();
    if (!grid || !dot) return;
    const auto flash = art::sprite("squareMaker_00.png");
    const fw::Size size = dot->contentSize();
    // The corner the dot shares with its right, upper and upper-right neighbours.
    flash->setPosition(dot->position().x + size.width / 2, dot->position().y + size.height / 2);
    // Tinted only when the theme has a colour for the code; otherwise the frames keep their own
    // colours.
    if (const auto colour = KPThemeManager::sharedManager().getDotColorViaIndex(colorCode)) {
        flash->setColor(colour->toColor3B());
    }
    grid->addChild(flash, kZOrderOverBoard);
    // Frames 00 to 59 at 0.025 s each, a 0.5 s pause, then the sprite removes itself.
    flash->runAction(fw::Sequence::create(
        art::playFrames(art::frameNames("squareMaker_%02d.png", 0, kSquareMakerLastFrame), kSquareMakerFrame),
        fw::DelayTime::create(0.5), fw::RemoveSelf::create()));
}

}  // namespace zel
