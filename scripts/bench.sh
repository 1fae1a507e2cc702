#!/usr/bin/env bash
# Regenerates every figure of docs/PERFORMANCE.md and of the README's "How it performs": builds the
# benchmark programs (Release) and runs each under a virtual display big enough for the iPad's
# window, writing each program's console table and JSON into one folder (default
# build/bench-results/<date>), with the conditions they were taken in (conditions.txt: the date,
# the machine's cores and load average before each program, the kernel's transparent huge pages).
# Extra arguments go to every program (e.g. --benchmark_filter=Traverse).
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's parallel jobs (default: every core).
# ZEL_BENCH_CPUS=6,7 runs the programs, their display and the game they start on those cores only
# (taskset), away from whatever else the machine runs; ZEL_BENCH_LOCK=<file> holds that file's lock
# (flock) while each program runs, where others take turns measuring on the same cores.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZEL_BENCH_BUILD_DIR:-$root/build/bench}"
out="${ZEL_BENCH_OUT:-$root/build/bench-results/$(date +%Y%m%d-%H%M%S)}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
programs=(replayed_scenes player_path real_scenes render_ratios turned_sprites board_pieces frame visual_nodes ui_look)

"$root/scripts/install-deps.sh"
command -v Xvfb >/dev/null || { echo "Xvfb is needed (Debian: xvfb)"; exit 1; }
# The player's path moves the pointer through the X server as a finger would.
if ! command -v xdotool >/dev/null; then
  echo "Installing xdotool (the player's path benchmark flicks the map with it)"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends xdotool >/dev/null
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF -DZEL_BUILD_BENCHMARKS=ON \
    >"$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
fi
targets=(zel_assets zelvane)
for program in "${programs[@]}"; do targets+=("bench_$program"); done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

pin=()
if [ -n "${ZEL_BENCH_LOCK:-}" ]; then pin=(flock "$ZEL_BENCH_LOCK"); fi
if [ -n "${ZEL_BENCH_CPUS:-}" ]; then pin+=(taskset -c "$ZEL_BENCH_CPUS"); fi
mkdir -p "$out"
{
  echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "tree: $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)"
  echo "cores: $(nproc --all) in the machine; programs on ${ZEL_BENCH_CPUS:-every core}"
  echo "processor: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
  echo "kernel: $(uname -r); transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled 2>/dev/null || echo none)"
  echo "display: Xvfb; renderers: SDL's software renderer, and OpenGL where SDL has it (llvmpipe without a graphics device)"
} | tee "$out/conditions.txt"
for program in "${programs[@]}"; do
  # The load is read once the lock is held, right before the program starts.
  "${pin[@]}" env SDL_AUDIODRIVER=dummy bash -c '
    echo "== bench_$1 ($(date -u +%H:%M) UTC, load: $(cut -d" " -f1-3 /proc/loadavg))" >>"$2/conditions.txt"
    shift 2
    exec sh "$@"' - "$program" "$out" "$root/tests/tools/run-under-xvfb.sh" -s "-screen 0 1600x2200x24" \
    "$build/bin/bench_$program" \
    --benchmark_out="$out/$program.json" --benchmark_out_format=json "$@" 2>"$out/$program.log" |
    tee "$out/$program.txt"
done
echo "== done (load: $(cut -d' ' -f1-3 /proc/loadavg)); results in $out" | tee -a "$out/conditions.txt"
