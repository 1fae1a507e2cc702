#pragma once
// What the board tells the scene that plays on it (the gameplay scene or the tutorial scene).
// Every callback is optional: the default does nothing, which is the same as not answering.
// Only the double tap asks first whether the delegate answers it (answersDoubleTappedDotInGameBoard).
// No callback takes the board; none returns anything the board relies on.
#include <memory>

namespace zel {

class Dot;
class KivoBoardTile;
class KivoSpecialMoveSquare;

class KivoGameBoardDelegate {
public:
    virtual ~KivoGameBoardDelegate() = default;

    // A released chain of two or more entries was handed to the removal pipeline.
    virtual void madeAMoveInGameBoard() {}
    // A power-up was used on the board.
    virtual void usedPowerUpInGameBoard() {}
    // The end-of-level bonus turned one remaining move into a bomb.
    virtual void madeOneBonusMoveForEOGInGameBoard() {}
    // A supply-crate power-up finished acting on the board.
    virtual void doneAnimatingSupplyCrateInGameBoard() {}
    // The board came to rest.
    virtual void gameBoardDoneAnimating() {}
    // Once for each dot taken off the board.
    virtual void dotWasRemovedInGameBoard(const std::shared_ptr<Dot>&) {}
    // Never sent: the board only asks whether the delegate answers it.
    virtual void doubleTappedDotInGameBoard(const std::shared_ptr<Dot>&) {}
    virtual bool answersDoubleTappedDotInGameBoard() const { return false; }
    virtual void tileWasRemovedInGameBoard(const std::shared_ptr<KivoBoardTile>&) {}
    // A released chain held a square.
    virtual void squareWasCreatedInGameBoard(const std::shared_ptr<KivoSpecialMoveSquare>&) {}
    // A dot enclosed by a square became this bomb (when the square closed, before release).
    virtual void bombWasCreatedInGameBoard(const std::shared_ptr<Dot>&) {}
    // The finger entered a diagonal neighbour of the chain's last dot that would match its colour.
    virtual void didAttemptToConnectDiagonally() {}
};

}  // namespace zel
