#!/usr/bin/env bash
# Takes docs/main-window.png: the program's window as it starts with nothing
# stored, on a virtual display (xvfb-run) at the toolkit's default font. It
# runs the benchmark's start-up probe, which is Zentrik on the simulated clock.
#
#   xvfb-run -a -s "-screen 0 1024x768x24" docs/take_screenshot.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
HOME=$(mktemp -d)
export HOME
export XDG_CONFIG_HOME=$HOME/config
"$build/bench/zentrik_start_probe" &
pid=$!
trap 'kill $pid; rm -rf "$HOME"' EXIT
for _ in $(seq 50); do
  window=$(xdotool search --name '^Meridane$' 2>/dev/null | head -1) && [[ -n $window ]] && break
  sleep 0.1
done
sleep 1
import -window "$window" docs/main-window.png
