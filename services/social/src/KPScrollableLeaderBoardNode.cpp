/*
 * Builds a horizontal strip of leaderboard entries for one puzzle, each an avatar with the name
 * above, the score below and a medal for the first three places. build clears any earlier strip
 * and sets the node's size. It then calls createScrollLeaderboardContent, which takes at most
 * kMaxEntriesBeforeMe players from the player manager's sorted list, adds the local player if they
 * fell outside that range, and lays the entries side by side in a holder node, one entryWidth slot
 * each. With no entries a two-line message is shown instead. With no more entries than fit on
 * screen the holder is centred; otherwise it goes into a sideways scroll view. Sizes are phone
 * values that sized doubles on an iPad.
 */
#include "services/KPScrollableLeaderBoardNode.h"

#include <algorithm>

#include "fw/Label.h"
#include "fw/ScrollView.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Localization.h"
#include "services/KivoPlayerAvatar.h"
#include "ui/KPMedal.h"

namespace zel {
namespace {

// Phone values.
constexpr float kEntryFontSize = 9.0f;
// Gap between the avatar's top or bottom edge and the name or score label.
constexpr float kTextFromAvatar = 7.0f;
constexpr float kMedalAboveAvatarBottom = 6.5f;
constexpr float kMessageFontSize = 13.0f;
constexpr float kMessageOffset = 8.0f;

}  // namespace

std::shared_ptr<KPScrollableLeaderBoardNode> KPScrollableLeaderBoardNode::initScrollableLeaderBoardNodeWithPuzzleIndex(
    int puzzleIndex, fw::Size contentSize, unsigned maxNumOnScreen, int autoScrollStyle) {
    // The object must be owned by a shared_ptr before build runs, because build may pass
    // shared_from_this() to the scroll view as its delegate.
    auto strip = std::make_shared<KPScrollableLeaderBoardNode>();
    strip->build(puzzleIndex, contentSize, maxNumOnScreen, autoScrollStyle);
    return strip;
}

float KPScrollableLeaderBoardNode::sized(float phoneValue) const {
    // For example, kEntryFontSize 9 becomes 18 on an iPad.
    return KPDeviceHelper::isiPad() ? phoneValue * 2.0f : phoneValue;
}

float KPScrollableLeaderBoardNode::entryWidth() const {
    // Each entry gets an equal share of the node width, so 300 wide with 4 on screen gives 75;
    // build keeps maxNumOnScreen_ at 1 or more.
    return contentSize().width / static_cast<float>(maxNumOnScreen_);
}

void KPScrollableLeaderBoardNode::build(int puzzleIndex, fw::Size contentSize, unsigned maxNumOnScreen,
                                        int autoScrollStyle) {
    // A second build removes the earlier scroll view or holder from this node before dropping the
    // pointers, so strips never stack.
    if (leaderboardScrollView_) leaderboardScrollView_->removeFromParent(true);
    if (leaderboardContentHolderNode_) leaderboardContentHolderNode_->removeFromParent(true);
    leaderboardScrollView_.reset();
    leaderboardContentHolderNode_.reset();
    usersNum_ = 0;
    puzzleIndex_ = puzzleIndex;
    // A strip for no entry at all would divide by zero; one entry per strip is the least.
    maxNumOnScreen_ = std::max(1u, maxNumOnScreen);
    autoScrollStyle_ = autoScrollStyle;
    setAnchorPoint({0.0f, 0.0f});
    // This must come before createScrollLeaderboardContent, which reads the node's size through
    // entryWidth and contentSize when laying out entries.
    setContentSize(contentSize);

    createScrollLeaderboardContent();
    const float width = contentSize.width;
    const float height = contentSize.height;
    if (usersNum_ == 0) {
        addBeTheFirstMessage();
        return;
    }
    const fw::Size row = leaderboardContentHolderNode_->contentSize();
    // The holder is entries × entryWidth wide, so 3 entries with 4 on screen take 225 of 300 and
    // are centred both ways without scrolling.
    if (usersNum_ <= static_cast<int>(maxNumOnScreen_)) {
        leaderboardContentHolderNode_->setPosition(width / 2 - row.width / 2, height / 2 - row.height / 2);
        addChild(leaderboardContentHolderNode_);
        return;
    }
    // With more entries than fit, the holder becomes the scroll content, and scrolling is enabled
    // only sideways.
    leaderboardScrollView_ = fw::ScrollView::create(contentSize, leaderboardContentHolderNode_);
    leaderboardScrollView_->setVerticalScrollEnabled(false);
    leaderboardScrollView_->setHorizontalScrollEnabled(true);
    leaderboardScrollView_->setBounces(true);
    leaderboardScrollView_->setDelegate(std::static_pointer_cast<KPScrollableLeaderBoardNode>(shared_from_this()));
    addChild(leaderboardScrollView_);
    // Style 1 offsets the scroll by (myIndex_ − 1) slot widths, so width 300, 4 on screen and
    // myIndex_ 5 give x = 300 × 4 / 4 = 300.
    if (autoScrollStyle_ == 1) {
        leaderboardScrollView_->setScrollPosition(
            {width * static_cast<float>(myIndex_ - 1) / static_cast<float>(maxNumOnScreen_), 0.0f});
    }
}

void KPScrollableLeaderBoardNode::createScrollLeaderboardContent() {
    auto& players = KivoPuzzlePlayerManager::sharedManager();
    const auto list = players.obtainSortedListOfFriendsWhoHasTopScoreInPuzzle(puzzleIndex_, true);
    const auto& me = players.playerMe();
    const std::size_t shown = std::min<std::size_t>(list.size(), kMaxEntriesBeforeMe);
    const auto mine = std::find(list.begin(), list.end(), me);
    // When the local player is not in the list, find returns end and myPlace equals list.size(),
    // which is never below shown, so the branch below handles that case.
    const std::size_t myPlace = static_cast<std::size_t>(mine - list.begin());

    std::vector<std::shared_ptr<KivoPuzzlePlayer>> row(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(shown));
    myIndex_ = static_cast<int>(myPlace);
    // The local player is outside the shown rows. They are appended as an extra last entry only
    // with a nonzero score on this puzzle; otherwise myIndex_ falls back to 0. For example, with a
    // limit of 10 and the player 12th of 15, they appear at index 10.
    if (myPlace >= shown) {
        if (me->scoreOfCurrentPuzzle != 0) {
            row.push_back(me);
            myIndex_ = static_cast<int>(shown);
        } else {
            myIndex_ = 0;
        }
    }
    usersNum_ = static_cast<int>(row.size());
    // No holder is created here, and build sees usersNum_ 0 and shows the message instead.
    if (usersNum_ == 0) return;

    const float w = entryWidth();
    const float height = contentSize().height;
    leaderboardContentHolderNode_ = fw::Node::create();
    leaderboardContentHolderNode_->setAnchorPoint({0.0f, 0.0f});
    leaderboardContentHolderNode_->setContentSize({w * static_cast<float>(usersNum_), height});
    for (int i = 0; i < usersNum_; ++i) {
        const auto& player = row[static_cast<std::size_t>(i)];
        // A player without a name gets an empty label. Places 0 to 2 pass their index as the medal
        // type and later places pass kMedalNone; only values from kMedalGold to kMedalBronze draw
        // a badge.
        auto entry = getSocialIconWithName(player->facebookName().value_or(""), player->image(),
                                           player->scoreOfCurrentPuzzle, i < 3 ? i : kMedalNone);
        // Entry i is centred in its slot, so with w 75 entry 2 sits at x 187.5.
        entry->setPosition(w / 2 + w * static_cast<float>(i), height / 2);
        leaderboardContentHolderNode_->addChild(entry);
    }
}

void KPScrollableLeaderBoardNode::addBeTheFirstMessage() {
    const float width = contentSize().width;
    const float height = contentSize().height;
    // The two lines sit kMessageOffset above and below the centre, which is 8 points on a phone
    // and 16 on an iPad.
    auto top = fw::Label::create(plat::localized("Be the first one"), kMessageFont, sized(kMessageFontSize));
    top->setPosition(width / 2, height / 2 + sized(kMessageOffset));
    addChild(top);
    auto bottom = fw::Label::create(plat::localized("on the leaderboard!"), kMessageFont, sized(kMessageFontSize));
    bottom->setPosition(width / 2, height / 2 - sized(kMessageOffset));
    addChild(bottom);
}

std::shared_ptr<fw::Node> KPScrollableLeaderBoardNode::getSocialIconWithName(const std::string& name,
                                                                            const std::optional<std::string>& imgURL,
                                                                            int score, int medal) const {
    // The entry is one slot wide and the full strip height, and is anchored at its centre so the
    // slot-centre position from createScrollLeaderboardContent lines it up.
    const fw::Size size{entryWidth(), contentSize().height};
    auto entry = fw::Node::create();
    entry->setContentSize(size);
    entry->setAnchorPoint({0.5f, 0.5f});
    const fw::Vec2 centre{size.width / 2, size.height / 2};

    auto avatar = KivoPlayerAvatar::spriteWithURL(imgURL, true, true);
    avatar->setPosition(centre);
    entry->addChild(avatar);
    // Both labels are placed from half the avatar height, so a 50-high avatar on a phone puts the
    // name at centre + 32 and the score at centre − 32.
    const float half = avatar->boundingBox().size.height / 2;

    auto nameLabel = fw::Label::create(name, kEntryFont, sized(kEntryFontSize));
    nameLabel->setPosition(centre.x, centre.y + half + sized(kTextFromAvatar));
    entry->addChild(nameLabel);
    auto scoreLabel = fw::Label::create(std::to_string(score), kEntryFont, sized(kEntryFontSize));
    scoreLabel->setPosition(centre.x, centre.y - half - sized(kTextFromAvatar));
    entry->addChild(scoreLabel);
    if (medal >= kMedalGold && medal <= kMedalBronze) {
        auto badge = KPMedal::smallMedalWithType(medal);
        // 6.5 points up on a phone, 15.6 on an iPad (not twice).
        badge->setPosition(centre.x, centre.y - half + (KPDeviceHelper::isiPad() ? 15.6f : kMedalAboveAvatarBottom));
        entry->addChild(badge);
    }
    return entry;
}

}  // namespace zel
