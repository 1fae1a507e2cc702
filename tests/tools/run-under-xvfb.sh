#!/bin/sh
# Runs a windowed program on a virtual X server of its own and returns the program's exit code;
# 77 (skipped) where no X server can be started here; 128+N when the script is ended by signal N
# (HUP, INT or TERM). Usage: run-under-xvfb.sh [-s "server args"] program...
#
# The server picks a free display number itself and writes it once it takes connections
# (-displayfd), so runs side by side never race for a number. xvfb-run -a guesses the number from
# lock files, and when ten guesses in a row are taken by servers started at the same moment it runs
# the program anyway, against a display nobody serves: SDL then falls back to its offscreen driver
# and the window tests skip on a busy machine. The server also never resets: a reset, each time
# the last window closes, refuses the next window a test opens while it lasts.
#
# A signal is acted on at once: the program runs in the background while the script waits for it
# (a shell runs a trap only between commands, and a foreground program is one long command); it
# gets the signal, and once it has ended the server stops. The run leaves nothing behind. Its
# folder (zel-xvfb.PID-START.* in $TMPDIR, else /tmp) is named after the script by pid and start
# time, and holds the server's files and a file each naming the watchdog, the server and the
# program the same way, each written whole (a file of its own, then renamed). The watchdog, started
# first, is the server's parent: it reads a pipe whose only writer is the script, so the pipe's
# end comes when the script ends, however it ends (SIGKILL included); the watchdog then stops the
# program if it still runs and the server, and removes the folder. What a run killed together with
# its watchdog leaves (a SIGKILL of the whole process group, at any instant), the next run sweeps:
# the folders whose script and watchdog are both gone, after stopping their program and their server
# if they still run. A process is named by its pid and its start time together, so a pid given to
# another process since is never signalled; the folders of runs still going are left alone, from
# the instant they exist (the name says whose they are) to their end.
# The functions the traps call are reached.
# shellcheck disable=SC2317
screen="-screen 0 1280x1024x24"
if [ "$1" = "-s" ]; then
  screen="$2"
  shift 2
fi
for tool in Xvfb xauth; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool not installed: skipped"; exit 77; }
done

# The start time of process $1 (clock ticks after boot, field 22 of /proc/PID/stat); fails when
# there is no such process or it has ended (a zombie its parent has not waited for yet).
start_time_of() {
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  # The command name (field 2) may hold blanks and parentheses; the fields after it do not.
  # shellcheck disable=SC2086
  set -- ${stat##*) }
  case "$1" in Z | X) return 1 ;; esac
  shift 19
  echo "$1"
}

# Writes "PID START" of process $1 to file $2, whole: a reader finds no file or all of it, never an
# empty or a half-written one.
note_process() {
  echo "$1 $(start_time_of "$1")" >"$2.part" && mv -f "$2.part" "$2"
}

# Prints pid $1 when that very process, started at $2, still runs; fails otherwise.
process_runs() {
  [ -n "$1" ] && [ -n "$2" ] && start="$(start_time_of "$1")" && [ "$start" = "$2" ] && echo "$1"
}

# Prints the pid noted in file $1 when that very process still runs; fails otherwise.
noted_process_runs() {
  noted="$(cat "$1" 2>/dev/null)" || return 1
  process_runs "${noted%% *}" "${noted#* }"
}

# Prints "PID START" of the script that made run folder $1, read from its name
# (zel-xvfb.PID-START.XXXXXX); fails for a name of any other shape.
script_of() {
  named="${1##*/zel-xvfb.}"
  named="${named%.*}"
  case "${named%%-*}" in '' | *[!0-9]*) return 1 ;; esac
  case "${named#*-}" in '' | *[!0-9]*) return 1 ;; esac
  echo "${named%%-*} ${named#*-}"
}

# Whether process $1 is the X server of the run folder $2: an Xvfb reading that folder's cookies.
is_server_of() {
  arguments="$(tr '\0' '\n' 2>/dev/null <"/proc/$1/cmdline")" || return 1
  case "${arguments%%
*}" in
    Xvfb | */Xvfb) ;;
    *) return 1 ;;
  esac
  printf '%s\n' "$arguments" | grep -qxF -- "$2/server-auth"
}

# Stops the program and the server of run folder $1 where they still run.
stop_processes_of() {
  if pid="$(noted_process_runs "$1/program.pid")"; then kill -TERM "$pid" 2>/dev/null; fi
  if pid="$(noted_process_runs "$1/server.pid")" && is_server_of "$pid" "$1"; then kill -TERM "$pid" 2>/dev/null; fi
}

# Removes what runs killed together with their watchdog left. A folder's name says whose it is from
# its first instant, so a run that is starting keeps its folder, and one killed before it noted
# anything leaves an empty folder that is swept.
sweep_leftover_runs() {
  for folder in "$tmp"/zel-xvfb.*; do
    if [ ! -d "$folder" ] || [ ! -O "$folder" ]; then continue; fi
    script="$(script_of "$folder")" || continue
    process_runs "${script% *}" "${script#* }" >/dev/null && continue
    noted_process_runs "$folder/watchdog.pid" >/dev/null && continue
    stop_processes_of "$folder"
    rm -rf "$folder"
  done
}

# The watchdog (a background subshell): starts the server, then reads the pipe on fd 5 until its
# end and ends the run. A background subshell starts with INT ignored; it ignores the hang-up and
# TERM too, once the server (which keeps them) has started, so that a signal to the whole process
# group leaves it to finish.
watch_over_the_run() {
  exec 4>&- 6<&- 7>&- 8<&-
  # $screen is split into its words on purpose.
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 $screen -nolisten tcp -noreset -auth "$work/server-auth" 3>"$work/display" \
    2>"$work/server.log" 5<&- &
  server=$!
  note_process "$server" "$work/server.pid"
  trap '' HUP TERM
  while read -r _ <&5; do :; done
  if pid="$(noted_process_runs "$work/program.pid")"; then kill -TERM "$pid" 2>/dev/null; fi
  kill -TERM "$server" 2>/dev/null
  # The server removes its lock file and socket as it exits.
  wait "$server"
  rm -rf "$work"
}

# At the script's end: the watchdog ends the run once the pipe closes, and the script waits for it,
# so that the server has stopped and the folder is gone when the script returns.
end_run() {
  if [ -n "$watchdog" ]; then
    exec 4>&-
    wait "$watchdog"
  else
    rm -rf "$work"
  fi
}

tmp="${TMPDIR:-/tmp}"
sweep_leftover_runs
watchdog=""
trap end_run EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# The script's start time: a subshell's $$ is the script's pid.
work="$(mktemp -d "$tmp/zel-xvfb.$$-$(start_time_of $$).XXXXXX")" || exit 1
mkfifo "$work/alive" "$work/display" "$work/noted" || exit 1
# Two pipes, the script's end of each opened read-write so that no opening waits for the other
# side. The watchdog's: fd 4 is the script's end, fd 5 the watchdog's. The program's: fd 7 the
# script's end, which says when the program's pid is noted, fd 8 the program's. Fd 6 keeps the
# script's input for the program, as a background command starts on /dev/null.
# shellcheck disable=SC2094
exec 4<>"$work/alive" 5<"$work/alive" 6<&0 7<>"$work/noted" 8<"$work/noted"
watch_over_the_run &
watchdog=$!
note_process "$watchdog" "$work/watchdog.pid"
exec 5<&-

# A fresh cookie, so no other local program reaches the test's server. The server takes every
# cookie in its file whatever display the entry names; the program's own file names the display
# once it is known.
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
: >"$work/server-auth"
: >"$work/program-auth"
xauth -q -f "$work/server-auth" add :0 . "$cookie" || exit 1
# Returns when the server says its number, or at once with nothing when it ends without one.
number=""
read -r number <"$work/display"
if [ -z "$number" ]; then
  echo "Xvfb did not start:"
  cat "$work/server.log"
  exit 1
fi
xauth -q -f "$work/program-auth" add ":$number" . "$cookie" || exit 1

# A background command starts with INT and QUIT ignored; GNU env gives the program them back. Where
# env cannot, the program is sent TERM in place of INT.
restore_signals=""
interrupt=INT
if env --default-signal=INT true 2>/dev/null; then
  restore_signals="env --default-signal=INT,QUIT"
else
  interrupt=TERM
fi
caught=""
forwarded=""
program=""
interrupted=""
# Records the exit code $1 and sends the program signal $2 (once it runs).
on_signal() {
  caught=$1
  forwarded=$2
  interrupted=yes
  if [ -n "$program" ]; then kill -s "$2" "$program" 2>/dev/null; fi
}
trap 'on_signal 129 HUP' HUP
trap 'on_signal 130 "$interrupt"' INT
trap 'on_signal 143 TERM' TERM
# The program starts once its pid is noted, for the watchdog to find it, and never when the script
# ends before (the pipe's end, with no line).
# ZEL_XSERVER_PID: the benchmarks read the server's processor time (bench/XServerTime.h).
server_noted="$(cat "$work/server.pid" 2>/dev/null)" || server_noted=""
# shellcheck disable=SC2086
DISPLAY=":$number" XAUTHORITY="$work/program-auth" ZEL_XSERVER_PID="${server_noted%% *}" $restore_signals \
  sh -c 'read -r _ <&8 && exec "$@" 8<&-' program "$@" <&6 4>&- 6<&- 7>&- &
program=$!
note_process "$program" "$work/program.pid"
echo noted >&7
exec 7>&- 8<&-
# A signal that came while the program was starting.
if [ -n "$forwarded" ]; then kill -s "$forwarded" "$program" 2>/dev/null; fi
# A trapped signal ends a wait early; the program's own end is the wait that no signal broke.
status=0
while :; do
  interrupted=""
  wait "$program"
  status=$?
  [ -n "$interrupted" ] || break
done
if [ -n "$caught" ]; then exit "$caught"; fi
exit "$status"
