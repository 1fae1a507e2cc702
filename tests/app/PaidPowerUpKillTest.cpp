// A power-up bought at the out-of-moves offer survives the game being killed at any moment around
// the purchase: each round runs the player's path (the last move lost, the offer bought, the
// success box, Let's Play, two more moves) headless in a child process on the virtual clock, kills
// it with SIGKILL at a chosen instant or at a chosen step of a file write, then starts the game
// afresh on the data folder it left, as the program starts (leftover temporaries removed, the
// record read, the store handing over what it did not finish, the interrupted level restored).
// What was paid (the ledger's purchases) must equal what the player holds for it (kept with the
// level, in force on its board, or given back as a supply crate): nothing lost, nothing doubled.
// A round costs a child's path and a fresh start (some seconds under the sanitizers, more on a busy
// machine), and the table holds some ninety: it is played in shards, each a test of its own that
// CTest runs beside the others, each well inside the time-out.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../game/StoreTestSupport.h"
#include "AppTestSupport.h"
#include "ChainPlayer.h"
#include "app/AppDelegate.h"
#include "board/BoardSpriteSheets.h"
#include "fw/Application.h"
#include "game/KivoGameDirector.h"
#include "game/KivoPuzzleMode.h"
#include "game/PopUpCallItQuitsAndPowerUps.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "services/KPPurchaseButton.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "ui/KPCallToActionButton.h"
#include "ui/PopUpMessagesWithButtonForOverlay.h"

namespace zeltest {
namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 12;
constexpr double kFrame = 1.0 / 60.0;

// Where the player's path reached things, from a run that was not killed.
struct Milestones {
    double offerTakenAt = 0;  // virtual seconds since the path began: the power-up tapped
    double successBoxAt = 0;
    double letsPlayAt = 0;
    double firstMoveAt = 0;
    double endAt = 0;
    int writeSteps = 0;               // steps of file writes (open, write, sync, rename) in all
    int levelSaveRenameAtLetsPlay = 0;  // the rename of the record's save that Let's Play makes
};

// Where the child is killed: at a virtual instant, or at a step of a file write (the step
// counted from 1 over the whole path; at a rename the new file is written but not in place).
struct KillPoint {
    std::string name;
    std::optional<double> at;
    std::optional<int> writeStep;
    bool afterThePayment = false;  // known to come after it: the round must find it paid
    bool beforeThePayment = false;  // known to come before it: the round must find nothing paid
};

// What the next start found.
struct Outcome {
    int paid = -1;     // purchases in the ledger, after the store handed over what it kept
    int held = -1;     // power-ups held for them: kept, in force, given back as crates
    int heldAfterSecondKill = -1;
    int keptAfterStart = -1;  // still waiting for the board once the start settled
    int inForce = 0;
    int inPlay = 0;  // the restored round goes on (limiter left, not over)
};

// The table is played in this many shards; shard s plays the kill points at s, s + kShards, ...
constexpr int kShards = 12;

class PaidPowerUpKillTest : public AppFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zel::loadBoardSpriteSheets();
        // The same version as the last run: an update would drop the interrupted level.
        zel::KPDefaultHelper::setPreviousVersion(plat::appShortVersion());
        initialCrates = player().supplyCrateQuantity();
        fs::copy(sandbox.dataDirectory(), pristine.path(), fs::copy_options::recursive);
    }

    double now() { return sandbox.clock().now() - startDate; }

    static fw::Vec2 centreOf(const fw::Node& node) {
        return node.convertToWorldSpace({node.contentSize().width / 2, node.contentSize().height / 2});
    }

    // Advances frame by frame until `done` holds; false after `seconds` without it.
    bool advanceUntil(const std::function<bool()>& done, double seconds) {
        for (double waited = 0; waited < seconds; waited += kFrame) {
            if (done()) return true;
            harness->step();
        }
        return done();
    }

    bool dragNextChain(zel::KivoGameDirector& scene) {
        const auto chain = nextChain(*scene.gameBoard(), *scene.puzzle());
        if (chain.empty()) return false;
        dragChain(*harness, *scene.gameBoard(), chain);
        harness->advance(1.5);
        return true;
    }

    // The player's path around the purchase. False (with a line on stderr) when it went another way.
    bool playAroundThePurchase(Milestones& milestones, const std::function<void()>& letsPlayTapped) {
        StoreScope store;
        store.store->setSheetSeconds(1.0);  // the payment sheet stays up a second
        // The free first take of each power-up is spent, as the saved record says: the offer sells.
        auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
        for (const int type : {1, 2, 3, 4, 5, 6, 7}) me.spendFreeTake(type);
        if (!me.archiveMe()) return false;
        const auto level = zel::KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(kLevel);
        const auto scene = zel::KivoGameDirector::initWithPuzzle(level, false);
        harness->runScene(scene);
        harness->advance(0.5);
        harness->tap({160.0f, 240.0f});  // the start card waits for a tap
        harness->advance(1.5);
        level->setLimiterAmount(1);  // the last move
        if (!dragNextChain(*scene)) return complain("no chain for the last move");
        if (!advanceUntil([&] { return scene->callItQuitsAndPowerUpsPopUp() != nullptr; }, 3.0)) {
            return complain("no offer after the last move");
        }
        harness->advance(1.5);
        const auto& buttons = scene->callItQuitsAndPowerUpsPopUp()->powerUpButtons();
        if (buttons.empty()) return complain("an offer without a power-up");
        milestones.offerTakenAt = now();
        harness->tap(centreOf(*buttons.front()));
        const auto successBox = [&] { return scene->purchaseOverlay() ? scene->purchaseOverlay()->successBox() : nullptr; };
        if (!advanceUntil([&] { return successBox() != nullptr; }, 6.0)) return complain("no success box");
        milestones.successBoxAt = now();
        harness->advance(1.0);  // the box is read
        milestones.letsPlayAt = now();
        letsPlayTapped();
        harness->tap(centreOf(*successBox()->activeButton()));
        harness->advance(1.0);
        if (scene->gameMode()->gameIsOver()) return complain("Let's Play left the round over");
        if (!dragNextChain(*scene)) return complain("no chain for the first move");
        milestones.firstMoveAt = now();
        if (!dragNextChain(*scene)) return complain("no chain for the second move");
        milestones.endAt = now();
        return true;
    }

    static bool complain(const char* what) {
        std::fprintf(stderr, "the player's path went another way: %s\n", what);
        return false;
    }

    // Runs `body` in a child process; its exit status (-1 when it ended by a signal).
    static int inChild(const std::function<int()>& body) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) ::_exit(body());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A child whose answer comes back through a pipe as plain bytes.
    template <class Answer>
    static std::optional<Answer> askChild(const std::function<bool(Answer&)>& body) {
        int ends[2];
        if (::pipe(ends) != 0) return std::nullopt;
        inChild([&] {
            ::close(ends[0]);
            Answer answer{};
            const bool good = body(answer);
            if (good) (void)!::write(ends[1], &answer, sizeof answer);
            return good ? 0 : 1;
        });
        ::close(ends[1]);
        Answer answer{};
        const bool read = ::read(ends[0], &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
        ::close(ends[0]);
        return read ? std::optional<Answer>(answer) : std::nullopt;
    }

    std::optional<Milestones> measurePath() {
        restorePristineFolder();
        return askChild<Milestones>([&](Milestones& milestones) {
            const std::string archive = zel::KivoPuzzlePlayerMe::kArchiveFileName;
            bool afterLetsPlay = false;
            plat::setWriteFaultInjector([&](plat::WriteStep step, const std::string& path) {
                ++milestones.writeSteps;
                const bool recordRename = step == plat::WriteStep::Rename && path.ends_with(archive);
                if (afterLetsPlay && recordRename && milestones.levelSaveRenameAtLetsPlay == 0) {
                    milestones.levelSaveRenameAtLetsPlay = milestones.writeSteps;
                }
                return false;
            });
            return playAroundThePurchase(milestones, [&] { afterLetsPlay = true; });
        });
    }

    // One round: the path killed at `kill`, then a fresh start on what it left.
    std::optional<Outcome> playRound(const KillPoint& kill) {
        restorePristineFolder();
        return askChild<Outcome>([&](Outcome& outcome) {
            inChild([&] {
                int steps = 0;
                plat::setWriteFaultInjector([&](plat::WriteStep, const std::string&) {
                    if (kill.writeStep && ++steps == *kill.writeStep) ::kill(::getpid(), SIGKILL);
                    return false;
                });
                if (kill.at) {
                    plat::RunLoop::main().performAfterDelay(*kill.at, [] { ::kill(::getpid(), SIGKILL); });
                }
                Milestones unused;
                playAroundThePurchase(unused, [] {});
                return 0;
            });
            plat::setWriteFaultInjector(nullptr);
            startAfresh(outcome);
            return true;
        });
    }

    int heldForPurchases() {
        const auto& me = player();
        return me.supplyCrateQuantity() - initialCrates + static_cast<int>(me.powerUpsForCurrentPuzzle().size()) +
               (me.paidPowerUpInForceForCurrentPuzzle() ? 1 : 0);
    }

    // As the program starts: leftovers of killed writes removed, the record read, the store
    // observed (it hands over its unfinished transactions), the first scene restoring the
    // interrupted level, the application active.
    void startAfresh(Outcome& outcome) {
        harness->runScene(fw::Scene::create());
        harness->step();
        plat::removeLeftoverTemporaryFiles();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        StoreScope store;
        auto delegate = std::make_shared<zel::AppDelegate>();
        delegate->setRestoreSceneBuilder([](std::shared_ptr<zel::KivoPuzzle> puzzle) -> std::shared_ptr<fw::Scene> {
            return zel::KivoGameDirector::initWithPuzzle(std::move(puzzle), true);
        });
        fw::Application::shared().setDelegate(delegate);
        harness->runScene(delegate->startScene());
        fw::Application::shared().activate();
        harness->advance(4.0);

        outcome.paid = static_cast<int>(player().grantedPurchaseCount());
        outcome.held = heldForPurchases();
        outcome.keptAfterStart = static_cast<int>(player().powerUpsForCurrentPuzzle().size());
        outcome.inForce = player().paidPowerUpInForceForCurrentPuzzle() ? 1 : 0;
        if (const auto game = std::dynamic_pointer_cast<zel::KivoGameDirector>(harness->runningScene())) {
            outcome.inPlay = !game->gameMode()->gameIsOver() && game->puzzle()->limiterAmount() > 0 ? 1 : 0;
        }
        // Killed again now: what the restored round saved holds it once still.
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        outcome.heldAfterSecondKill = heldForPurchases();
    }

    void restorePristineFolder() {
        for (const auto& entry : fs::recursive_directory_iterator(sandbox.dataDirectory())) {
            if (!entry.is_regular_file()) continue;
            const fs::path relative = fs::relative(entry.path(), sandbox.dataDirectory());
            if (!fs::exists(fs::path(pristine.path()) / relative)) fs::remove(entry.path());
        }
        fs::copy(pristine.path(), sandbox.dataDirectory(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    const double startDate = sandbox.clock().now();
    plat::ScratchFolder pristine;
    int initialCrates = 0;
};

// Every kill point, the same in every shard (the random instants from a fixed seed, so that a
// failure can be run again).
std::vector<KillPoint> killTable(const Milestones& path) {
    std::vector<KillPoint> kills = {
        // The table reaches before the payment, whichever shard plays this one.
        {"just before the offer is taken", path.offerTakenAt - kFrame, std::nullopt, false, true},
        {"during the success box", (path.successBoxAt + path.letsPlayAt) / 2, std::nullopt, true},
        {"right after Let's Play", path.letsPlayAt + 2 * kFrame, std::nullopt, true},
        {"after the first move", path.firstMoveAt + kFrame, std::nullopt, true},
        {"during the level's own save at Let's Play", std::nullopt, path.levelSaveRenameAtLetsPlay, true},
        {"not killed", std::nullopt, std::nullopt, true},
    };
    // Between every pair of writes, and inside each write before its rename.
    for (int step = 1; step <= path.writeSteps; ++step) {
        kills.push_back({"at write step " + std::to_string(step), std::nullopt, step, false});
    }
    // Instants anywhere on the path.
    std::mt19937 random(76);
    std::uniform_real_distribution<double> anywhere(0.0, path.endAt);
    for (int round = 0; round < 24; ++round) {
        const double at = anywhere(random);
        kills.push_back({"at " + std::to_string(at) + " s", at, std::nullopt, false});
    }
    return kills;
}

TEST_P(PaidPowerUpKillTest, APaidPowerUpIsNeitherLostNorDoubledWhereverTheGameIsKilled) {
    const int shard = GetParam();
    const auto path = measurePath();
    ASSERT_TRUE(path) << "the player's path, unkilled";
    ASSERT_GT(path->levelSaveRenameAtLetsPlay, 0) << "Let's Play saves the level";
    ASSERT_GT(path->offerTakenAt, kFrame) << "the offer is taken on the path";

    const std::vector<KillPoint> kills = killTable(*path);
    ASSERT_GE(kills.size(), static_cast<std::size_t>(kShards)) << "a kill point for every shard";
    for (std::size_t index = static_cast<std::size_t>(shard); index < kills.size(); index += kShards) {
        const KillPoint& kill = kills[index];
        SCOPED_TRACE(kill.name);
        const auto outcome = playRound(kill);
        ASSERT_TRUE(outcome) << "the fresh start answered";
        if (kill.afterThePayment) {
            EXPECT_EQ(outcome->paid, 1);
            EXPECT_EQ(outcome->inForce, 1) << "restored with the level, not given back";
        }
        if (kill.beforeThePayment) {
            EXPECT_EQ(outcome->paid, 0) << "nothing was paid yet";
        }
        EXPECT_LE(outcome->paid, 1);
        EXPECT_EQ(outcome->held, outcome->paid) << "held for what was paid (more: doubled, fewer: lost)";
        EXPECT_EQ(outcome->heldAfterSecondKill, outcome->paid) << "killed again once restored";
        EXPECT_EQ(outcome->keptAfterStart, 0) << "a kept power-up reaches the restored board";
        if (outcome->inForce) {
            EXPECT_EQ(outcome->inPlay, 1) << "the restored round goes on with it";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, PaidPowerUpKillTest, ::testing::Range(0, kShards),
                         [](const ::testing::TestParamInfo<int>& shard) {
                             return "shard" + std::to_string(shard.param + 1) + "of" + std::to_string(kShards);
                         });

}  // namespace
}  // namespace zeltest
