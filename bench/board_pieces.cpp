// What the board's pieces cost: making one of each dot and tile code (a board is laid from a few
// dozen of them, refills make more every move), and one frame of a full board whose animated
// pieces (flames, pulses, dynamite, portals) step their frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "fw/Scene.h"
#include "fw/TestHarness.h"
#include "platform/TestSandbox.h"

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

}  // namespace

BENCHMARK_MAIN();
