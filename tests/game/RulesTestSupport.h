#pragma once
// Shared fixture of the rules tests: a sandboxed process (virtual clock, empty run loop, fresh
// player), a recording audio engine, levels made by hand, pieces that carry only what the rules
// read (score value and goal kinds), and a delegate that writes the reports down as words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "board/KivoSpecialMoveSquare.h"
#include "fw/AudioEngine.h"
#include "game/KivoPuzzleMode.h"
#include "game/KivoPuzzleModeDelegate.h"
#include "headless/RecordingAudioEngine.h"
#include "levels/BuiltInPacks.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/TestSandbox.h"

namespace zeltest {

class RecordingModeDelegate : public zel::KivoPuzzleModeDelegate {
public:
    std::vector<std::string> reports;
    void gameLimiterUpdated() override { reports.push_back("limiter"); }
    void gameOverWithSuccess() override { reports.push_back("success"); }
    void gameOverWithFailure() override { reports.push_back("failure"); }
    void gameDidTimeUp() override { reports.push_back("timeUp"); }
};

inline zel::KivoPuzzle::GoalList kinds(const std::vector<int>& goalTypes) {
    zel::KivoPuzzle::GoalList list;
    for (int type : goalTypes) list.push_back(zel::KivoPuzzleGoal::goalWithType(type));
    return list;
}

// A dot as the rules see it: a score value and goal kinds, no look.
inline std::shared_ptr<zel::Dot> scoringDot(int scoreValue, const std::vector<int>& goalTypes) {
    auto dot = std::make_shared<zel::Dot>();
    dot->setScoreValue(scoreValue);
    dot->setDotTypes(kinds(goalTypes));
    return dot;
}

inline std::shared_ptr<zel::KivoBoardTile> scoringTile(int scoreValue, const std::vector<int>& goalTypes) {
    auto tile = std::make_shared<zel::KivoBoardTile>();
    tile->setScoreValue(scoreValue);
    tile->setTileTypes(kinds(goalTypes));
    return tile;
}

struct GoalSpec {
    int type;
    int target;
};

class RulesTest : public ::testing::Test {
protected:
    RulesTest() {
        static const bool installed = [] {
            zel::installBuiltInPacks();
            return true;
        }();
        (void)installed;
        auto engine = std::make_unique<headless::RecordingAudioEngine>();
        audio = engine.get();
        fw::installAudioEngine(std::move(engine));
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }
    ~RulesTest() override { zel::KivoPuzzlePlayerManager::resetSharedManager(); }

    // A level of a type and limiter with goals and thresholds 1..3.
    static std::shared_ptr<zel::KivoPuzzle> level(int type, int limiter, const std::vector<GoalSpec>& goals,
                                                  int star1 = 0, int star2 = 100, int star3 = 200) {
        auto puzzle = std::make_shared<zel::KivoPuzzle>();
        puzzle->setPuzzleType(type);
        puzzle->setLimiterAmount(limiter);
        zel::KivoPuzzle::GoalList list;
        for (const auto& g : goals) list.push_back(zel::KivoPuzzleGoal::goalWithType(g.type, g.target));
        puzzle->setGoalsList(list);
        puzzle->setStars(zel::KivoStarScore::starsWithValue1(star1, star2, star3));
        return puzzle;
    }

    // The rules of the level, reporting to `reports`.
    std::shared_ptr<zel::KivoPuzzleMode> rulesOf(const std::shared_ptr<zel::KivoPuzzle>& puzzle) {
        auto mode = zel::KivoPuzzleMode::puzzleModeWithPuzzle(puzzle);
        mode->setDelegate(reports);
        return mode;
    }

    // The player's daily quest is to reach `target` of the goal type.
    std::shared_ptr<zel::KivoPuzzleGoal> giveQuest(int goalType, int target = 50) {
        auto quest = zel::KPQuest::questWithTitle("Test Quest", goalType, target, 1, 1);
        zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->setCurrentQuest(quest);
        return quest->questGoal();
    }

    int effectsNamed(const std::string& file) const {
        int n = 0;
        for (const auto& call : audio->effectsPlayed()) n += call.file == file ? 1 : 0;
        return n;
    }

    plat::TestSandbox sandbox;
    headless::RecordingAudioEngine* audio = nullptr;
    std::shared_ptr<RecordingModeDelegate> reports = std::make_shared<RecordingModeDelegate>();
};

}  // namespace zeltest
