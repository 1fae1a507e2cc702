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
# A build folder configured before (its build files are there) is only built: the build itself configures again when a CMake
# file changed. A new one uses Ninja, whose check of a build with nothing to do takes a fraction of
# a second (Make's takes many seconds over this project's targets).
if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  echo "Configuring the Release build in $build..."
  generator=(-G Ninja)
  # A folder configured before with another generator keeps it (CMake refuses a change).
  [ -f "$build/CMakeCache.txt" ] && generator=()
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF \
    -DZEL_BUILD_BENCHMARKS=OFF >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
fi
echo "Building the game ($jobs jobs)..."
cmake --build "$build" -j "$jobs" --target zelvane zelvane-levels
exec "$build/bin/zelvane" "$@"
