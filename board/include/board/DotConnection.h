#pragma once
// The player's chain: its touch, its entries in chain order and the square fields, drawn every
// frame as thick segments between consecutive zezu and a live segment from the last dot to the
// finger. A child of the board at the board's origin, so its node space is the board's.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "board/Dot.h"
#include "board/DotInConnection.h"
#include "fw/DrawNode.h"
#include "fw/Node.h"
#include "fw/Touch.h"

namespace zel {

class DotConnection : public fw::Node {
public:
    // Line radius in points (the line is twice as thick), doubled on an iPad.
    static constexpr float kStrokeWidth = 3.0f;
    // The grey of chains whose first dot has no theme colour (blank, anchor, shuffle...): 175/255.
    static constexpr fw::Color4F kNeutralLineColor{0.686275f, 0.686275f, 0.686275f, 1.0f};

    // A new empty chain with its draw node, redrawn every frame while it is on stage.
    static std::shared_ptr<DotConnection> connection();

    // The dot ripples; a blank dot shows its inner circle; a new entry holding it is appended.
    void addDot(const DotPtr& dot);
    // The last entry's dot stops rippling (a blank dot hides its inner circle unless it is the
    // joiner), and the entry goes.
    void removeLastDot();
    // The zezu of all entries in order.
    std::vector<DotPtr> returnAllZezuWithinConnection() const;
    // While the chain holds a square, the loop: the zezu of the entries after dotJoinerStartIndex
    // up to the last one; otherwise empty.
    std::vector<DotPtr> returnAllZezuInSquareShape() const;

    // The line colour of a first dot's colour index: the theme colour for 0 to 5, the neutral grey
    // above 5 (and wherever the theme has none).
    static fw::Color4F getDotColorFromIndex(int colorIndex);

    // Redraws the line (called every frame; the time step is not used).
    void update(double dt) override;

    // ---- entries ----------------------------------------------------------------------------
    const std::vector<DotInConnectionPtr>& zezu() const { return zezu_; }
    std::size_t count() const { return zezu_.size(); }
    DotPtr firstDot() const { return zezu_.empty() ? nullptr : zezu_.front()->dot(); }
    DotPtr lastDot() const { return zezu_.empty() ? nullptr : zezu_.back()->dot(); }
    DotInConnectionPtr lastEntry() const { return zezu_.empty() ? nullptr : zezu_.back(); }
    // Position of an entry in the chain; -1 when it is not one of its entries.
    int indexOfEntry(const DotInConnection* entry) const;

    // ---- fields -----------------------------------------------------------------------------
    bool containsSquare() const { return containsSquare_; }
    void setContainsSquare(bool v) { containsSquare_ = v; }
    // The finger drawing the chain, as last seen by the board; none after it was let go.
    const fw::Touch* touch() const { return touch_ ? &*touch_ : nullptr; }
    // Which touch of the board's touches the chain belongs to (the board numbers them).
    std::uint64_t touchSerial() const { return touchSerial_; }
    void setTouch(const fw::Touch& touch, std::uint64_t serial) {
        touch_ = touch;
        touchSerial_ = serial;
    }
    void updateTouch(const fw::Touch& touch) { touch_ = touch; }
    const DotPtr& dotJoiner() const { return dotJoiner_; }
    void setDotJoiner(DotPtr dot) { dotJoiner_ = std::move(dot); }
    int dotJoinerStartIndex() const { return dotJoinerStartIndex_; }
    void setDotJoinerStartIndex(int i) { dotJoinerStartIndex_ = i; }
    int dotJoinerEndIndex() const { return dotJoinerEndIndex_; }
    void setDotJoinerEndIndex(int i) { dotJoinerEndIndex_ = i; }
    float strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(float radius) { strokeWidth_ = radius; }
    const std::shared_ptr<fw::DrawNode>& drawNode() const { return drawNode_; }

private:
    bool containsSquare_ = false;
    std::optional<fw::Touch> touch_;
    std::uint64_t touchSerial_ = 0;
    DotPtr dotJoiner_;
    int dotJoinerStartIndex_ = 0;
    int dotJoinerEndIndex_ = 0;
    std::vector<DotInConnectionPtr> zezu_;
    float strokeWidth_ = kStrokeWidth;
    std::shared_ptr<fw::DrawNode> drawNode_;
};

using DotConnectionPtr = std::shared_ptr<DotConnection>;

}  // namespace zel
