#!/bin/sh
# The new player's map at rest as a player meets it: `zelvane` started on fresh data, Play tapped
# through xdotool once the home scene has faded in, then, from SETTLE seconds after the tap, SPAN
# seconds at rest. Prints the frames the window ran and presented (from ZEL_FRAME_TRACE, by the
# end of each frame's work on CLOCK_MONOTONIC) and the game's processor time over the span
# (/proc/PID/stat) as a share of a core.
# Runs on a display of its own, large enough for the view unscaled, e.g. for the retina iPad:
#   tests/tools/run-under-xvfb.sh -s "-screen 0 1600x2200x24" bench/map_at_rest_window.sh \
#       build/rel/bin/zelvane ipadretina 1536 2048
# Usage: map_at_rest_window.sh ZELVANE DEVICE PIXELS_WIDE PIXELS_HIGH [SETTLE [SPAN]]
set -eu
game=$1 device=$2 wide=$3 high=$4 settle=${5:-10} span=${6:-30}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zel-map-rest.XXXXXX")
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT

monotonic() { python3 -c 'import time; print(time.monotonic())'; }
# User and system time of the process, in seconds.
cpu() { awk -v tck="$(getconf CLK_TCK)" '{ print ($14 + $15) / tck }' "/proc/$1/stat"; }

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} ZELVANE_DATA_DIR="$scratch/data" ZELVANE_CACHE_DIR="$scratch/cache" \
    ZEL_FRAME_TRACE="$scratch/frames.txt" "$game" --device "$device" >"$scratch/game.log" 2>&1 &
pid=$!
waited=0
until grep -q "first frame shown" "$scratch/game.log"; do
    sleep 0.2
    waited=$((waited + 1))
    if [ "$waited" -gt 300 ]; then echo "no first frame: $(cat "$scratch/game.log")" >&2; exit 1; fi
done
window=$(xdotool search --onlyvisible --pid "$pid" | head -n 1)
sleep 7  # the home scene's elements and backdrop fade in
xdotool mousemove --window "$window" $((wide / 2)) $((high / 2)) click 1
sleep "$settle"
from=$(monotonic) cpuFrom=$(cpu "$pid")
sleep "$span"
to=$(monotonic) cpuTo=$(cpu "$pid")
awk -v from="$from" -v to="$to" -v cpu="$(echo "$cpuTo - $cpuFrom" | bc -l)" '
    $2 >= from && $2 <= to { run++; presented += $5 }
    END { span = to - from;
          printf "span %.1f s: %d frames run (%.2f a second), %d presented, game %.2f %% of a core\n",
                 span, run, run / span, presented, 100 * cpu / span }' "$scratch/frames.txt"
