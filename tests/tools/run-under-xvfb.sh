#!/bin/sh
# Runs a windowed program on a virtual X server; exit code 77 (skipped) when there is none.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not installed: skipped"; exit 77; }
exec xvfb-run -a "$@"
