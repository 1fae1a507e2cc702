/*
 * Runs the playing board: it holds the dots (zezu_), the tiles and the open chains, turns touches
 * into chains and, on release, either makes a move or drops the chain. Each touch down gets a
 * serial number in touchesDown_, and a chain belongs to the serial that started it, so drags and
 * releases act on their own chain. While a chain grows, checkForSquare and the blank-dot helpers
 * keep square state and lent colours current, and sounds follow the chain length. Each frame,
 * update redraws a border whose length tracks the chain.
 */
#include "board/KivoGameBoard.h"

#include <algorithm>
#include <cstdio>

#include "board/ChainRules.h"
#include "board/GridBoardView.h"
#include "board/DrawSolidRect.h"
#include "fw/AudioEngine.h"
#include "fw/Actions.h"
#include "model/KPDeviceHelper.h"
#include "model/PowerUpType.h"
#include "platform/GameClock.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "ui/KPThemeManager.h"

namespace zel {

namespace {

// The colour index a blank dot has while no coloured dot lends it a colour, and blanks are set
// back to it when they leave the chain or lose their lender.
constexpr int kBlankColorIndex = 6;
// The highest number used in a square sound file name.
constexpr int kHighestSquareSoundNumber = 20;
// The border target length per unit of the chain's triangular number, followed by the extra added
// to each frame's growth or shrink.
constexpr int kBorderTargetPerStep = 14;
constexpr int kBorderGrowthExtra = 4;

bool isBlank(const DotPtr& dot) { return dot && dot->kind() == DotKind::Blank; }

// Compares by raw pointer, so a match means the very same object, not an equal one.
template <class T>
bool containsPtr(const std::vector<std::shared_ptr<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const std::shared_ptr<T>& p) { return p.get() == item; });
}

// Zero-pads to two digits, so 7 gives "07" and 12 gives "12".
std::string twoDigits(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

KivoGameBoard::KivoGameBoard() = default;

KivoGameBoard::~KivoGameBoard() = default;

void KivoGameBoard::initBoard() {
    // Border drawing goes through this node, which update clears and refills every frame.
    drawNode_ = fw::DrawNode::create();
    addChild(drawNode_, kZOrderDrawNode);
    touchesEnabled_ = true;
    setUserInteractionEnabled(true);
    scheduleUpdate();
    // Calls shared_from_this, so the board must already be held by a shared_ptr. The observer
    // captures a weak pointer, so a board destroyed before the notification fires is skipped
    // rather than kept alive.
    std::weak_ptr<KivoGameBoard> weakSelf = std::static_pointer_cast<KivoGameBoard>(shared_from_this());
    becomeActiveObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationAppBecomeActive, [weakSelf](const plat::Notification&) {
            if (auto self = weakSelf.lock()) self->finishConnectionAfterBackground();
        });
}

// ---- sounds -------------------------------------------------------------------------------------

std::vector<std::string> KivoGameBoard::dotSoundNamesForThemeType(int themeType) {
    // Theme types 1, 2, 4, 5 and 6 have their own stem, and any other type leaves it empty.
    std::string stem;
    switch (themeType) {
        case 1: stem = "uw_"; break;
        case 2: stem = "ice_"; break;
        case 4: stem = "desert_"; break;
        case 5: stem = "space_"; break;
        case 6: stem = "beyond_"; break;
        default: break;
    }
    std::vector<std::string> names;
    names.reserve(kDotSoundCount);
    // The names rise from 01 to 20, then fall from 18 back to 02, 37 names in all. With stem ice_
    // the list runs ice_01 … ice_20, ice_18 … ice_02.
    for (int n = 1; n <= 20; ++n) names.push_back(stem + twoDigits(n));
    for (int n = 18; n >= 2; --n) names.push_back(stem + twoDigits(n));
    return names;
}

std::string KivoGameBoard::squareSoundPrefixForThemeType(int themeType) {
    switch (themeType) {
        case 1: return "uws";
        case 2: return "iceSquare";
        case 4: return "ds";
        case 5: return "ss";
        case 6: return "bs";
        default: return "gs";
    }
}

std::string KivoGameBoard::dotSoundFileForChainLength(std::size_t entries) const {
    // The list is empty until onEnter fills it, which gives no file and so no sound. Otherwise the
    // chain length picks a name by modulo: with 37 names, a 1-dot chain plays the second name and
    // a 37-dot chain wraps to the first.
    if (dotSoundList_.empty()) return {};
    return dotSoundList_[entries % dotSoundList_.size()] + ".caf";
}

std::string KivoGameBoard::squareSoundFileForChainLength(std::size_t entries) const {
    // The number is one below the chain length, capped at 20, so 5 entries on the default theme
    // give gs_4.caf and 30 entries give gs_20.caf.
    const long k = std::min<long>(static_cast<long>(entries) - 1, kHighestSquareSoundNumber);
    return squareSoundPrefix_ + "_" + std::to_string(k) + ".caf";
}

void KivoGameBoard::playDotSoundForChainLength(std::size_t entries) const {
    const std::string file = dotSoundFileForChainLength(entries);
    if (!file.empty()) fw::audioEngine().playEffect(file);
}

void KivoGameBoard::playSquareSoundForChainLength(std::size_t entries) const {
    fw::audioEngine().playEffect(squareSoundFileForChainLength(entries));
}

// ---- life cycle ---------------------------------------------------------------------------------

void KivoGameBoard::onEnter() {
    fw::Node::onEnter();
    // Sounds are picked again each time the board enters the scene, so a theme change since the
    // last entry is heard.
    const int themeType = KPThemeManager::sharedManager().currentThemeType();
    squareSoundPrefix_ = squareSoundPrefixForThemeType(themeType);
    dotSoundList_ = dotSoundNamesForThemeType(themeType);
}

void KivoGameBoard::reset() {
    // Clears every piece and chain, then runs the after-move reset, which re-enables touches and
    // tells the delegate the board is done animating.
    clearPieces();
    resetParamsAfterMove();
}

void KivoGameBoard::clearPieces() {
    stopAllActions();
    shrinkAllZezu();
    shrinkAllTiles();
    // The pieces leave the lists at once, while their shrink animations remove the nodes
    // afterwards.
    numberOfBlankZezu_ = 0;
    zezu_.clear();
    tiles_.clear();
    for (const auto& chain : std::vector<DotConnectionPtr>(connections_)) chain->removeFromParent();
    connections_.clear();
}

// ---- pieces -------------------------------------------------------------------------------------

void KivoGameBoard::addDot(const DotPtr& dot) {
    if (!dot) return;
    zezu_.push_back(dot);
    // A null dot is ignored, fire dots go on their own z-order layer, and the rest share the
    // common one.
    addChild(dot, dot->kind() == DotKind::Fire ? kZOrderFire : kZOrderZezu);
}

void KivoGameBoard::addBoardTile(const KivoBoardTilePtr& tile) {
    if (!tile) return;
    tiles_.push_back(tile);
    const TileKind kind = tile->kind();
    // Gap, block and portal tiles sit on the lower tile layer, and every other kind sits on the
    // upper one.
    const bool low = kind == TileKind::Gap || kind == TileKind::Block || kind == TileKind::Portal;
    addChild(tile, low ? kZOrderLowTiles : kZOrderTiles);
}

void KivoGameBoard::forgetDot(const DotPtr& dot) {
    // Erases every copy of the pointer from the list only, leaving the node in place.
    zezu_.erase(std::remove(zezu_.begin(), zezu_.end(), dot), zezu_.end());
}

void KivoGameBoard::forgetTile(const KivoBoardTilePtr& tile) {
    tiles_.erase(std::remove(tiles_.begin(), tiles_.end(), tile), tiles_.end());
}

void KivoGameBoard::removeDot(const DotPtr& dot) {
    // Ignores null dots, dots no longer on the board and dots not ready to be cleared. The
    // delegate hears of the removal while the dot is still in the list, and only then does the dot
    // leave the list and animate itself away.
    if (!dot || !containsPtr(zezu_, dot.get()) || !dot->isReadyToBeCleared()) return;
    if (auto d = delegate()) d->dotWasRemovedInGameBoard(dot);
    forgetDot(dot);
    dot->shrinkAndRemove();
}

void KivoGameBoard::removeAllDeadZezu(const std::vector<DotPtr>& zezu) {
    for (const auto& dot : zezu) removeDot(dot);
}

void KivoGameBoard::removeDotViaSpecial(const DotPtr& dot) {
    // Runs the removal rule on the single dot, with the second flag off and the third on, and
    // removes whatever it returns.
    removeAllDeadZezu(getZezuToBeRemovedViaConnectionZezu({dot}, false, true));
}

void KivoGameBoard::highlightAllZezu() {
    // Walks a copy of the list, so a call that changes zezu_ does not disturb the loop.
    for (const auto& dot : std::vector<DotPtr>(zezu_)) dot->highlight();
}

void KivoGameBoard::unhighlightAllZezu() {
    for (const auto& dot : std::vector<DotPtr>(zezu_)) dot->unhighlight();
}

void KivoGameBoard::highlightZezu(const std::vector<DotPtr>& zezu) {
    for (const auto& dot : zezu) {
        // Only touchable dots light up, and null entries are skipped.
        if (dot && dot->isTouchable()) dot->highlight();
    }
}

void KivoGameBoard::disableAllZezuExceptForZezu(const std::vector<DotPtr>& zezu) {
    for (const auto& dot : zezu_) {
        // Dots in the given list are left as they are, and nothing here makes a dot touchable
        // again.
        if (!containsPtr(zezu, dot.get())) dot->setIsTouchable(false);
    }
}

void KivoGameBoard::shrinkAllZezu() {
    for (const auto& dot : std::vector<DotPtr>(zezu_)) {
        // Each dot is marked ready to be cleared before it shrinks, but the list itself is left as
        // is, and clearPieces empties it afterwards.
        dot->setIsReadyToBeCleared(true);
        dot->shrinkAndRemove();
    }
}

void KivoGameBoard::shrinkAllTiles() {
    for (const auto& tile : std::vector<KivoBoardTilePtr>(tiles_)) {
        tile->setIsReadyToBeCleared(true);
        tile->shrinkAndRemove();
    }
}

// ---- chain rules --------------------------------------------------------------------------------

void KivoGameBoard::checkForSquare() {
    // Recomputes every chain from scratch, clearing the joiner and the square flag first so that a
    // chain that lost its loop ends with neither. Dots get ids by first appearance, so a chain A,
    // B, C, D, A becomes 0, 1, 2, 3, 0.
    for (const auto& chain : connections_) {
        chain->setDotJoiner(nullptr);
        chain->setContainsSquare(false);
        // The square rule sees each entry as an id (the same dot, the same id) and its dynamite.
        std::vector<const Dot*> seen;
        std::vector<ChainEntry> entries;
        for (const auto& entry : chain->zezu()) {
            const Dot* dot = entry->dot().get();
            auto at = std::find(seen.begin(), seen.end(), dot);
            if (at == seen.end()) at = seen.insert(seen.end(), dot);
            entries.push_back({static_cast<int>(at - seen.begin()), dot && dot->kind() == DotKind::Dynamite});
        }
        const SquareFinding square = ChainRules::findSquare(entries);
        chain->setContainsSquare(square.containsSquare);
        // The joiner is set only when both ends are found, and it is the dot of the entry at the
        // start index.
        if (square.joinerStartIndex && square.joinerEndIndex) {
            chain->setDotJoiner(chain->zezu()[static_cast<std::size_t>(*square.joinerStartIndex)]->dot());
            chain->setDotJoinerStartIndex(*square.joinerStartIndex);
            chain->setDotJoinerEndIndex(*square.joinerEndIndex);
        }
    }
}

bool KivoGameBoard::doesDot(const DotPtr& first, const DotPtr& candidate) const {
    // Null on either side never joins, and otherwise the rule compares view records of the two
    // dots.
    if (!first || !candidate) return false;
    return ChainRules::canJoin(GridBoardView::viewOf(*first), GridBoardView::viewOf(*candidate));
}

bool KivoGameBoard::shouldAddDot(const DotPtr& candidate, const DotConnection& connection) {
    // A candidate is judged against the chain's first dot, not the last one added.
    return doesDot(connection.firstDot(), candidate);
}

DotConnectionPtr KivoGameBoard::getConnectionForTouch(const fw::Touch& touch) const {
    const std::uint64_t serial = serialOfTouch(touch);
    // Serial 0 means the touch is not down, so no chain can belong to it.
    if (serial == 0) return nullptr;
    for (const auto& chain : connections_) {
        if (chain->touchSerial() == serial) return chain;
    }
    return nullptr;
}

DotInConnectionPtr KivoGameBoard::getStartDotConnectionForConnection(const DotConnection& connection) const {
    return connection.zezu().empty() ? nullptr : connection.zezu().front();
}

std::vector<DotInConnectionPtr> KivoGameBoard::doesConnection(DotConnection& connection,
                                                              const DotInConnection& entry) const {
    // Collects every other entry holding the same dot as the given one. Each match overwrites the
    // joiner and its end index, so after the loop they describe the last match, while the start
    // index is always the given entry's position.
    std::vector<DotInConnectionPtr> others;
    const auto entries = connection.zezu();
    const int entryIndex = connection.indexOfEntry(&entry);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& other = entries[i];
        if (other.get() == &entry || other->dot() != entry.dot()) continue;
        connection.setDotJoiner(other->dot());
        connection.setDotJoinerStartIndex(entryIndex);
        connection.setDotJoinerEndIndex(static_cast<int>(i));
        others.push_back(other);
    }
    return others;
}

bool KivoGameBoard::isSquareNeighborInConnection(DotConnection& connection, const DotPtr& dot) const {
    // Returns true when the last entry repeats an earlier entry's dot and the candidate sits right
    // before or after that earlier entry. Each such repeat also marks the chain as holding a
    // square. touchDot then refuses the candidate.
    const auto last = connection.lastEntry();
    if (!last) return false;
    const auto entries = connection.zezu();
    bool neighbour = false;
    for (const auto& other : doesConnection(connection, *last)) {
        connection.setContainsSquare(true);
        const int i = connection.indexOfEntry(other.get());
        const bool after = i + 1 < static_cast<int>(entries.size()) && entries[i + 1]->dot() == dot;
        const bool before = i > 0 && entries[i - 1]->dot() == dot;
        if (after || before) neighbour = true;
    }
    return neighbour;
}

bool KivoGameBoard::isAttemptingConnectDiagonaly(const DotPtr& dot, const DotConnection& connection) const {
    const DotPtr last = connection.lastDot();
    // Only a dot that could join the last dot counts, and only when it is one row and one column
    // away.
    if (!doesDot(last, dot)) return false;
    return std::abs(dot->row() - last->row()) == 1 && std::abs(dot->col() - last->col()) == 1;
}

void KivoGameBoard::setBlankDotIndexesInConnection(const DotConnection& connection) {
    // Lends the colour of the last coloured dot in the chain to the blanks still at the blank
    // colour, while blanks already coloured keep theirs. With a dot of colour 2 followed by two
    // blanks, both blanks become 2. With no coloured dot, or one with a negative index, nothing
    // changes.
    const auto& entries = connection.zezu();
    DotPtr lender;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!isBlank((*it)->dot())) {
            lender = (*it)->dot();
            break;
        }
    }
    if (!lender || lender->colorIndex() < 0) return;
    const int colour = lender->colorIndex();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const DotPtr& dot = (*it)->dot();
        if (isBlank(dot) && dot->colorIndex() == kBlankColorIndex) dot->setToColor(colour);
    }
}

void KivoGameBoard::resetBlankDotIndexesInConnection(const DotConnection& connection) {
    // Runs before the last entry is removed and takes back lent colours that no longer have a
    // lender.
    const auto& entries = connection.zezu();
    const std::size_t n = entries.size();
    // In a two-entry chain every blank is reset, whichever position it holds.
    if (n == 2) {
        for (const auto& entry : entries) {
            if (isBlank(entry->dot())) entry->dot()->setToColor(kBlankColorIndex);
        }
        return;
    }
    if (n == 0) return;
    // The last entry loses its lent colour unless the chain holds a square.
    if (isBlank(entries.back()->dot()) && !connection.containsSquare()) entries.back()->dot()->setToColor(kBlankColorIndex);
    // The blanks before the last entry keep the colour lent by a coloured dot still in the chain.
    for (std::size_t i = n - 1; i-- > 0;) {
        const DotPtr& dot = entries[i]->dot();
        if (isBlank(dot)) continue;
        // If the nearest coloured dot before the last entry still has a colour, the lent colours
        // stay. If it has the blank colour, or no coloured dot is found, every entry but the last
        // is set to the blank colour: blank, blank, blank resets the first two.
        if (dot->colorIndex() != kBlankColorIndex) return;
        break;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) entries[i]->dot()->setToColor(kBlankColorIndex);
}

// ---- chain building -----------------------------------------------------------------------------

void KivoGameBoard::createConnectionWithTouch(const fw::Touch& touch, const DotPtr& dot) {
    // The first touched dot is kept for double-tap detection and for the border colour.
    initialDotTouched_ = dot;
    auto chain = DotConnection::connection();
    // The chain belongs to the touch's serial, which later drags and releases are matched against.
    chain->setTouch(touch, serialOfTouch(touch));
    chain->addDot(dot);
    connections_.push_back(chain);
    addChild(chain, kZOrderChain);
    playDotSoundForChainLength(chain->count());
}

void KivoGameBoard::disconnectConnection(DotConnection& connection, const DotInConnection& entry) {
    // Blank colours are reset while the leaving entry is still last, and only then are squares
    // rechecked. Bombs are reset once no square is left.
    resetBlankDotIndexesInConnection(connection);
    connection.removeLastDot();
    if (entry.dot()) entry.dot()->onOut();
    checkForSquare();
    if (!connection.containsSquare() && superZezuHelper_) superZezuHelper_->resetBombs();
    playDotSoundForChainLength(connection.count());
}

void KivoGameBoard::addDot(const DotPtr& dot, DotConnection& connection) {
    // The square state before adding decides: once a chain holds a square, a later dot gets only
    // its sound and blank colouring.
    const bool hadSquare = connection.containsSquare();
    connection.addDot(dot);
    playDotSoundForChainLength(connection.count());
    setBlankDotIndexesInConnection(connection);
    if (hadSquare) return;
    checkForSquare();
    if (!connection.containsSquare()) return;
    if (KPDeviceHelper::isVibrationEnabled()) fw::audioEngine().vibrate();
    playSquareSoundForChainLength(connection.count());
    // Preview: the enclosed zezu turn into bombs now; everything the square would clear ripples.
    for (const auto& cleared : getZezuToBeRemovedViaConnection(connection, false)) {
        // Out, over and out again leaves each dot in the out state once the ripple ends.
        cleared->onOut();
        cleared->onOver();
        cleared->onOut();
    }
}

void KivoGameBoard::touchDot(const DotPtr& dot, DotConnection& connection) {
    const auto& entries = connection.zezu();
    // Touching the last dot again does nothing, and touching the one before it steps the chain
    // back by one.
    if (dot == connection.lastDot()) return;
    if (entries.size() >= 2 && dot == entries[entries.size() - 2]->dot()) {
        const DotInConnectionPtr becomesLast = entries[entries.size() - 2];
        disconnectConnection(connection, *becomesLast);
        return;
    }
    // A closed square takes no further dots, and neither does a dot that would retrace its loop.
    if (connection.containsSquare()) return;
    if (isSquareNeighborInConnection(connection, dot)) return;
    addDot(dot, connection);
}

// ---- clearing and the move ----------------------------------------------------------------------

std::vector<DotPtr> KivoGameBoard::getZezuToBeRemovedViaConnection(DotConnection&, bool) { return {}; }

// Here it returns an empty list, so moves and removeDotViaSpecial clear nothing through it.
std::vector<DotPtr> KivoGameBoard::getZezuToBeRemovedViaConnectionZezu(const std::vector<DotPtr>&, bool, bool) {
    return {};
}

void KivoGameBoard::specialMoveWithdoubleTappedDotInGameBoard(const DotPtr&) {}

void KivoGameBoard::madeAMoveInGameBoardWithZezu(const std::vector<DotPtr>& zezu) {
    // Touches are locked and preview bombs kept before any dot is removed, and the delegate hears
    // of the move last.
    setParamsForMove();
    removeAllDeadZezu(zezu);
    if (auto d = delegate()) d->madeAMoveInGameBoard();
}

void KivoGameBoard::doneAnimatingSupplyCrateInGameBoard() {
    if (auto d = delegate()) d->doneAnimatingSupplyCrateInGameBoard();
}

void KivoGameBoard::setParamsForMove() {
    if (superZezuHelper_) superZezuHelper_->keepPreviewBombs();
    moveParams_.setParamsForMove();
    // Touches stay off until resetParamsAfterMove turns them back on.
    touchesEnabled_ = false;
}

void KivoGameBoard::resetParamsAfterMove() {
    touchesEnabled_ = true;
    moveParams_.resetParamsAfterMove();
    // The delegate is told only after touches are enabled again.
    if (auto d = delegate()) d->gameBoardDoneAnimating();
}

// ---- outside events -----------------------------------------------------------------------------

void KivoGameBoard::finishConnectionAfterBackground() {
    // Runs when the app becomes active again, and any chain left open is ended as if it had been
    // released.
    if (!connections_.empty()) forceTouchEnd();
}

void KivoGameBoard::forceTouchEnd() {
    for (const auto& chain : std::vector<DotConnectionPtr>(connections_)) {
        // An earlier release in this loop can already have removed a later chain, and those chains
        // are skipped.
        if (!containsPtr(connections_, chain.get())) continue;
        // A chain with no stored touch is released at point -1, -1, and passing false keeps
        // double-tap detection off.
        const fw::Touch touch = chain->touch() ? *chain->touch() : fw::Touch(-1, {-1.0f, -1.0f});
        // The chain's own serial is passed, so the front chain counts as its own release and is
        // finished as a move.
        handleRelease(touch, chain->touchSerial(), false);
    }
}

void KivoGameBoard::switchColorBlindMode() {
    // Takes the theme's background only when it has one, then re-applies each dot's colour index
    // and each tile's look so the current colours show.
    if (const auto& theme = KPThemeManager::sharedManager().currentTheme(); theme && theme->backgroundColor) {
        backgroundColor_ = *theme->backgroundColor;
    }
    for (const auto& dot : std::vector<DotPtr>(zezu_)) dot->setToColor(dot->colorIndex());
    for (const auto& tile : std::vector<KivoBoardTilePtr>(tiles_)) tile->resetParameters();
}

bool KivoGameBoard::isPowerUpWaitingForTap() const {
    const auto powerUp = powerUpAtWork();
    if (!powerUp) return false;
    const int type = powerUp->powerUpType;
    // Bomb placer and expander always wait, while moves-and-bomb waits only with a quantity of at
    // least one. While this holds, drags build no chains.
    return type == kPowerUpBombPlacer || type == kPowerUpExpander ||
           (type == kPowerUpMovesAndBomb && powerUp->quantity >= 1);
}

// ---- touches ------------------------------------------------------------------------------------

bool KivoGameBoard::touchBegan(const fw::Touch& touch) {
    // A new number even when the platform hands over a touch object it used before: a chain of the
    // earlier finger then belongs to no finger that is down.
    touchesDown_[&touch] = nextTouchSerial_++;
    // The new touch is handled like a drag, so a press on a dot starts a chain at once.
    handleTouchMoved(touch);
    return true;
}

void KivoGameBoard::touchMoved(const fw::Touch& touch) {
    // A drag from a touch not seen beginning gets a serial here, so it can still build a chain.
    // The chain's stored touch is updated before dots are hit-tested.
    if (touchesDown_.count(&touch) == 0) touchesDown_[&touch] = nextTouchSerial_++;
    if (auto chain = getConnectionForTouch(touch)) chain->updateTouch(touch);
    handleTouchMoved(touch);
}

void KivoGameBoard::touchEnded(const fw::Touch& touch) {
    // Read before erasing, since the touch has serial 0 once it is no longer down.
    const std::uint64_t serial = serialOfTouch(touch);
    touchesDown_.erase(&touch);
    handleRelease(touch, serial, true);
}

void KivoGameBoard::touchCancelled(const fw::Touch& touch) {
    // Found before the touch is erased, and a cancel drops the chain and never makes a move.
    const auto chain = getConnectionForTouch(touch);
    touchesDown_.erase(&touch);
    if (chain) dropConnection(chain);
}

std::uint64_t KivoGameBoard::serialOfTouch(const fw::Touch& touch) const {
    const auto it = touchesDown_.find(&touch);
    return it == touchesDown_.end() ? 0 : it->second;
}

bool KivoGameBoard::isTouchDown(std::uint64_t serial) const {
    return std::any_of(touchesDown_.begin(), touchesDown_.end(), [serial](const auto& t) { return t.second == serial; });
}

std::vector<DotPtr> KivoGameBoard::dotsUnderPoint(fw::Vec2 boardPoint) const {
    // Returns every dot whose bounding box holds the point, in list order, so overlapping dots all
    // count.
    std::vector<DotPtr> hits;
    for (const auto& dot : zezu_) {
        if (dot->boundingBox().containsPoint(boardPoint)) hits.push_back(dot);
    }
    return hits;
}

void KivoGameBoard::handleTouchMoved(const fw::Touch& touch) {
    // Ignored while touches are locked for a move or while a power-up waits for a tap.
    if (!touchesEnabled_ || isPowerUpWaitingForTap()) return;
    const fw::Vec2 point = convertTouchToNodeSpace(touch);
    const std::uint64_t serial = serialOfTouch(touch);
    for (const auto& dot : dotsUnderPoint(point)) {
        if (connections_.empty()) {
            // With no chain open, the first touchable dot starts one, and the next dots under the
            // same point then go through the chain branch.
            if (dot->isTouchable()) createConnectionWithTouch(touch, dot);
            continue;
        }
        for (const auto& chain : std::vector<DotConnectionPtr>(connections_)) {
            // Only chains started by this touch's serial grow.
            if (chain->touchSerial() != serial) continue;
            if (shouldAddDot(dot, *chain)) {
                touchDot(dot, *chain);
            } else if (isAttemptingConnectDiagonaly(dot, *chain)) {
                // A dot that cannot be added but sits diagonal to the last dot only tells the
                // delegate.
                if (auto d = delegate()) d->didAttemptToConnectDiagonally();
            }
        }
    }
}

void KivoGameBoard::handleRelease(const fw::Touch& touch, std::uint64_t touchSerial, bool withEvent) {
    const fw::Vec2 point = convertTouchToNodeSpace(touch);
    for (const auto& dot : dotsUnderPoint(point)) {
        // With a power-up at work, each dot under the point goes to it and the double-tap check is
        // skipped for that dot.
        if (const auto powerUp = powerUpAtWork()) {
            const int type = powerUp->powerUpType;
            if (type == kPowerUpBombPlacer || (type == kPowerUpMovesAndBomb && powerUp->quantity != 0)) {
                useBombPowerUpWithDot(dot);
            } else if (type == kPowerUpExpander) {
                useExpanderPowerUpWithDot(dot);
            }
            continue;
        }
        // Double taps count only on real releases over the dot that started the most recent chain.
        if (!withEvent || dot != initialDotTouched_) continue;
        // Play time, not the date: a date set back or forward between two taps changes nothing.
        const double now = plat::gameClock().now();
        const auto lastTap = dot->lastTap();
        // lastTap - now > -interval means the taps were less than the interval apart: taps at 10.0
        // and 10.2 with an interval of 0.3 give -0.2 > -0.3.
        if (lastTap && *lastTap - now > -kDoubleTapInterval) {
            const auto d = delegate();
            // A quick second tap that the delegate does not answer leaves the first tap's time in
            // place.
            if (d && d->answersDoubleTappedDotInGameBoard()) {
                specialMoveWithdoubleTappedDotInGameBoard(dot);
                break;
            }
        } else {
            // A slow tap, or the first one, only records its time.
            dot->setLastTap(now);
        }
    }

    // Only the front chain is settled on a release.
    if (!connections_.empty()) {
        const DotConnectionPtr chain = connections_.front();
        const bool ownRelease = touchSerial != 0 && chain->touchSerial() == touchSerial;
        if (ownRelease || isTouchDown(chain->touchSerial())) {
            // Whichever finger lifts, the open chain ends with its move.
            finishConnection(chain);
        } else {
            // Its finger is gone without a release of its own: a stale chain never makes a move.
            dropConnection(chain);
        }
    }
    // Every dot is left in the out state once the release is handled.
    for (const auto& dot : std::vector<DotPtr>(zezu_)) dot->onOut();
}

void KivoGameBoard::finishConnection(const DotConnectionPtr& chain) {
    // A single-dot chain makes no move. The cleared dots are found while the chain is still whole,
    // before its last entry is removed.
    const bool makesAMove = chain->count() >= 2;
    const std::vector<DotPtr> cleared = makesAMove ? getZezuToBeRemovedViaConnection(*chain, true) : std::vector<DotPtr>{};
    chain->removeLastDot();
    // The chain is closed before the move is reported: a delegate that ends the touches again from
    // there finds no open chain.
    removeConnection(chain);
    if (makesAMove) madeAMoveInGameBoardWithZezu(cleared);
}

void KivoGameBoard::dropConnection(const DotConnectionPtr& chain) {
    // Blanks go back to the blank colour and the chain is emptied entry by entry before it leaves,
    // and bombs are reset only if a square had formed.
    const bool hadSquare = chain->containsSquare();
    for (const auto& entry : chain->zezu()) {
        if (isBlank(entry->dot())) entry->dot()->setToColor(kBlankColorIndex);
    }
    chain->setDotJoiner(nullptr);
    chain->setContainsSquare(false);
    while (chain->count() > 0) chain->removeLastDot();
    removeConnection(chain);
    if (hadSquare && superZezuHelper_) superZezuHelper_->resetBombs();
    for (const auto& dot : std::vector<DotPtr>(zezu_)) dot->onOut();
}

void KivoGameBoard::removeConnection(const DotConnectionPtr& chain) {
    // Detaches the chain node and erases it from the list, and nothing else is undone.
    chain->removeFromParent();
    connections_.erase(std::remove(connections_.begin(), connections_.end(), chain), connections_.end());
}

// ---- drawing ------------------------------------------------------------------------------------

std::optional<fw::Color4F> KivoGameBoard::getDotColorFromIndex(int colorIndex) {
    return KPThemeManager::sharedManager().getDotColorViaIndex(colorIndex);
}

fw::Color4F KivoGameBoard::connectionColor() const {
    // Uses the colour of the first touched dot, or index 0 when no dot was touched.
    return DotConnection::getDotColorFromIndex(initialDotTouched_ ? initialDotTouched_->colorIndex() : 0);
}

void KivoGameBoard::setParams() {
    shadowOffsetX_ = 0;
    shadowOffsetY_ = 0;
    const fw::Size size = contentSize();
    // w_ and h_ are the content size, so the start offsets work out to 0: width 320 gives 160 -
    // 160.
    w_ = size.width;
    h_ = size.height;
    startX_ = static_cast<float>(static_cast<double>(size.width) * 0.5 - static_cast<double>(w_) * 0.5);
    startY_ = static_cast<float>(static_cast<double>(size.height) * 0.5 - static_cast<double>(h_) * 0.5);
    if (const auto& theme = KPThemeManager::sharedManager().currentTheme(); theme && theme->backgroundColor) {
        backgroundColor_ = *theme->backgroundColor;
    }
    borderStrokeSize_ = KPDeviceHelper::isiPad() ? kBorderStrokeSize * 2.0f : kBorderStrokeSize;
    // The flag is set once, so update computes these values only on the first frame.
    paramsAreSet_ = true;
}

void KivoGameBoard::update(double) {
    // Every frame the drawing is cleared and the border redrawn.
    drawNode_->clear();
    if (!paramsAreSet_) setParams();
    drawBorder();
}

bool KivoGameBoard::updateIsResting() const {
    // With no chain the reduction rate only grows, and a new chain starts it from 0 again.
    return paramsAreSet_ && connections_.empty() && currentConnectionBorderSize_ <= 0.0f;
}

void KivoGameBoard::drawBorder() {
    const float x = startX_, y = startY_, r = startX_ + w_, u = startY_ + h_, b = borderStrokeSize_;
    const fw::Color4F colour = connectionColor();
    fw::DrawNode& draw = *drawNode_;
    float& cur = currentConnectionBorderSize_;
    float& rate = connectionBorderReductionRate_;
    long step = 0;
    long target = 0;
    bool squareFrame = false;

    // With chains open, the shrink rate drops to 0 and the length grows toward 14 × n(n+1)/2 by
    // n(n+1)/2 + 4 per frame. A 3-dot chain has step 6 and target 84, so it grows 10, 20 … 80 and
    // then stops at 84. With several chains, the last one sets step and target.
    if (!connections_.empty()) {
        rate = 0.0f;
        for (const auto& chain : connections_) {
            if (chain->containsSquare()) {
                // A chain with a square fills the board with the chain colour blended halfway to
                // the background.
                const fw::Color4F tint = colour.interpolateTo(backgroundColor_, 0.5f);
                drawSolidRectFrom(draw, {x, y}, {r, u}, tint);
                squareFrame = true;
            }
            const long n = static_cast<long>(chain->count());
            step = n * (n + 1) / 2;
            target = kBorderTargetPerStep * step;
            if (cur < static_cast<float>(target)) {
                cur += static_cast<float>(step + kBorderGrowthExtra);
                if (cur > static_cast<float>(target)) cur = static_cast<float>(target);
            }
        }
    } else if (rate < kBorderReductionRateLimit) {
        // With no chain, step and target stay 0, and the rate climbs by one rate step each frame
        // up to its limit.
        rate += kBorderReductionRateStep;
    }
    // A length above the target shrinks by step + 4 plus the rate, clamped at the target. With no
    // chain that is 4 + rate per frame down to 0, so the collapse speeds up.
    if (cur > static_cast<float>(target)) {
        cur -= static_cast<float>(step + kBorderGrowthExtra) + rate;
        if (cur < static_cast<float>(target)) cur = static_cast<float>(target);
    }

    // A square shows the full frame on all four edges and skips the length-based bars.
    if (squareFrame) {
        drawSolidRectFrom(draw, {x, y}, {x + b, u}, colour);
        drawSolidRectFrom(draw, {r - b, y}, {r, u}, colour);
        drawSolidRectFrom(draw, {x, y}, {r, y + b}, colour);
        drawSolidRectFrom(draw, {x, u - b}, {r, u}, colour);
        return;
    }
    const fw::Size size = contentSize();
    const float cw = size.width, ch = size.height, m = cw * 0.5f;
    // Past the content width, the excess grows bars from all four corners, each a quarter of it,
    // capped at half the content height: width 300 and length 340 give bars 10 long.
    if (cur > cw) {
        const float side = std::min(cur - cw, 2.0f * ch);
        const float q = side * 0.25f;
        drawSolidRectFrom(draw, {x, y}, {x + b, y + q}, colour);
        drawSolidRectFrom(draw, {x, u}, {x + b, u - q}, colour);
        drawSolidRectFrom(draw, {r - b, y}, {r, y + q}, colour);
        drawSolidRectFrom(draw, {r - b, u}, {r, u - q}, colour);
    }
    // The top and bottom bars are centred on the middle and as long as the current length, capped
    // at the board width minus the shadow offset: length 84 at middle 160 spans 118 to 202.
    const float len = std::min(cur, w_ - static_cast<float>(shadowOffsetX_));
    if (len <= 0.0f) return;  // nothing to show; a collapsed bar would leave a hairline
    drawSolidRectFrom(draw, {m - len / 2, y}, {m + len / 2, y + b}, colour);
    drawSolidRectFrom(draw, {m - len / 2, u}, {m + len / 2, u - b}, colour);
}

}  // namespace zel
