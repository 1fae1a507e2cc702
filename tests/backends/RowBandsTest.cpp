// Row work cut into bands that helper threads work beside the caller: every row is worked exactly
// once, in bands no smaller than asked, whoever calls and however the calls nest. Every other
// test of this program draws with small bands (see SmallBands), so the canvas's pixels are held
// to their references with the work cut as a large picture's is.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "render/RowBands.h"

namespace {

// Pictures in these tests are small: cut into bands of a few rows all the same, so that every
// pixel test draws through the helpers.
class SmallBands : public ::testing::Environment {
public:
    void SetUp() override { render::RowBands::shared().setLeastBandPixels(256); }
};
[[maybe_unused]] ::testing::Environment* const smallBands = ::testing::AddGlobalTestEnvironment(new SmallBands);

// The bands `run` works (it is handed the work), in any order.
std::vector<std::pair<int, int>> bandsOf(const std::function<void(const render::RowBands::Work&)>& run) {
    std::mutex mutex;
    std::vector<std::pair<int, int>> worked;
    run([&](int from, int to) {
        std::lock_guard lock(mutex);
        worked.emplace_back(from, to);
    });
    return worked;
}

// The bands a run works, in any order.
std::vector<std::pair<int, int>> bandsWorked(render::RowBands& bands, int rows, int leastRows) {
    return bandsOf([&](const render::RowBands::Work& work) { bands.run(rows, leastRows, work); });
}

// Every row of [0, rows) in exactly one band.
void expectEveryRowOnce(std::vector<std::pair<int, int>> worked, int rows) {
    std::vector<int> times(static_cast<std::size_t>(rows), 0);
    for (const auto& [from, to] : worked) {
        ASSERT_LE(0, from);
        ASSERT_LT(from, to);
        ASSERT_LE(to, rows);
        for (int row = from; row < to; ++row) ++times[static_cast<std::size_t>(row)];
    }
    for (int row = 0; row < rows; ++row) EXPECT_EQ(times[static_cast<std::size_t>(row)], 1) << "row " << row;
}

TEST(RowBandsTest, EveryRowIsWorkedOnceInBandsNoSmallerThanAskedAtMostFourPerThread) {
    struct Case {
        const char* name;
        int helpers, rows, leastRows;
        std::size_t bands;
    };
    const Case cases[] = {
        {"no rows", 3, 0, 1, 0},
        {"fewer rows than the least band", 3, 10, 16, 1},
        {"room for two bands", 3, 33, 16, 2},
        {"room for six bands", 3, 100, 16, 6},
        {"four bands per thread", 3, 1000, 16, 16},
        {"rows that do not divide evenly", 3, 1001, 7, 16},
        {"one helper", 1, 1000, 16, 8},
        {"no helper", 0, 1000, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::RowBands bands(c.helpers);
        EXPECT_EQ(bands.bandsFor(c.rows, c.leastRows), static_cast<int>(c.bands));
        // Twice: the second job finds the helpers started by the first.
        for (int run = 0; run < 2; ++run) {
            const auto worked = bandsWorked(bands, c.rows, c.leastRows);
            EXPECT_EQ(worked.size(), c.bands);
            expectEveryRowOnce(worked, c.rows);
            if (worked.size() > 1) {
                for (const auto& [from, to] : worked) EXPECT_GE(to - from, c.leastRows);
            }
        }
    }
}

TEST(RowBandsTest, ARunInsideABandOrBesideAnotherCallersRunIsWorkedByItsCaller) {
    render::RowBands bands(3);
    // Nested: each band's own run works its rows in one piece, on the band's thread.
    std::mutex mutex;
    std::vector<std::pair<int, int>> inner;
    bands.run(400, 10, [&](int, int) {
        const std::thread::id outer = std::this_thread::get_id();
        bands.run(100, 1, [&](int from, int to) {
            EXPECT_EQ(std::this_thread::get_id(), outer);
            std::lock_guard lock(mutex);
            inner.emplace_back(from, to);
        });
    });
    EXPECT_EQ(inner.size(), static_cast<std::size_t>(bands.bandsFor(400, 10)));
    for (const auto& band : inner) EXPECT_EQ(band, std::make_pair(0, 100));

    // Two callers at once: each job's rows are all worked, once, whichever thread works them.
    const auto caller = [&] {
        for (int i = 0; i < 200; ++i) expectEveryRowOnce(bandsWorked(bands, 97 + i % 5, 3), 97 + i % 5);
    };
    std::thread other(caller);
    caller();
    other.join();
}

TEST(RowBandsTest, HelpersCountTheProcessorTimeOfTheirBands) {
    render::RowBands bands(2);
    EXPECT_EQ(bands.helperCpuSeconds(), 0.0);
    // Work long enough for a helper to take a band: each band spins until every band began.
    std::mutex mutex;
    int began = 0;
    bands.run(3, 1, [&](int, int) {
        {
            std::lock_guard lock(mutex);
            ++began;
        }
        while (true) {
            std::lock_guard lock(mutex);
            if (began == 3) break;
        }
    });
    EXPECT_GT(bands.helperCpuSeconds(), 0.0);
}

// A benchmark runs the game in forked children after it drew in the parent: a child has none of
// the helpers, whose lock it may have inherited held; its runs are worked by the child alone.
TEST(RowBandsTest, AChildForkedAfterTheHelpersStartedWorksItsRowsAlone) {
    render::RowBands& shared = render::RowBands::shared();
    if (shared.helpers() == 0) GTEST_SKIP() << "one core: no helpers to fork away from";
    expectEveryRowOnce(bandsWorked(shared, 4000, 1), 4000);  // the helpers are started
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto worked = bandsWorked(shared, 4000, 1);
        const bool alone = worked.size() == 1 && worked[0] == std::make_pair(0, 4000);
        _exit(alone ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent's helpers are as they were.
    EXPECT_GT(bandsWorked(shared, 4000, 1).size(), 1u);
}

}  // namespace

namespace {

// A larger frame is cut into bands of fewer pixels, in proportion to its pixels, down to a
// quarter; the phone's frames and smaller keep the default.
TEST(RowBandsLeastBandTest, ALargerFrameIsCutIntoBandsOfFewerPixels) {
    using render::RowBands;
    const struct {
        int w, h, least;
    } cases[] = {
        {320, 480, RowBands::kLeastBandPixels},        {640, 1136, RowBands::kLeastBandPixels},
        {1280, 1136, RowBands::kLeastBandPixels / 2},  {1280, 2272, RowBands::kLeastBandPixels / 4},
        {1536, 2048, RowBands::kLeastBandPixels / 4},  {4096, 4096, RowBands::kLeastBandPixels / 4},
        {0, 0, RowBands::kLeastBandPixels},            {-5, 100, RowBands::kLeastBandPixels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(RowBands::leastBandPixelsFor(c.w, c.h), c.least);
    }
}

// Small bands for a large frame leave small jobs whole: a job under the least cut job's pixels is
// one band, a job at it or above is cut into bands of the least band's pixels.
TEST(RowBandsLeastBandTest, AJobUnderTheLeastCutIsOneBandAndALargerOneIsCutFinely) {
    render::RowBands bands(3);
    bands.setLeastBandPixels(100, 2000);
    const auto worked = [&](int rows, int width) {
        return bandsOf([&](const render::RowBands::Work& work) { bands.runPixelRows(rows, width, work); });
    };
    const auto small = worked(39, 50);  // 1,950 pixels
    ASSERT_EQ(small.size(), 1u);
    EXPECT_EQ(small[0], std::make_pair(0, 39));
    const auto large = worked(40, 50);  // 2,000 pixels: bands of at least 2 rows
    EXPECT_GT(large.size(), 1u);
    expectEveryRowOnce(large, 40);
    for (const auto& [from, to] : large) EXPECT_GE(to - from, 2);
}

}  // namespace
