#!/usr/bin/env bash
# Sets up, builds everything and runs Meridane.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup
cmake -S . -B build -G Ninja >/dev/null
cmake --build build
# Until the window lands, show the receiver simulator at work for a few seconds.
exec build/tools/nmea-sim/nmea-sim --echo --duration 5
