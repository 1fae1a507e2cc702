/*
 * Builds the five tutorial packs once, in a fixed order, and serves them by index, by name, for
 * the menu and before a level. Each pack is put together by PackBuilder, which appends text, board
 * and quest pages, localizes their texts and numbers each page by its position. Board pages take
 * dot and tile layouts listed from the bottom row up, plus special events that change the text or
 * the board while the page plays. Completion is read from saved defaults by pack name, so a pack's
 * name is its key for completion.
 */
#include "model/KivoTutorialPackFactory.h"

#include <optional>
#include <utility>

#include "model/KPDefaultHelper.h"
#include "model/KPQuest.h"
#include "model/KPQuestFactory.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoTutorial.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoTutorialSpecialEvent.h"
#include "model/PieceCodes.h"
#include "platform/Localization.h"
#include "platform/Log.h"

namespace zel {
namespace {

using Event = KivoTutorialSpecialEvent;
using EventPtr = std::shared_ptr<Event>;
namespace codes = piececodes;

// Dot codes of the content (row 0 of every layout is the bottom row).
constexpr int B = 1;  // blue
constexpr int R = 2;  // red
constexpr int G = 3;  // green
constexpr int Y = 4;  // yellow
constexpr int A = codes::kAnchor;
// On the Squares, Bombs and Long Connections boards every X sits over a gap tile (O) in the
// matching tile layout, while the crate page fills a fully tiled board with X.
constexpr int X = codes::kRandom;
// Pads the narrow Basics boards out to full rows and columns.
constexpr int N = codes::kEmptyCell;  // no dot
// Tile codes.
constexpr int T = codes::kPlainTile;
constexpr int O = codes::kGap;

// The supply-crate page of the Quests pack: one blue-zezu goal of 16.
constexpr int kCratePageGoalTarget = 16;
// The completed tutorial quest shows this much done.
constexpr int kCompletedQuestAmount = 8;

// Empty text skips the look-up, so quest and crate pages with "" keep an empty string.
std::string localizedOrEmpty(const std::string& english) {
    return english.empty() ? std::string() : plat::localized(english);
}

// Returns the same event so it can be built and placed in an event list in one expression; time
// defaults to 0.
EventPtr withText(EventPtr event, const std::string& english, float time = 0.0f) {
    event->setTextCopy(plat::localized(english));
    event->setTime(time);
    return event;
}

// Appends pages in order, numbering them as it goes.
class PackBuilder {
public:
    // The button name is localized but the pack name is not, since lookups and completion checks
    // match on it.
    PackBuilder(const std::string& englishButtonName, const std::string& packName)
        : pack_(std::make_shared<KivoTutorialPack>()) {
        pack_->setButtonName(localizedOrEmpty(englishButtonName));
        pack_->setPackName(packName);
    }

    void textPage(float time, const std::string& english) { add(KivoTutorial::kText, time, english); }

    // A nullopt tile layout leaves the page without one. The page is returned so a caller can
    // chain more setters, as the Quests pack does with setGoalsList.
    KivoTutorial& boardPage(float time, const std::string& english, Layout dots, std::optional<Layout> tiles,
                            KivoTutorial::EventList events = {}) {
        KivoTutorial& page = add(KivoTutorial::kBoard, time, english);
        page.setDotLayout(makeLayout(std::move(dots)));
        if (tiles) page.setTileLayout(makeLayout(std::move(*tiles)));
        page.setSpecialEvents(std::move(events));
        return page;
    }

    void questPage(float time, std::shared_ptr<KPQuest> quest) {
        add(KivoTutorial::kQuest, time, "").setQuest(std::move(quest));
    }

    std::shared_ptr<KivoTutorialPack> pack() { return pack_; }

private:
    // The index is the page count before adding, so the first page gets 0 and the third 2. The
    // returned reference stays valid because the pack holds the page's shared_ptr.
    KivoTutorial& add(int type, float time, const std::string& english) {
        auto page = std::make_shared<KivoTutorial>();
        page->setType(type);
        page->setTime(time);
        page->setTextCopy(localizedOrEmpty(english));
        page->setTutorialIndex(static_cast<int>(pack_->tutorials().size()));
        pack_->addTutorial(page);
        return *page;
    }

    std::shared_ptr<KivoTutorialPack> pack_;
};

// Gives rows rows of columns cells each, so filled(T, 4, 4) is a 4 by 4 board of plain tiles.
Layout filled(int code, int columns, int rows) { return Layout(rows, LayoutRow(columns, code)); }

}  // namespace

KivoTutorialPackFactory& KivoTutorialPackFactory::sharedFactory() {
    static KivoTutorialPackFactory factory;
    return factory;
}

// This order fixes the indices: 0 Basics, 1 Squares, 2 Bombs, 3 Long Connections, 4 Quests.
KivoTutorialPackFactory::KivoTutorialPackFactory()
    : packs_{getBasicsPack(), getSquaresPack(), getBombPack(), getSnakePack(), getQuestPack()} {}

// An out-of-range index is logged and gives nullptr rather than reading past packs_.
std::shared_ptr<KivoTutorialPack> KivoTutorialPackFactory::getPackByIndex(int index) const {
    if (index < 0 || index >= getTotalPacksNum()) {
        plat::logError("tutorial: no pack at index {}", index);
        return nullptr;
    }
    return packs_[static_cast<std::size_t>(index)];
}

std::shared_ptr<KivoTutorialPack> KivoTutorialPackFactory::getPackByPackName(const std::string& packName) const {
    for (const auto& pack : packs_) {
        if (pack->packName() == packName) return pack;
    }
    return nullptr;
}

// The Quests pack shows only once it is completed or the player has their first quest; otherwise
// the list stops at the four basic packs.
KivoTutorialPackFactory::PackList KivoTutorialPackFactory::getPacksForMenu() const {
    if (KPDefaultHelper::isCompletedTutorialPackWithName(kQuests) ||
        KivoPuzzlePlayerManager::sharedManager().playerMe()->gotFirstQuest()) {
        return packs_;
    }
    return {getBasicsPack(), getSquaresPack(), getBombPack(), getSnakePack()};
}

// Returns nullptr when the level names no pack, names one not in packs_ (logged), or names one
// already completed.
std::shared_ptr<KivoTutorialPack> KivoTutorialPackFactory::getPackToPlayBeforePuzzle(const KivoPuzzle& puzzle) const {
    const auto& name = puzzle.tutorialPackName();
    if (!name) return nullptr;
    auto pack = getPackByPackName(*name);
    if (!pack) {
        plat::logError("tutorial: level {} names the unknown pack \"{}\"", puzzle.puzzleIndex(), *name);
        return nullptr;
    }
    return isPackCompleted(*pack) ? nullptr : pack;
}

bool KivoTutorialPackFactory::isPackCompleted(const KivoTutorialPack& pack) {
    return KPDefaultHelper::isCompletedTutorialPackWithName(pack.packName());
}

std::shared_ptr<KivoTutorialPack> KivoTutorialPackFactory::getBasicsPack() {
    PackBuilder b("Basics", kBasics);
    // The two text events replace the page text in turn, the first with time 4 and the second with
    // the default 0.
    b.boardPage(6, "Welcome to Zelvane.", {{B, B}}, std::nullopt,
                {withText(Event::specialEventJustChangeText(), "\"Eventually everything connects.\"", 4),
                 withText(Event::specialEventJustChangeText(), "Connect the two zezu to continue.")});
    b.textPage(4, "You got it!");
    b.boardPage(0, "Connections can also be vertical...", {{B, R}, {B, R}}, std::nullopt);
    // The event adds a red dot (color code R, which is 2) in column 2, the column that holds no
    // dots on this board.
    b.boardPage(5, "...but NOT diagonal.", {{B, R, N}, {R, B, N}, {N, R, N}}, std::nullopt,
                {withText(Event::specialEventAddDotColorIndex(R, 2), "Here, this should help.")});
    b.textPage(4, "Brilliant!\n\nYou're ready for your\nfirst puzzle.");
    return b.pack();
}

std::shared_ptr<KivoTutorialPack> KivoTutorialPackFactory::getSquaresPack() {
    PackBuilder b("Squares", kSquares);
    b.textPage(5, "Ready to learn\na secret trick?");
    // The four central red dots in rows 1 and 2 form the square; the corner reds and X cells sit
    // on their own tiles or gaps.
    b.boardPage(0, "Try making a red square.",
                {{X, X, X, X, X, X}, {R, X, R, R, X, R}, {X, X, R, R, X, X}, {R, X, X, X, X, R}},
                Layout{{O, O, O, O, O, O}, {T, O, T, T, O, T}, {O, O, T, T, O, O}, {T, O, O, O, O, T}},
                {withText(Event::specialEventFillInZezuOfColorIndex(R), "Be sure to make a full square.")});
    b.textPage(6, "Superb! You removed all\nthe red zezu in one go.");
    b.textPage(8, " When in doubt,\n just make squares.");
    return b.pack();
}

std::shared_ptr<KivoTutorialPack> KivoTutorialPackFactory::getBombPack() {
    PackBuilder b("Bombs", kBomb);
    b.textPage(5, "Here's the final\nZelvane secret.");
    // A ring of green dots surrounds the single yellow dot in the middle row, so closing a green
    // square traps it.
    b.boardPage(0, "Trap the yellow dot\nwithin a green square.",
                {{G, X, X, X, G}, {X, G, G, G, X}, {X, G, Y, G, X}, {X, G, G, G, X}, {G, X, X, X, G}},
                Layout{{T, O, O, O, T}, {O, T, T, T, O}, {O, T, T, T, O}, {O, T, T, T, O}, {T, O, O, O, T}},
                {withText(Event::specialEventRebuildBoard(), "Be sure to make a full square."),
                 Event::specialEventFillInZezuOfColorIndex(G), Event::specialEventFillInZezuOfColorIndex(G)});
    b.textPage(6, "Fantastic!\nAfter you cleared the green zezu\nthe yellow dot turns into a bomb.");
    b.textPage(8, " Bombs help you clear\nmore zezu in fewer moves!\nThey can even clear anchors.");
    return b.pack();
}

std::shared_ptr<KivoTutorialPack> KivoTutorialPackFactory::getSnakePack() {
    PackBuilder b("Long Connections", kLongConnections);
    b.textPage(5, "One more thing.");
    // The blue dots form one winding path through every tiled cell, so a single long connection
    // can clear them all.
    b.boardPage(0, "Try to clear all the zezu.",
                {{B, X, B, B, B, X, B},
                 {B, X, B, X, B, X, B},
                 {B, X, B, X, B, X, B},
                 {B, X, B, X, B, X, B},
                 {B, B, B, X, B, B, B}},
                Layout{{T, O, T, T, T, O, T},
                       {T, O, T, O, T, O, T},
                       {T, O, T, O, T, O, T},
                       {T, O, T, O, T, O, T},
                       {T, T, T, O, T, T, T}},
                {withText(Event::specialEventRebuildBoard(), "Be sure to connect all of them."),
                 Event::specialEventFillInZezuOfColorIndex(G)});
    b.textPage(6, "Great!\nLong connections are good,\nbut squares are still better!");
    return b.pack();
}

std::shared_ptr<KivoTutorialPack> KivoTutorialPackFactory::getQuestPack() {
    PackBuilder b("Quests", kQuests);
    b.textPage(6, "Congrats, adventurer. It's time\nto embark on your first quest!");
    b.questPage(7, KPQuestFactory::sharedFactory().getQuestForTutorial());
    // The layout alternates rows of four anchors with rows of colored dots, on a full 4 by 4 tiled
    // board.
    b.boardPage(0, "Sink the anchors\nto earn your reward.", {{R, R, B, B}, {A, A, A, A}, {G, G, Y, Y}, {A, A, A, A}},
                filled(T, 4, 4));
    // A second quest object from the factory, shown as already seen and 8 done, so the two quest
    // pages show before and after progress.
    auto completed = KPQuestFactory::sharedFactory().getQuestForTutorial();
    completed->setShowingQuestForFirstTime(false);
    completed->questGoal()->setCurrentAmount(kCompletedQuestAmount);
    b.questPage(5, std::move(completed));
    b.textPage(5, "Your FIRST supply crate!\nLet's give it a shot.");
    // The goal target of 16 equals the 4 by 4 = 16 cells of this board.
    b.boardPage(0, "", filled(X, 4, 4), filled(T, 4, 4),
                {withText(Event::specialEventJustChangeText(),
                          "Incredible!\nThe supply crate painted\nall the zezu the same color!")})
        .setGoalsList(KivoTutorial::GoalList{KivoPuzzleGoal::goalWithType(kGoalBlue, kCratePageGoalTarget)});
    b.textPage(5, "You're ready to continue\nyour journey.");
    b.textPage(5, "Be sure to do more daily quests\nto earn more supply crates.");
    return b.pack();
}

// Holds no pages and is not in packs_, so index and name lookups never return it.
std::shared_ptr<KivoTutorialPack> KivoTutorialPackFactory::getEmptyPack() {
    auto pack = std::make_shared<KivoTutorialPack>();
    pack->setPackName("Experimental Pack");
    return pack;
}

}  // namespace zel
