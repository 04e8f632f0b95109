#!/usr/bin/env bash
# Takes docs/main-window.png and docs/main-window-scale-1.5.png: the program's
# window as it starts with nothing stored, on a virtual display (xvfb-run) at
# the toolkit's default font, at scale factor 1 and at 1.5 (QT_SCALE_FACTOR,
# as a desktop with a fractional scale sets it). It runs the benchmark's
# start-up probe, which is Zentrik on the simulated clock.
#
#   xvfb-run -a -s "-screen 0 1600x1200x24" docs/take_screenshot.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
HOME=$(mktemp -d)
export HOME
export XDG_CONFIG_HOME=$HOME/config
pid=
trap '[[ -z $pid ]] || kill $pid; rm -rf "$HOME"' EXIT

shoot() { # scale file
  QT_SCALE_FACTOR=$1 "$build/bench/zentrik_start_probe" &
  pid=$!
  local window=
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name '^Meridane$' 2>/dev/null | head -1) && [[ -n $window ]] && break
    sleep 0.1
  done
  sleep 1
  import -window "$window" "$2"
  kill $pid
  wait $pid 2>/dev/null || true
  pid=
}
shoot 1 docs/main-window.png
shoot 1.5 docs/main-window-scale-1.5.png
