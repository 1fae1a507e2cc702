#pragma once
// The board's scratch record for one move: flags that let a sound or an effect happen once per
// move, the delays that the fall animations pile up, and the count of zezu still animating.
// The board owns exactly one. It is marked when a move (or a power-up's action) starts and
// cleared when the board comes to rest; the steps of the move read and write the fields directly.
namespace zel {

class KivoGameBoardMoveParameters {
public:
    // Every field at its after-reset value; no zezu animating.
    KivoGameBoardMoveParameters() { resetParamsAfterMove(); }

    void setParamsForMove() { isAnimatingAfterMove_ = true; }
    // Every field back to its idle value except numberOfZezuAnimating, which counts animations
    // that may still be running.
    void resetParamsAfterMove();

    bool isIceHit() const { return isIceHit_; }
    void setIsIceHit(bool v) { isIceHit_ = v; }
    bool isIceShattered() const { return isIceShattered_; }
    void setIsIceShattered(bool v) { isIceShattered_ = v; }
    bool isBlockSmashed() const { return isBlockSmashed_; }
    void setIsBlockSmashed(bool v) { isBlockSmashed_ = v; }
    bool isFireSpreading() const { return isFireSpreading_; }
    void setIsFireSpreading(bool v) { isFireSpreading_ = v; }
    bool isShuffleDotCleared() const { return isShuffleDotCleared_; }
    void setIsShuffleDotCleared(bool v) { isShuffleDotCleared_ = v; }
    bool isAnimatingAfterMove() const { return isAnimatingAfterMove_; }
    void setIsAnimatingAfterMove(bool v) { isAnimatingAfterMove_ = v; }
    // Seconds.
    float portalsAnimationDelay() const { return portalsAnimationDelay_; }
    void setPortalsAnimationDelay(float seconds) { portalsAnimationDelay_ = seconds; }
    // Seconds added to the start of every plain fall of the current pass.
    float extraDelayAfterMove() const { return extraDelayAfterMove_; }
    void setExtraDelayAfterMove(float seconds) { extraDelayAfterMove_ = seconds; }
    float lastRowForSpecialZezu() const { return lastRowForSpecialZezu_; }
    void setLastRowForSpecialZezu(float v) { lastRowForSpecialZezu_ = v; }
    // The portal-chain index whose teleport sound played last in this move; -1 for none.
    float teleporterSoundPlayed() const { return teleporterSoundPlayed_; }
    void setTeleporterSoundPlayed(float v) { teleporterSoundPlayed_ = v; }
    int numberOfZezuAnimating() const { return numberOfZezuAnimating_; }
    void setNumberOfZezuAnimating(int n) { numberOfZezuAnimating_ = n; }

private:
    bool isIceHit_ = false;
    bool isIceShattered_ = false;
    bool isBlockSmashed_ = false;
    bool isFireSpreading_ = false;
    bool isShuffleDotCleared_ = false;
    bool isAnimatingAfterMove_ = false;
    float portalsAnimationDelay_ = 0.0f;
    float extraDelayAfterMove_ = 0.0f;
    float lastRowForSpecialZezu_ = 0.0f;
    float teleporterSoundPlayed_ = -1.0f;
    int numberOfZezuAnimating_ = 0;
};

}  // namespace zel
