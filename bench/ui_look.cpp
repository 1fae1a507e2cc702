// How cheap the look's hottest questions are: the iPad test (asked at almost every layout
// decision), a dot colour lookup, and building a theme (done on every level switch).
#include <benchmark/benchmark.h>

#include "fw/Director.h"
#include "model/KPDeviceHelper.h"
#include "ui/KPThemeManager.h"

namespace {

void BM_IsIPad(benchmark::State& state) {
    fw::Director::shared().setWinSize({768.0f, 1024.0f});
    for (auto _ : state) benchmark::DoNotOptimize(zel::KPDeviceHelper::isiPad());
}
BENCHMARK(BM_IsIPad);

void BM_DotColorViaIndex(benchmark::State& state) {
    zel::KPThemeManager manager;
    int index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.getDotColorViaIndex(index));
        index = (index + 1) % 10;
    }
}
BENCHMARK(BM_DotColorViaIndex);

void BM_BuildTheme(benchmark::State& state) {
    zel::KPThemeType type = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zel::KPThemeManager::themeOfType(type, false));
        type = (type + 1) % zel::KPThemeManager::kThemeCount;
    }
}
BENCHMARK(BM_BuildTheme);

}  // namespace

BENCHMARK_MAIN();
