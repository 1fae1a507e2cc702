// The level check's answer to whether a round can be played to its end: zezu on the board, a first
// move on a fixed board, goals a fixed board can show, and numbers that cannot overflow in play.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../board/TextLayout.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoStarScore.h"

namespace zel::test {
namespace {

using zeltest::layoutTopFirst;

// A level of the mode on the board drawn top row first (letters of TextLayout.h, or codes), with
// tiles drawn the same way (none when empty), one goal and thresholds 10, 20, 30.
std::shared_ptr<KivoPuzzle> board(int type, const std::vector<std::string>& dots, std::vector<int> spawn = {0, 1, 2, 3, 4},
                                  const std::vector<std::string>& tiles = {}) {
    // The board is set as both the initial and the current layout; tiles are set only when given.
    auto puzzle = std::make_shared<KivoPuzzle>();
    puzzle->setPuzzleType(type);
    // Fixed boards get a limiter of 0 and the other modes 20.
    puzzle->setLimiterAmount(type == kFixed ? 0 : 20);
    puzzle->setDotIndexList(std::move(spawn));
    puzzle->setInitialDotLayout(makeLayout(layoutTopFirst(dots)));
    puzzle->setDotLayout(puzzle->initialDotLayout());
    if (!tiles.empty()) {
        puzzle->setInitialTileLayout(makeLayout(layoutTopFirst(tiles)));
        puzzle->setTileLayout(puzzle->initialTileLayout());
    }
    // Every level has one purple goal of 5 and thresholds 10, 20 and 30, so only the board, spawn
    // list and tiles differ between rows.
    puzzle->setGoalsList({KivoPuzzleGoal::goalWithType(kGoalPurple, 5)});
    puzzle->setStars(KivoStarScore::starsWithValue1(10, 20, 30));
    return puzzle;
}

struct DesignerBoard {
    const char* what;
    std::shared_ptr<KivoPuzzle> level;
    // A refusal matches by substring, so a row names only a distinctive part of the message.
    const char* refusal;  // a part of the one clause that refuses it; nullptr when it plays
};

// Each row expects either no problem or a problem whose text contains the row's refusal; noZezu
// and noFirstMove are shared by several rows.
TEST(KivoPuzzleCheckTest, ABoardIsAcceptedOnlyWhenItsRoundCanBePlayedToAnEnd) {
    const char* noZezu = "no zezu is laid";
    const char* noFirstMove = "no first move";
    const std::vector<DesignerBoard> boards = {
        {"a moves board", board(kMoves, {"P B", "R G"}), nullptr},
        {"a 1 x 1 moves board (it ends at once as a dead board)", board(kMoves, {"P"}), nullptr},
        {"a timed board of random cells", board(kTimed, {"? ?", "? ?"}), nullptr},
        {"a moves board all no-dot", board(kMoves, {". .", ". ."}), noZezu},
        {"a fixed board all no-dot", board(kFixed, {". .", ". ."}), noZezu},
        {"every dot under a gap, a block or a colour changer", board(kMoves, {"P P P"}, {0}, {"7 9 10"}), noZezu},
        {"one-sided blocks take no dot either", board(kMoves, {"P P"}, {0}, {"25 28"}), noZezu},
        {"a dot on ice, a ramp and a portal is laid", board(kMoves, {"P P P"}, {0}, {"1 15 30"}), nullptr},
        {"a fixed board with a first move", board(kFixed, {"P P", "B R"}), nullptr},
        {"a fixed board of one colour", board(kFixed, {"P P", "P P"}), nullptr},
        {"a fixed board of one colour whose zezu never touch", board(kFixed, {"P . P", ". P ."}), noFirstMove},
        {"a fixed board whose colours touch only other colours", board(kFixed, {"P B", "B P"}), noFirstMove},
        {"a 1 x 1 fixed board", board(kFixed, {"P"}), noFirstMove},
        {"a fixed board whose pair stands on a gap", board(kFixed, {"P P B"}, {0}, {"8 7 8"}), noFirstMove},
        {"a blank joins any colour", board(kFixed, {"W B"}), nullptr},
        {"a shuffle dot joins any colour", board(kFixed, {"R S"}), nullptr},
        {"a big dot matches its colour", board(kFixed, {"20 P"}), nullptr},
        {"a dynamite dot matches its colour", board(kFixed, {"B 31"}), nullptr},
        {"a big dot of another colour", board(kFixed, {"20 B"}), noFirstMove},
        {"fire never joins", board(kFixed, {"F F"}), noFirstMove},
        {"an anchor may sink and open a move", board(kFixed, {"B G P", "P A B"}), nullptr},
        {"a magnet may meet another", board(kFixed, {"10 P 12"}), nullptr},
        {"a bomb may go off", board(kFixed, {"P X B"}), nullptr},
        {"an anchor over a ramp and a portal", board(kFixed, {"B P", "A R"}, {0, 1, 2}, {"15 8", "30 40"}), nullptr},
        {"random cells may draw one colour", board(kFixed, {"? ?"}, {0}), nullptr},
        {"a random cell that draws only purple beside blue", board(kFixed, {"? B"}, {0}), noFirstMove},
        {"a random cell that may draw a blank", board(kFixed, {"? B"}, {0, 6}), nullptr},
        {"a random cell of an empty spawn list may draw blue", board(kFixed, {"? B"}, {}), nullptr},
        {"a random cell that may draw an anchor", board(kFixed, {"? B"}, {0, 7}), nullptr},
        {"six spawn codes on a fixed board", board(kFixed, {"P P"}, {0, 1, 2, 3, 4, 9}),
         "a fixed board gets one goal per spawn code: 6 codes, more than 5"},
        {"six spawn codes on a moves board", board(kMoves, {"P P"}, {0, 1, 2, 3, 4, 9}), nullptr},
        {"five codes, one of them twice, on a fixed board", board(kFixed, {"P P"}, {0, 1, 2, 3, 4, 4}), nullptr},
        {"fire alone, what a touch on fire made of an empty list", board(kMoves, {"P P"}, {9}), "no colour 0 to 4"},
    };
    for (const auto& each : boards) {
        SCOPED_TRACE(each.what);
        const auto problem = KivoPuzzleCheck::problemWithPuzzle(*each.level);
        if (!each.refusal) {
            // gtest evaluates the streamed message only on failure, so *problem is read only when
            // a problem exists.
            EXPECT_FALSE(problem) << *problem;
            continue;
        }
        // ASSERT stops the row before find would be called on an empty optional.
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(each.refusal), std::string::npos) << *problem;
    }
}

// The check judges the initial layout. A current layout that is cleared passes, while an initial
// "P B / B R" board, whose matching colours touch only diagonally, is refused.
TEST(KivoPuzzleCheckTest, OnlyTheBoardEveryRoundStartsFromMustOfferItsFirstMove) {
    // A fixed board saved cleared or stuck in play still reads: its round ends at its first settle.
    auto played = board(kFixed, {"P P", "B R"});
    // Only the current layout changes here; the initial one still offers the purple pair.
    played->setDotLayout(makeLayout(layoutTopFirst({". .", "B R"})));
    EXPECT_FALSE(KivoPuzzleCheck::problemWithPuzzle(*played));
    played->setInitialDotLayout(makeLayout(layoutTopFirst({"P B", "B R"})));
    EXPECT_TRUE(KivoPuzzleCheck::problemWithPuzzle(*played));
}

TEST(KivoPuzzleCheckTest, GoalsMetAtTheStartStillPlay) {
    auto met = board(kMoves, {"P P"});
    // A target of 0 and zero thresholds mean the goals are met before the first move, which is
    // still accepted.
    met->goalsList()[0]->setTargetAmount(0);
    met->setStars(KivoStarScore::starsWithValue1(0, 0, 0));
    EXPECT_FALSE(KivoPuzzleCheck::problemWithPuzzle(*met));
}

// Each field is refused at INT_MAX, INT_MIN and one past its bound either way, with text "<field>
// is <value>". The bound itself, positive or negative, is accepted.
TEST(KivoPuzzleCheckTest, EveryScoreGoalAmountAndThresholdStaysWithinItsBound) {
    struct Field {
        const char* what;
        std::function<void(KivoPuzzle&, int)> set;
        int most;
    };
    const int mostScore = KivoStarScore::kMostScore;
    const int mostAmount = KivoPuzzleGoal::kMostAmount;
    const std::vector<Field> fields = {
        {"the first star threshold", [](KivoPuzzle& l, int v) { l.stars()->setStarValue1(v); }, mostScore},
        {"the second star threshold", [](KivoPuzzle& l, int v) { l.stars()->setStarValue2(v); }, mostScore},
        {"the third star threshold", [](KivoPuzzle& l, int v) { l.stars()->setStarValue3(v); }, mostScore},
        {"the running score", [](KivoPuzzle& l, int v) { l.stars()->setCurrentScore(v); }, mostScore},
        {"goal 1's target", [](KivoPuzzle& l, int v) { l.goalsList()[0]->setTargetAmount(v); }, mostAmount},
        {"goal 1's amount reached", [](KivoPuzzle& l, int v) { l.goalsList()[0]->setCurrentAmount(v); }, mostAmount},
        {"goal 1's amount at the start", [](KivoPuzzle& l, int v) { l.goalsList()[0]->setPreviousAmount(v); },
         mostAmount},
    };
    for (const auto& field : fields) {
        // For the first threshold this tries INT_MAX, INT_MIN, kMostScore + 1, -kMostScore - 1,
        // kMostScore and -kMostScore.
        for (const int value : {INT_MAX, INT_MIN, field.most + 1, -field.most - 1, field.most, -field.most}) {
            SCOPED_TRACE(std::string(field.what) + " " + std::to_string(value));
            // A fresh level per value keeps one field's value from affecting the next case.
            auto level = board(kMoves, {"P P"});
            field.set(*level, value);
            const auto problem = KivoPuzzleCheck::problemWithPuzzle(*level);
            if (value == field.most || value == -field.most) {
                EXPECT_FALSE(problem) << *problem;
                continue;
            }
            ASSERT_TRUE(problem);
            EXPECT_NE(problem->find(std::string(field.what) + " is " + std::to_string(value)), std::string::npos)
                << *problem;
        }
    }
}

// Six codes are accepted for moves and timed boards but refused for a fixed board, which gets one
// goal per code. An empty list on a fixed board stands for the board's five colours, and a list
// with only code 9 is refused for lacking a colour 0 to 4.
TEST(KivoPuzzleCheckTest, ASpawnListIsJudgedForTheModeItGoesWith) {
    const std::vector<int> six{0, 1, 2, 3, 4, 9};
    EXPECT_FALSE(KivoPuzzleCheck::problemWithSpawnList(six, kMoves));
    EXPECT_FALSE(KivoPuzzleCheck::problemWithSpawnList(six, kTimed));
    EXPECT_TRUE(KivoPuzzleCheck::problemWithSpawnList(six, kFixed));
    EXPECT_FALSE(KivoPuzzleCheck::problemWithSpawnList({}, kFixed)) << "the board's five colours";
    EXPECT_TRUE(KivoPuzzleCheck::problemWithSpawnList({9}, kMoves));
}

}  // namespace
}  // namespace zel::test
