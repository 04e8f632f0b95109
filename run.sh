#!/usr/bin/env bash
# Sets up, builds everything and shows Meridane at work in its demonstration:
# a simulated receiver on COM1 and a simulated clock, so nothing on this
# computer changes. With a display it opens the window; without one it runs
# the same demonstration's synchronisation and capture on the command line.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
  # Arguments go to the program: ./run.sh StartUp starts it in the tray.
  exec build/app/Zentrik --simulate "$@"
fi
echo "No display: the demonstration on the command line."
status=0
build/app/Zentrik --simulate --sync-once || status=$?
echo
build/app/Zentrik --simulate --read-port || status=$?
exit "$status"
