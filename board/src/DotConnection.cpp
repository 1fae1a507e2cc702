/*
 * Draws the chain of dots being joined and tracks it as a list of DotInConnection entries. addDot
 * and removeLastDot mirror each other: each plays or ends the dot's roll-over and shows or hides a
 * blank dot's otherwise transparent circle. connection() schedules update, which clears and
 * redraws every segment each frame in the first dot's colour. While no square is closed, it also
 * draws a trailing line to the finger.
 */
#include "board/DotConnection.h"

#include "model/KPDeviceHelper.h"
#include "model/PieceCodes.h"
#include "ui/KPThemeManager.h"

namespace zel {

namespace {
constexpr int kBlankDotCode = piececodes::kBlank;
// Colour indices 0 to 5 take theme colours for the line, and any other index draws neutral.
constexpr int kHighestThemedLineColorIndex = 5;
}  // namespace

std::shared_ptr<DotConnection> DotConnection::connection() {
    auto chain = std::make_shared<DotConnection>();
    chain->drawNode_ = fw::DrawNode::create();
    chain->addChild(chain->drawNode_);
    // The line width doubles on an iPad.
    chain->strokeWidth_ = KPDeviceHelper::isiPad() ? kStrokeWidth * 2.0f : kStrokeWidth;
    chain->scheduleUpdate();
    return chain;
}

void DotConnection::addDot(const DotPtr& dot) {
    if (!dot) return;
    dot->onOver();
    // Blank dots keep their circle transparent on the board, and it shows only while the dot is in
    // the chain.
    if (dot->classIndex() == kBlankDotCode && dot->circle()) dot->circle()->setOpacity(1.0f);
    zezu_.push_back(DotInConnection::connectionWithDot(dot));
}

void DotConnection::removeLastDot() {
    if (zezu_.empty()) return;
    const DotPtr dot = zezu_.back()->dot();
    if (dot) {
        dot->onOut();
        // The joiner dot keeps its circle shown even as it leaves the end of the chain.
        if (dot->classIndex() == kBlankDotCode && dot != dotJoiner_ && dot->circle()) dot->circle()->setOpacity(0.0f);
    }
    zezu_.pop_back();
}

std::vector<DotPtr> DotConnection::returnAllZezuWithinConnection() const {
    std::vector<DotPtr> result;
    result.reserve(zezu_.size());
    for (const auto& entry : zezu_) result.push_back(entry->dot());
    return result;
}

std::vector<DotPtr> DotConnection::returnAllZezuInSquareShape() const {
    std::vector<DotPtr> result;
    if (!containsSquare_) return result;
    // Entries after the joiner start form the square, and a start below zero counts from 0. With
    // start 2 and seven entries, indices 3 to 6 come back.
    for (std::size_t i = static_cast<std::size_t>(std::max(dotJoinerStartIndex_ + 1, 0)); i < zezu_.size(); ++i) {
        result.push_back(zezu_[i]->dot());
    }
    return result;
}

int DotConnection::indexOfEntry(const DotInConnection* entry) const {
    for (std::size_t i = 0; i < zezu_.size(); ++i) {
        // Matches by entry identity, not by dot, and returns -1 when absent.
        if (zezu_[i].get() == entry) return static_cast<int>(i);
    }
    return -1;
}

fw::Color4F DotConnection::getDotColorFromIndex(int colorIndex) {
    if (colorIndex < 0 || colorIndex > kHighestThemedLineColorIndex) return kNeutralLineColor;
    return KPThemeManager::sharedManager().getDotColorViaIndex(colorIndex).value_or(kNeutralLineColor);
}

void DotConnection::update(double) {
    drawNode_->clear();
    if (zezu_.empty()) return;
    const DotPtr first = zezu_.front()->dot();
    // An empty first entry passes -1, which draws the neutral colour.
    const fw::Color4F color = getDotColorFromIndex(first ? first->colorIndex() : -1);
    for (std::size_t i = 0; i < zezu_.size(); ++i) {
        const DotPtr dot = zezu_[i]->dot();
        if (i > 0) drawNode_->drawSegment(zezu_[i - 1]->dot()->position(), dot->position(), strokeWidth_, color);
        const bool isLast = i + 1 == zezu_.size();
        // The trailing line starts only from the last dot, and only while a touch is held and no
        // square has closed.
        if (isLast && !containsSquare_ && touch_) {
            const fw::Vec2 finger = convertToNodeSpace(touch_->location());
            // The finger is followed only right of the board's left edge and above its bottom edge.
            if (finger.x > 0.0f && finger.y > 0.0f) drawNode_->drawSegment(dot->position(), finger, strokeWidth_, color);
        }
    }
}

}  // namespace zel
