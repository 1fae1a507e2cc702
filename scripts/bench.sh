#!/usr/bin/env bash
# Regenerates every figure of docs/PERFORMANCE.md: builds the benchmark programs (Release) and
# runs each under a virtual display big enough for the iPad's window, writing each program's
# console table and JSON into one folder (default build/bench-results/<date>), with the machine's
# load average beside them. Extra arguments go to every program (e.g. --benchmark_filter=Traverse).
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZEL_BENCH_BUILD_DIR:-$root/build/bench}"
out="${ZEL_BENCH_OUT:-$root/build/bench-results/$(date +%Y%m%d-%H%M%S)}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
programs=(replayed_scenes real_scenes render_ratios turned_sprites board_pieces frame visual_nodes ui_look)

"$root/scripts/install-deps.sh"
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed (Debian: xvfb)"; exit 1; }
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF -DZEL_BUILD_BENCHMARKS=ON \
    >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
fi
targets=(zel_assets zelvane)
for program in "${programs[@]}"; do targets+=("bench_$program"); done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

mkdir -p "$out"
for program in "${programs[@]}"; do
  echo "== bench_$program (load: $(cut -d' ' -f1-3 /proc/loadavg))" | tee -a "$out/load.txt"
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1600x2200x24" "$build/bin/bench_$program" \
    --benchmark_out="$out/$program.json" --benchmark_out_format=json "$@" 2>"$out/$program.log" |
    tee "$out/$program.txt"
done
echo "== done (load: $(cut -d' ' -f1-3 /proc/loadavg)); results in $out" | tee -a "$out/load.txt"
