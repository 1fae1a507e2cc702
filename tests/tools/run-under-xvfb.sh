#!/bin/sh
# Runs a windowed program on a virtual X server of its own and returns the program's exit code;
# 77 (skipped) where no X server can be started here. Usage: run-under-xvfb.sh [-s "server args"] program...
#
# The server picks a free display number itself and writes it once it takes connections
# (-displayfd), so runs side by side never race for a number. xvfb-run -a guesses the number from
# lock files, and when ten guesses in a row are taken by servers started at the same moment it runs
# the program anyway, against a display nobody serves: SDL then falls back to its offscreen driver
# and the window tests skip on a busy machine. The server also never resets: a reset, each time
# the last window closes, refuses the next window a test opens while it lasts.
screen="-screen 0 1280x1024x24"
if [ "$1" = "-s" ]; then
  screen="$2"
  shift 2
fi
for tool in Xvfb xauth; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool not installed: skipped"; exit 77; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/zel-xvfb.XXXXXX")" || exit 1
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    # The server removes its lock file and socket as it exits.
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# A fresh cookie, so no other local program reaches the test's server. The server takes every
# cookie in its file whatever display the entry names; the program's own file names the display
# once it is known.
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
: >"$work/server-auth"
: >"$work/program-auth"
xauth -q -f "$work/server-auth" add :0 . "$cookie" || exit 1
mkfifo "$work/display" || exit 1
# $screen is split into its words on purpose.
# shellcheck disable=SC2086
Xvfb -displayfd 3 $screen -nolisten tcp -noreset -auth "$work/server-auth" 3>"$work/display" 2>"$work/server.log" &
server=$!
# Returns when the server says its number, or at once with nothing when it ends without one.
number=""
read -r number <"$work/display"
if [ -z "$number" ]; then
  echo "Xvfb did not start:"
  cat "$work/server.log"
  exit 1
fi
xauth -q -f "$work/program-auth" add ":$number" . "$cookie" || exit 1

# ZEL_XSERVER_PID: the benchmarks read the server's processor time (bench/XServerTime.h).
DISPLAY=":$number" XAUTHORITY="$work/program-auth" ZEL_XSERVER_PID="$server" "$@"
