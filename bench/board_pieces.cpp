// What the board's pieces cost: making one of each dot and tile code (a board is laid from a few
// dozen of them, refills make more every move), and one frame of a full board whose animated
// pieces (flames, pulses, dynamite, portals) step their frames; and one square move on a 6 x 6 board,
// headless, from the finger down to the board at rest (the rules with the frames they step, nothing
// drawn).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/Dot.h"
#include "board/DotConnection.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoBoardTile.h"
#include "fw/RenderBackend.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "platform/TestSandbox.h"
#include "render/CairoRenderBackend.h"

namespace {

const int kDotCodes[] = {-1, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 20, 21, 22, 23, 24, 30, 31, 32, 33, 34};
const int kTileCodes[] = {8, 1, 2, 3, 7, 9, 10, 12, 15, 18, 25, 27, 30, 45};

void BM_MakeDot(benchmark::State& state) {
    plat::TestSandbox sandbox;
    fw::TestHarness harness;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zel::Dot::dotViaIndex(kDotCodes[i]));
        i = (i + 1) % std::size(kDotCodes);
    }
}
BENCHMARK(BM_MakeDot);

void BM_MakeTile(benchmark::State& state) {
    plat::TestSandbox sandbox;
    fw::TestHarness harness;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zel::KivoBoardTile::tileViaIndex(kTileCodes[i]));
        i = (i + 1) % std::size(kTileCodes);
    }
}
BENCHMARK(BM_MakeTile);

// A 9 x 9 board of zezu over tiles, every kind mixed in, stepped one 1/60 s frame at a time.
void BM_FullBoardFrame(benchmark::State& state) {
    plat::TestSandbox sandbox;
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    harness.runScene(scene);
    for (int cell = 0; cell < 81; ++cell) {
        const fw::Vec2 at{20.0f + 39.0f * static_cast<float>(cell % 9), 20.0f + 39.0f * static_cast<float>(cell / 9)};
        auto tile = zel::KivoBoardTile::tileViaIndex(kTileCodes[cell % std::size(kTileCodes)]);
        tile->setPosition(at);
        scene->addChild(tile);
        auto dot = zel::Dot::dotViaIndex(kDotCodes[cell % std::size(kDotCodes)]);
        dot->setPosition(at);
        scene->addChild(dot);
    }
    for (auto _ : state) harness.step();
}
BENCHMARK(BM_FullBoardFrame);

// Colours 0-4 with no two neighbours alike, but a 2 x 2 square of colour 2 at the bottom left.
zel::Layout squareBoard() {
    const int colours[6][6] = {{2, 2, 0, 1, 3, 4}, {2, 2, 1, 3, 4, 0}, {0, 1, 3, 4, 0, 1},
                               {1, 3, 4, 0, 1, 3}, {3, 4, 0, 1, 3, 4}, {4, 0, 1, 3, 4, 0}};
    zel::Layout layout;
    for (const auto& row : colours) layout.emplace_back(std::begin(row), std::end(row));
    return layout;
}

void BM_SquareMoveRules(benchmark::State& state) {
    plat::TestSandbox sandbox;
    fw::TestHarness harness;
    auto scene = fw::Scene::create();
    harness.runScene(scene);
    const zel::Layout layout = squareBoard();
    const std::pair<int, int> loop[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene->removeAllChildren();
        auto grid = zel::KivoGameBoardGrid::makeGrid<zel::KivoGameBoardGrid>(0);
        grid->setContentSize({320.0f, 480.0f});
        scene->addChild(grid);
        grid->initializeGridWithLayout(layout, 7);
        harness.advance(1.0);
        const auto at = [&](std::pair<int, int> cell) {
            return grid->convertToWorldSpace(grid->positionOfCell(cell.first, cell.second));
        };
        state.ResumeTiming();
        harness.touchBegan(at(loop[0]));
        harness.step();
        for (std::size_t i = 1; i < std::size(loop); ++i) {
            harness.touchMoved(at(loop[i]));
            harness.step();
        }
        harness.touchEnded(at(loop[0]));
        do {
            harness.step();
            ++frames;
        } while (grid->moveParams().isAnimatingAfterMove());
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SquareMoveRules)->Unit(benchmark::kMicrosecond);

}  // namespace

// With the game's renderer: pieces' images are decoded once and then found in the cache, as in the
// game (without one each ask for an image would look at its file again).
int main(int argc, char** argv) {
    fw::installRenderBackend(std::make_unique<render::CairoRenderBackend>());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
