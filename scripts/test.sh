#!/usr/bin/env bash
# Sets up a fresh machine, builds the Debug configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test headless through CTest. Before the tests, clang builds
# the whole tree again (game, tools, tests and benchmarks) without running the suite a second time, so
# that code only one of the two supported compilers accepts fails here; ZEL_CLANG_BUILD=0 leaves it out.
# CMAKE_BUILD_PARALLEL_LEVEL limits the build's and the tests' parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
echo "Checking the Debian packages the build needs..."
"$root/scripts/install-deps.sh"

build="${ZEL_BUILD_DIR:-$root/build/debug}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p "$build"
echo "Configuring the Debug build with sanitizers in $build..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZEL_SANITIZE=ON -DZEL_BUILD_BENCHMARKS=ON \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
echo "Building ($jobs jobs)..."
cmake --build "$build" -j "$jobs"

if [ "${ZEL_CLANG_BUILD:-1}" != "0" ]; then
  clang_build="${ZEL_CLANG_BUILD_DIR:-$root/build/clang}"
  mkdir -p "$clang_build"
  echo "Configuring the clang build (compiled only, the suite is not run again) in $clang_build..."
  CC=clang CXX=clang++ cmake -S "$root" -B "$clang_build" -DCMAKE_BUILD_TYPE=Debug -DZEL_BUILD_BENCHMARKS=ON \
    >"$clang_build/configure.log" 2>&1 || { cat "$clang_build/configure.log"; exit 1; }
  echo "Building with clang ($jobs jobs)..."
  cmake --build "$clang_build" -j "$jobs"
fi

# gcc 12's sanitizer runtime misreads the thread-local blocks of libraries opened at run time
# (libjpeg's, opened through SDL_image) and its leak check then crashes at exit; without that
# interception the blocks are still scanned, reached through each thread's own static TLS.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
echo "Running the tests ($jobs at a time)..."
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300

