#pragma once
// One zezu on the board: a node that carries its cell, its colour index, the goal kinds it counts
// for when cleared, and the small animations the board plays on it (touch-over pulse, highlight,
// shrink away, teleport, black blink).
//
// Every piece is made from its dot code by dotViaIndex(); plain coloured zezu are Dot itself, the
// special kinds are subclasses (DotSuper*). The board tests kinds exactly: see PieceKinds.h.
//
// Making a piece: the static factories (dot(), dotWithIndex()) build the node and run init(); a
// Dot made with make_shared alone has no sprites yet.
//
// Colour: a Dot does not pass its colour on to its children by cascade; setColorToRGBA colours the
// node and its body, ring and highlight sprites itself, so the icon keeps its own colours.
//
// Timings (seconds): shrink away 0.25 after the delay; highlight grows in 0.65 (back-out) and
// shrinks in 0.5 (back-in); the touch-over ring grows and fades in 0.65; teleport frames 0.033
// each; black blink 0.08.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardGeneration.h"
#include "board/PieceKinds.h"
#include "fw/Action.h"
#include "fw/Node.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzleGoal.h"

namespace zel {

using GoalTags = std::vector<std::shared_ptr<KivoPuzzleGoal>>;

// Colour indexes of pieces.
enum DotColorIndex : int {
    kDotColorPurple = 0,
    kDotColorBlue = 1,
    kDotColorRed = 2,
    kDotColorGreen = 3,
    kDotColorYellow = 4,
    kDotColorBlank = 6,
    kDotColorAnchorOrMagnet = 7,
    kDotColorFire = 9,
    kDotColorShuffle = 16,
    kDotColorBomb = 17,
};

class Dot : public fw::Node {
public:
    // Seconds.
    static constexpr double kShrinkDuration = 0.25;
    static constexpr double kHighlightGrowDuration = 0.65;
    static constexpr double kHighlightShrinkDuration = 0.5;
    static constexpr double kRollOverDuration = 0.65;
    static constexpr double kBlinkDuration = 0.08;
    static constexpr double kFrameDelay = 0.033;
    static constexpr int kTeleportFrameCount = 6;

    Dot();
    ~Dot() override;

    // A new plain dot: clearable, multicoloured, touchable, score 1, goal kind 0, colour index 0,
    // no colour given.
    static std::shared_ptr<Dot> dot();
    // The piece of a dot code with classIndex and the ideal properties set; nullptr for a code
    // that makes no piece (5, 14, 15, 18, 19, 25 to 29, 35 and above, -2 and below).
    static std::shared_ptr<Dot> dotViaIndex(int dotCode);

    virtual DotKind kind() const { return DotKind::Plain; }

    // Builds the node and its three standard sprites: body "dot.png", ring "dotRadius.png"
    // (invisible) and highlight "dotHighlight.png" (invisible, scale 0.5, opacity 0.5).
    virtual void init();

    void setIdealProperties();
    // The grid sends it when a fall ends: the ideal fields become the current ones (the colour
    // index field only; the look is not changed), delay 0, no special path.
    void resetCurrentProperties();

    // Colours the node and its body, ring and highlight sprites (not the icon).
    void setColorToRGBA(fw::Color4F color);
    // Channels 0..255; leaves colorIndex alone.
    void setToColorRed(float red, float green, float blue);
    // Takes on a colour index: indexes, colour of the theme, goal kinds and colour-blind symbol.
    // Does nothing on a piece that is not multicoloured.
    virtual void setToColor(int colorIndex);
    // The colour-blind symbol of 0..4 as the icon; nothing for other indexes.
    void setColorBlindIconForColor(int colorIndex);
    // setToColor(idealColorIndex) for a multicoloured piece.
    void changeColor();
    GoalTags retrieveGoalsWithType(int goalType) const;
    void grayOut();

    // Clears the dot away: stops its actions, waits `delay`, shrinks to 0 and removes itself from
    // its parent. The board only drops its references.
    virtual void shrinkAndRemove();
    virtual void shrinkAndRemoveWithDelay(double delay);

    void highlight();
    void unhighlight();
    // One touch-over pulse until onOut re-arms it; none while highlighted.
    virtual void onOver();
    virtual void onOut();
    void resetRadius();

    void teleportOut();
    void teleportIn();
    // Black for 0.08 s, then the colour of its colour index again. A piece whose colour does not
    // follow its colour index (not multicoloured, or an index the theme does not colour: anchor,
    // magnet, fire, bomb, shuffle) gets back the colours it showed before the blink instead of
    // staying black.
    virtual void blinkBlack();

    // ---- fields -----------------------------------------------------------------------------
    bool isAnimatingRollOver() const { return isAnimatingRollOver_; }
    void setIsAnimatingRollOver(bool v) { isAnimatingRollOver_ = v; }
    bool isHighlighted() const { return isHighlighted_; }
    void setIsHighlighted(bool v) { isHighlighted_ = v; }
    bool isReadyToBeCleared() const { return isReadyToBeCleared_; }
    void setIsReadyToBeCleared(bool v) { changeRuleField(isReadyToBeCleared_, v); }
    bool isMulticolored() const { return isMulticolored_; }
    void setIsMulticolored(bool v) { isMulticolored_ = v; }
    bool isTouchable() const { return isTouchable_; }
    void setIsTouchable(bool v) { changeRuleField(isTouchable_, v); }
    bool isRamping() const { return isRamping_; }
    void setIsRamping(bool v) { isRamping_ = v; }
    int row() const { return row_; }
    void setRow(int v) { changeRuleField(row_, v); }
    int col() const { return col_; }
    void setCol(int v) { changeRuleField(col_, v); }
    int colorIndex() const { return colorIndex_; }
    void setColorIndex(int v) { changeRuleField(colorIndex_, v); }
    int classIndex() const { return classIndex_; }
    void setClassIndex(int v) { changeRuleField(classIndex_, v); }
    int scoreValue() const { return scoreValue_; }
    void setScoreValue(int v) { scoreValue_ = v; }
    const fw::SpritePtr& radius() const { return radius_; }
    void setRadius(fw::SpritePtr s) { radius_ = std::move(s); }
    const fw::SpritePtr& highlighted() const { return highlighted_; }
    void setHighlighted(fw::SpritePtr s) { highlighted_ = std::move(s); }
    const fw::SpritePtr& circle() const { return circle_; }
    void setCircle(fw::SpritePtr s) { circle_ = std::move(s); }
    const fw::SpritePtr& icon() const { return icon_; }
    void setIcon(fw::SpritePtr s) { icon_ = std::move(s); }
    double delay() const { return delay_; }
    void setDelay(double seconds) { delay_ = seconds; }
    // Game-clock time (seconds of play) of the previous tap, or none.
    std::optional<double> lastTap() const { return lastTap_; }
    void setLastTap(std::optional<double> time) { lastTap_ = time; }
    int idealRow() const { return idealRow_; }
    void setIdealRow(int v) { idealRow_ = v; }
    int idealCol() const { return idealCol_; }
    void setIdealCol(int v) { idealCol_ = v; }
    int idealColorIndex() const { return idealColorIndex_; }
    void setIdealColorIndex(int v) { idealColorIndex_ = v; }
    // The special path of the current fall; empty when there is none.
    const std::vector<std::shared_ptr<fw::FiniteTimeAction>>& animations() const { return animations_; }
    void setAnimations(std::vector<std::shared_ptr<fw::FiniteTimeAction>> a) { animations_ = std::move(a); }
    const GoalTags& dotTypes() const { return dotTypes_; }
    void setDotTypes(GoalTags tags) { dotTypes_ = std::move(tags); }
    // The goal types of dotTypes, in order.
    std::vector<int> goalTypes() const;
    fw::Vec2 idealPosition() const { return idealPosition_; }
    void setIdealPosition(fw::Vec2 p) { idealPosition_ = p; }

protected:
    // Half the side of the piece: the centre where the ring, icon and overlays sit.
    fw::Vec2 ringPosition() const;
    // A callback on this dot `seconds` from now (a delay and a call on the dot's own actions);
    // does nothing once the dot is gone.
    void afterDelay(double seconds, std::function<void(Dot&)> fn);

private:
    // The colours of the node and its body, ring and highlight sprites, in that order.
    std::array<fw::Color3B, 4> lookColors() const;
    void setLookColors(const std::array<fw::Color3B, 4>& colors);

    // The look before the first of the blinks under way (several running lights may blink a dot
    // at once), and how many have yet to end.
    std::array<fw::Color3B, 4> lookBeforeBlink_{};
    int blinksUnderWay_ = 0;

    bool isAnimatingRollOver_ = false;
    bool isHighlighted_ = false;
    bool isReadyToBeCleared_ = false;
    bool isMulticolored_ = false;
    bool isTouchable_ = false;
    bool isRamping_ = false;
    int row_ = 0;
    int col_ = 0;
    int colorIndex_ = 0;
    int classIndex_ = 0;
    int scoreValue_ = 0;
    fw::SpritePtr radius_;
    fw::SpritePtr highlighted_;
    fw::SpritePtr circle_;
    fw::SpritePtr icon_;
    double delay_ = 0.0;
    std::optional<double> lastTap_;
    int idealRow_ = 0;
    int idealCol_ = 0;
    int idealColorIndex_ = 0;
    std::vector<std::shared_ptr<fw::FiniteTimeAction>> animations_;
    GoalTags dotTypes_;
    fw::Vec2 idealPosition_;
};

using DotPtr = std::shared_ptr<Dot>;

}  // namespace zel
