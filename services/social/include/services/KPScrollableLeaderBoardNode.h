#pragma once
// The friends strip of one level: the best scores of the player's friends on the level, with the
// local player's own, as a row of entries (picture, name above, score below, and a gold, silver or
// bronze medal for the first three places of the row). At most ten entries and the local player;
// a player outside the ten with a score comes last as an eleventh entry without a medal.
//
// The strip is W by H points with its anchor at its lower-left corner; each entry is
// W / maxNumOnScreen wide. A row that fits is centred; a longer one scrolls sideways, and with
// autoScrollStyle 1 starts scrolled so that the entry before the local player's is the first one
// seen. With nobody scored the strip reads "Be the first one" / "on the leaderboard!".
//
// Equal scores keep the order in which they were gathered: friends in the order of the friends
// list, then the local player.
//
// The strip is built once from the friends data in memory and replaced, not updated. It draws its
// children clipped to its own rectangle, within any clip around it.
#include <memory>
#include <optional>
#include <string>

#include "fw/ClippingRectangleNode.h"
#include "fw/ScrollViewDelegate.h"

namespace fw {
class ScrollView;
}

namespace zel {

class KPScrollableLeaderBoardNode : public fw::ClippingRectangleNode, public fw::ScrollViewDelegate {
public:
    static constexpr int kMaxEntriesBeforeMe = 10;
    static constexpr const char* kEntryFont = "GothamMedium";
    static constexpr const char* kMessageFont = "GothamBook";

    static std::shared_ptr<KPScrollableLeaderBoardNode> initScrollableLeaderBoardNodeWithPuzzleIndex(
        int puzzleIndex, fw::Size contentSize, unsigned maxNumOnScreen, int autoScrollStyle);

    void scrollViewDidScroll(fw::ScrollView&) override {}

    int puzzleIndex() const { return puzzleIndex_; }
    unsigned maxNumOnScreen() const { return maxNumOnScreen_; }
    int autoScrollStyle() const { return autoScrollStyle_; }
    // Entries in the row, and the local player's place among them (0 when he has none).
    int usersNum() const { return usersNum_; }
    int myIndex() const { return myIndex_; }
    float entryWidth() const;
    // The row of entries; none when nobody scored.
    const std::shared_ptr<fw::Node>& leaderboardContentHolderNode() const { return leaderboardContentHolderNode_; }
    // Only for a row wider than the strip.
    const std::shared_ptr<fw::ScrollView>& leaderboardScrollView() const { return leaderboardScrollView_; }

private:
    void build(int puzzleIndex, fw::Size contentSize, unsigned maxNumOnScreen, int autoScrollStyle);
    void createScrollLeaderboardContent();
    void addBeTheFirstMessage();
    std::shared_ptr<fw::Node> getSocialIconWithName(const std::string& name, const std::optional<std::string>& imgURL,
                                                    int score, int medal) const;
    float sized(float phoneValue) const;

    int puzzleIndex_ = 0;
    unsigned maxNumOnScreen_ = 1;
    int autoScrollStyle_ = 0;
    int usersNum_ = 0;
    int myIndex_ = 0;
    std::shared_ptr<fw::Node> leaderboardContentHolderNode_;
    std::shared_ptr<fw::ScrollView> leaderboardScrollView_;
};

}  // namespace zel
