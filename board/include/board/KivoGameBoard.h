#pragma once
// The base of the playing board: a node that owns the live zezu, the live tiles and the player's
// chain. It turns touches into a chain of same-coloured neighbouring zezu, closes squares, lends
// blank zezu the chain's colour, plays the rising chain sounds, draws the border feedback, and on
// release hands the chain's clearing set on to the move and tells its delegate.
//
// The board of a level is always a KivoGameBoardGrid, which supplies the adding rule by distance,
// the clearing set and the move pipeline through the virtual hooks below.
//
// Touches: the board claims every touch that begins on it. A touch that began or moved while
// touchesEnabled is false adds nothing, but its release still reaches a power-up waiting for a tap.
// Only one chain is open at a time; a second finger never starts another. A chain ends when its own
// finger lifts (or forceTouchEnd); a cancelled finger drops its chain without a move, and a chain
// whose finger is gone is never committed by another finger's release.
//
// Z-orders of the children: the board's draw node 0; gap, block and portal tiles 97; chains 98;
// fire zezu 99; other zezu 100; other tiles 101.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Dot.h"
#include "board/DotConnection.h"
#include "board/KivoBoardTile.h"
#include "board/KivoGameBoardDelegate.h"
#include "board/KivoGameBoardMoveParameters.h"
#include "board/KivoGameBoardSuperZezu.h"
#include "fw/DrawNode.h"
#include "fw/Node.h"
#include "fw/Touch.h"
#include "platform/ObserverToken.h"

namespace zel {

class KivoGameBoard : public fw::Node {
public:
    static constexpr int kZOrderDrawNode = 0;
    static constexpr int kZOrderLowTiles = 97;
    static constexpr int kZOrderChain = 98;
    static constexpr int kZOrderFire = 99;
    static constexpr int kZOrderZezu = 100;
    static constexpr int kZOrderTiles = 101;
    static constexpr int kDotSoundCount = 37;
    // A second tap on the first dot within this many seconds is a double tap.
    static constexpr double kDoubleTapInterval = 0.4;
    // Border bars: width in points (doubled on an iPad) and the per-frame growth of the shrink rate.
    static constexpr float kBorderStrokeSize = 12.0f;
    static constexpr float kBorderReductionRateStep = 1.5f;
    static constexpr float kBorderReductionRateLimit = 1000.0f;

    // The power-up at work on the board, as the touch rules need it (power-up type code and
    // quantity), and whether its effect is still to come (scheduled, the board as before it). The
    // power-up effects supply it; until they do the board holds none.
    struct PowerUpAtWork {
        int powerUpType = 0;
        int quantity = 0;
        bool effectToCome = false;
    };

    ~KivoGameBoard() override;

    // ---- sounds -------------------------------------------------------------------------------
    // The 37 dot sound names of a theme type: 01 to 20 rising, then 18 falling to 02.
    static std::vector<std::string> dotSoundNamesForThemeType(int themeType);
    static std::string squareSoundPrefixForThemeType(int themeType);
    // The effect file for a chain of n entries (entry n mod 37 of dotSoundList, with ".caf");
    // empty before the board has entered a scene.
    std::string dotSoundFileForChainLength(std::size_t entries) const;
    // The square effect file for a chain of n entries: prefix_k.caf, k = n - 1 at most 20.
    std::string squareSoundFileForChainLength(std::size_t entries) const;

    // ---- life cycle ---------------------------------------------------------------------------
    // Picks the sound names of the current theme.
    void onEnter() override;
    // Back to an empty idle board: stops the board's actions, shrinks away every dot and tile,
    // drops the chain, then resetParamsAfterMove (touches on; the delegate hears done animating).
    virtual void reset();

    // ---- pieces -------------------------------------------------------------------------------
    void addDot(const DotPtr& dot);
    void addBoardTile(const KivoBoardTilePtr& tile);
    // Only a dot on the board that is ready to be cleared: the delegate hears of it, it leaves the
    // board's list and shrinks away.
    virtual void removeDot(const DotPtr& dot);
    virtual void removeAllDeadZezu(const std::vector<DotPtr>& zezu);
    // The clearing set of that one dot, removed.
    void removeDotViaSpecial(const DotPtr& dot);
    void highlightAllZezu();
    void unhighlightAllZezu();
    void highlightZezu(const std::vector<DotPtr>& zezu);
    void disableAllZezuExceptForZezu(const std::vector<DotPtr>& zezu);
    void shrinkAllZezu();
    void shrinkAllTiles();

    // ---- chain rules --------------------------------------------------------------------------
    // Recomputes the square flag and joiner of every open chain.
    void checkForSquare();
    // The colour rule between a chain's first dot and a candidate.
    bool doesDot(const DotPtr& first, const DotPtr& candidate) const;
    virtual bool shouldAddDot(const DotPtr& candidate, const DotConnection& connection);
    // The chain of a touch (by the board's numbering of touches), or none.
    DotConnectionPtr getConnectionForTouch(const fw::Touch& touch) const;
    DotInConnectionPtr getStartDotConnectionForConnection(const DotConnection& connection) const;
    // The other entries holding the entry's dot; records the joiner and its two indexes.
    std::vector<DotInConnectionPtr> doesConnection(DotConnection& connection, const DotInConnection& entry) const;
    bool isSquareNeighborInConnection(DotConnection& connection, const DotPtr& dot) const;
    bool isAttemptingConnectDiagonaly(const DotPtr& dot, const DotConnection& connection) const;
    void setBlankDotIndexesInConnection(const DotConnection& connection);
    void resetBlankDotIndexesInConnection(const DotConnection& connection);

    // ---- chain building -----------------------------------------------------------------------
    void createConnectionWithTouch(const fw::Touch& touch, const DotPtr& dot);
    // Back-tracks one dot: `entry` becomes the last.
    void disconnectConnection(DotConnection& connection, const DotInConnection& entry);
    void addDot(const DotPtr& dot, DotConnection& connection);
    void touchDot(const DotPtr& dot, DotConnection& connection);

    // ---- clearing and the move ----------------------------------------------------------------
    // What a chain clears (no duplicates, in the order met). The base clears nothing; the grid
    // supplies the rules. With recordStats a square is reported to the delegate.
    virtual std::vector<DotPtr> getZezuToBeRemovedViaConnection(DotConnection& connection, bool recordStats);
    virtual std::vector<DotPtr> getZezuToBeRemovedViaConnectionZezu(const std::vector<DotPtr>& zezu, bool square,
                                                                    bool recordStats);
    // Hook of a double tap; nothing.
    virtual void specialMoveWithdoubleTappedDotInGameBoard(const DotPtr& dot);
    // The move: touches off, the zezu removed (the grid runs its pipeline from there), then the
    // delegate hears madeAMoveInGameBoard.
    void madeAMoveInGameBoardWithZezu(const std::vector<DotPtr>& zezu);
    void doneAnimatingSupplyCrateInGameBoard();
    // The move parameters' marks plus touches off.
    void setParamsForMove();
    // Touches on, the move parameters cleared, then the delegate hears gameBoardDoneAnimating.
    void resetParamsAfterMove();

    // ---- outside events -----------------------------------------------------------------------
    // Ends an open chain as if its finger had lifted (the app became active again).
    void finishConnectionAfterBackground();
    // Releases every open chain with its own touch and no event: the move is made, no tap counted.
    void forceTouchEnd();
    // Recolours everything in the palette now in force.
    void switchColorBlindMode();

    // ---- power-up seam ------------------------------------------------------------------------
    virtual std::optional<PowerUpAtWork> powerUpAtWork() const { return std::nullopt; }
    virtual void useBombPowerUpWithDot(const DotPtr&) {}
    virtual void useExpanderPowerUpWithDot(const DotPtr&) {}
    // A power-up that waits for a tap on a dot keeps chains from starting: type 3 (bomb), 4
    // (expander), or 5 (moves and bomb) while its quantity is at least 1.
    bool isPowerUpWaitingForTap() const;

    // ---- touches (framework) ------------------------------------------------------------------
    bool touchBegan(const fw::Touch& touch) override;
    void touchMoved(const fw::Touch& touch) override;
    void touchEnded(const fw::Touch& touch) override;
    void touchCancelled(const fw::Touch& touch) override;

    // ---- drawing ------------------------------------------------------------------------------
    // Takes the geometry and colours once (the first frame).
    void setParams();
    // Redraws the border bars and the square tint; fixed steps per frame, dt is not used.
    void update(double dt) override;
    // No chain drawn and the border shrunk away: the update draws nothing until a touch.
    bool updateIsResting() const override;
    // The theme colour of a colour index, or none.
    static std::optional<fw::Color4F> getDotColorFromIndex(int colorIndex);
    // The colour of the border and tint: the chain colour of initialDotTouched (of index 0 before
    // any chain).
    fw::Color4F connectionColor() const;

    // ---- fields -------------------------------------------------------------------------------
    bool paramsAreSet() const { return paramsAreSet_; }
    void setParamsAreSet(bool v) { paramsAreSet_ = v; }
    bool touchesEnabled() const { return touchesEnabled_; }
    void setTouchesEnabled(bool v) { touchesEnabled_ = v; }
    std::shared_ptr<KivoGameBoardDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<KivoGameBoardDelegate>& delegate) { delegate_ = delegate; }
    KivoGameBoardMoveParameters& moveParams() { return moveParams_; }
    const KivoGameBoardMoveParameters& moveParams() const { return moveParams_; }
    int numberOfRows() const { return numberOfRows_; }
    void setNumberOfRows(int n) { numberOfRows_ = n; }
    int numberOfColumns() const { return numberOfColumns_; }
    void setNumberOfColumns(int n) { numberOfColumns_ = n; }
    int initialSalt() const { return initialSalt_; }
    void setInitialSalt(int salt) { initialSalt_ = salt; }
    int shadowOffsetX() const { return shadowOffsetX_; }
    void setShadowOffsetX(int v) { shadowOffsetX_ = v; }
    int shadowOffsetY() const { return shadowOffsetY_; }
    void setShadowOffsetY(int v) { shadowOffsetY_ = v; }
    int numberOfBlankZezu() const { return numberOfBlankZezu_; }
    void setNumberOfBlankZezu(int n) { numberOfBlankZezu_ = n; }
    float w() const { return w_; }
    float h() const { return h_; }
    float startX() const { return startX_; }
    float startY() const { return startY_; }
    float borderStrokeSize() const { return borderStrokeSize_; }
    float currentConnectionBorderSize() const { return currentConnectionBorderSize_; }
    void setCurrentConnectionBorderSize(float v) { currentConnectionBorderSize_ = v; }
    float connectionBorderReductionRate() const { return connectionBorderReductionRate_; }
    void setConnectionBorderReductionRate(float v) { connectionBorderReductionRate_ = v; }
    const std::vector<std::string>& dotSoundList() const { return dotSoundList_; }
    void setDotSoundList(std::vector<std::string> names) { dotSoundList_ = std::move(names); }
    const std::string& squareSoundPrefix() const { return squareSoundPrefix_; }
    void setSquareSoundPrefix(std::string prefix) { squareSoundPrefix_ = std::move(prefix); }
    const std::vector<DotPtr>& zezu() const { return zezu_; }
    const std::vector<KivoBoardTilePtr>& tiles() const { return tiles_; }
    const std::vector<DotConnectionPtr>& connections() const { return connections_; }
    // Colours the refill must not spawn; none when it may spawn any.
    const std::optional<std::vector<int>>& dontPickThisColorIndexes() const { return dontPickThisColorIndexes_; }
    void setDontPickThisColorIndexes(std::optional<std::vector<int>> codes) { dontPickThisColorIndexes_ = std::move(codes); }
    const DotPtr& initialDotTouched() const { return initialDotTouched_; }
    void setInitialDotTouched(DotPtr dot) { initialDotTouched_ = std::move(dot); }
    const std::shared_ptr<fw::DrawNode>& drawNode() const { return drawNode_; }
    const KivoGameBoardSuperZezuPtr& superZezuHelper() const { return superZezuHelper_; }
    void setSuperZezuHelper(KivoGameBoardSuperZezuPtr helper) { superZezuHelper_ = std::move(helper); }
    fw::Color4F backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(fw::Color4F c) { backgroundColor_ = c; }

protected:
    KivoGameBoard();
    // The node set-up that needs the board's own shared pointer: draw node, touches on, user
    // interaction, per-frame update and the becoming-active observer. Called by the factories.
    void initBoard();

    // Shrinks away every dot and tile and drops the chains, without reporting rest.
    void clearPieces();
    // Takes a piece off the board's lists (not off the node tree).
    void forgetDot(const DotPtr& dot);
    void forgetTile(const KivoBoardTilePtr& tile);

private:
    void playDotSoundForChainLength(std::size_t entries) const;
    void playSquareSoundForChainLength(std::size_t entries) const;
    // The walk over the zezu under a finger that is down.
    void handleTouchMoved(const fw::Touch& touch);
    // A finger (or forceTouchEnd) let go: power-up tap or double-tap stamp, then the chain.
    void handleRelease(const fw::Touch& touch, std::uint64_t touchSerial, bool withEvent);
    void finishConnection(const DotConnectionPtr& connection);
    // Drops a chain without a move, undoing the blank colours and preview bombs it made.
    void dropConnection(const DotConnectionPtr& connection);
    void removeConnection(const DotConnectionPtr& connection);
    std::vector<DotPtr> dotsUnderPoint(fw::Vec2 boardPoint) const;
    std::uint64_t serialOfTouch(const fw::Touch& touch) const;
    bool isTouchDown(std::uint64_t serial) const;
    void drawBorder();

    bool paramsAreSet_ = false;
    bool touchesEnabled_ = true;
    std::weak_ptr<KivoGameBoardDelegate> delegate_;
    KivoGameBoardMoveParameters moveParams_;
    int numberOfRows_ = 0;
    int numberOfColumns_ = 0;
    int initialSalt_ = 0;
    int shadowOffsetX_ = 0;
    int shadowOffsetY_ = 0;
    int numberOfBlankZezu_ = 0;
    float w_ = 0.0f;
    float h_ = 0.0f;
    float startX_ = 0.0f;
    float startY_ = 0.0f;
    float borderStrokeSize_ = 0.0f;
    float currentConnectionBorderSize_ = 0.0f;
    float connectionBorderReductionRate_ = 0.0f;
    std::vector<std::string> dotSoundList_;
    std::string squareSoundPrefix_;
    std::vector<DotPtr> zezu_;
    std::vector<KivoBoardTilePtr> tiles_;
    std::vector<DotConnectionPtr> connections_;
    std::optional<std::vector<int>> dontPickThisColorIndexes_;
    DotPtr initialDotTouched_;
    std::shared_ptr<fw::DrawNode> drawNode_;
    KivoGameBoardSuperZezuPtr superZezuHelper_;
    fw::Color4F backgroundColor_;

    // Fingers that are down on the board, numbered when they begin (touch objects are reused).
    std::map<const fw::Touch*, std::uint64_t> touchesDown_;
    std::uint64_t nextTouchSerial_ = 1;
    plat::ObserverToken becomeActiveObserver_;
};

using KivoGameBoardPtr = std::shared_ptr<KivoGameBoard>;

}  // namespace zel
