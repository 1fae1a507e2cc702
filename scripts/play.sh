#!/usr/bin/env bash
# Sets up a fresh machine, builds the Release configuration and starts the game.
# Extra arguments go to the game (see `zelvane --help`).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="${ZEL_BUILD_DIR:-$root/build/release}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF -DZEL_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zelvane
exec "$build/bin/zelvane" "$@"
