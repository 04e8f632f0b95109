#!/usr/bin/env bash
# Sets up, builds the program and shows Meridane at work in its demonstration:
# a simulated receiver on COM1 and a simulated clock, so nothing on this
# computer changes. With a display it opens the window; without one it runs
# the same demonstration's synchronisation and capture on the command line.
# Only what this runs is installed and built: the program, its help and the
# receiver simulator; ./test.sh adds the tests.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
# A first configuration leaves the tests and benchmarks out, which need
# packages of their own; one that ./test.sh made keeps them.
options=()
[[ -f build/CMakeCache.txt ]] || options=(-DMERIDANE_BUILD_TESTS=OFF -DMERIDANE_BUILD_BENCH=OFF)
cmake -S . -B build -G Ninja "${options[@]}" >/dev/null
cmake --build build --target Zentrik meridane_help nmea-sim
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
