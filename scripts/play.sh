#!/usr/bin/env bash
# Sets up a fresh machine, builds the Release configuration and starts the game.
# Extra arguments go to the game (see `zelvane --help`).
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
echo "Checking the Debian packages the game needs..."
"$root/scripts/install-deps.sh"

build="${ZEL_BUILD_DIR:-$root/build/release}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p "$build"
echo "Configuring the Release build in $build..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF -DZEL_BUILD_BENCHMARKS=OFF \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
echo "Building the game ($jobs jobs)..."
cmake --build "$build" -j "$jobs" --target zelvane zelvane-levels
exec "$build/bin/zelvane" "$@"
