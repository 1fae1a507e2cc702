#pragma once
// The power-up at work on a board. The grid makes a new one for every power-up it is given
// (getPowerUp) and keeps it as its powerUpsHelper; it decides at once, by the power-up's type code
// (PowerUpDispatch), whether the board waits for a tap on a dot or runs an effect, most of them half
// a second later. What each effect takes from the board is planned by PowerUpPlanner over the
// board's view; this object carries the plans out with their sounds, animations and timings.
//
// Every effect ends with the grid's fall pass (updateAfterMove) and one done report to the board's
// delegate, which is delivered once the board is at rest. Delayed steps run through the grid's
// performAfterDelayInThisMove and actions on the board node, so a reset of the board drops them; an
// object replaced by a newer power-up still finishes the steps it scheduled.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "board/Dot.h"
#include "board/PowerUpPlanner.h"
#include "model/KivoPuzzlePowerUp.h"

namespace zel {

class KivoGameBoardGrid;
class KivoBoardTile;

class KivoGameBoardPowerUps : public std::enable_shared_from_this<KivoGameBoardPowerUps> {
public:
    // Seconds between two steps of the running light.
    static constexpr double kLightStep = 0.08;
    // Seconds between two zezu of the waterfall.
    static constexpr float kWaterfallStep = 0.05f;
    static constexpr float kEffectVolume = 0.35f;

    // A new object holding the power-up (may be none), dispatched at once.
    static std::shared_ptr<KivoGameBoardPowerUps> initWithPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp,
                                                                  const std::shared_ptr<KivoGameBoardGrid>& grid);
    // Puts the board in its busy state, then holds, lights up or schedules the effect of the code.
    void getPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp);

    // ---- taps ---------------------------------------------------------------------------------
    // True while a held bomb or expander waits for the player's tap: from the dispatch (or the end
    // of a move that lights the zezu again) until a tap uses it.
    bool isWaitingForTap() const { return waitingForTap_; }
    void setWaitingForTap(bool waiting) { waitingForTap_ = waiting; }
    // True from the dispatch of an effect that acts by itself a moment later (the extinguisher,
    // the ice pick of a bundle, most crate effects) until its step runs: till then the board is
    // as it was before the power-up, and its effect is still to come.
    bool isEffectToCome() const { return effectToCome_; }
    // A bomb on the dot, then every active bomb of the board explodes; the use is reported.
    void useBombPowerUpWithDot(const DotPtr& dot);
    // Every dot of the dot's colour is cleared when the held power-up is the expander; the use is
    // reported either way.
    void useExpanderPowerUpWithDot(const DotPtr& dot);

    // ---- simple effects -----------------------------------------------------------------------
    void removeAllFire();
    void setFireFrozen(bool frozen);
    void crackAllIce();
    void breakBlocks();
    void placeRandomDynamite();
    void useWaterfall(const KivoPuzzlePowerUp& waterfall);
    // One random dot becomes a shuffle dot; the board then settles and reports done.
    void placeRandomShuffleDot();

    // ---- animated supply-crate effects --------------------------------------------------------
    void startPyramidPowerup();
    void createPyramidFromRow(int row, int col);
    void startSureShot();
    void startAnchorSmash();
    void animateSquidArmForAnchor(const DotPtr& anchor);
    void placeRandomBombs();
    void placeSquares();
    void placeSquareMakerAnimationForDot(const DotPtr& dot, int colorCode);
    // The running light: the zezu of the list before the target blink one after another, one every
    // kLightStep seconds; then the completion. A list without the target never completes.
    void loopZezu(const std::vector<DotPtr>& zezu, const DotPtr& target, std::function<void()> completion);

    // ---- helpers ------------------------------------------------------------------------------
    std::vector<DotPtr> zezuByRow() const;
    std::optional<int> pickRandomColorFromZezuIndexList() const;
    // The old dot's cell gets the new dot, when the old one is still on the board.
    void replaceZezu(const DotPtr& oldDot, const DotPtr& newDot);
    void breakBlock(const std::shared_ptr<KivoBoardTile>& block);

    std::shared_ptr<KivoGameBoardGrid> gameBoardGrid() const { return grid_.lock(); }
    void setGameBoardGrid(const std::shared_ptr<KivoGameBoardGrid>& grid) { grid_ = grid; }
    const std::shared_ptr<KivoPuzzlePowerUp>& powerUp() const { return powerUp_; }
    void setPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp) { powerUp_ = std::move(powerUp); }

    // Where the effects draw their random numbers (the non-repeating source unless a test sets one).
    static void setUniformDraw(UniformDraw draw);

private:
    using Step = std::function<void(KivoGameBoardPowerUps&, KivoGameBoardGrid&)>;
    // Runs the step later on the main run loop, unless the board is gone or was reset.
    void after(double seconds, Step step);
    // The power-up's own effect, run `seconds` later: still to come until then.
    void effectAfter(double seconds, Step step);
    // The fall pass, then the done report once the board rests.
    void updateAndReportDone();
    void blinkZezu(std::shared_ptr<std::vector<std::weak_ptr<Dot>>> zezu, const std::weak_ptr<Dot>& target,
                   std::function<void()> completion);
    void sureShotStrike(const SureShotCross& cross);

    std::weak_ptr<KivoGameBoardGrid> grid_;
    std::shared_ptr<KivoPuzzlePowerUp> powerUp_;
    bool waitingForTap_ = false;
    bool effectToCome_ = false;
};

using KivoGameBoardPowerUpsPtr = std::shared_ptr<KivoGameBoardPowerUps>;

}  // namespace zel
