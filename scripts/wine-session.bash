# Sourced by the scripts that run the Windows build under Wine: a temporary
# directory with a private Wine prefix and home, a virtual display (Xvfb) of
# their own, and receiver simulators on pseudo-terminals that Wine's port map
# (HKLM\Software\Wine\Ports) makes COM ports. Every wait is bounded; on exit
# Wine's server and only the processes started here are stopped, and the
# directory goes.
#
#   source scripts/wine-session.bash NAME   (NAME names the temporary directory)
#   start_display; fresh_prefix
#   start_simulator OPTIONS...; map_com_port COMn "$device"; ...; apply_port_map

work=$(mktemp -d "/tmp/meridane-$1-XXXXXX")
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
# Wine keeps to the temporary directory: the links it makes to the user's
# folders lead to a home there, and it makes no menu entries.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
# No .NET or HTML engine either: nothing here needs them, and Wine would offer
# to download them.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
started=()
cleanup() {
  wineserver -k 2>/dev/null || true
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

session_fail() { echo "$(basename "$0"): $*" >&2; exit 1; }

start_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  started+=("$!")
  for _ in $(seq 150); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || session_fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(cat "$work/display")
}

fresh_prefix() {
  timeout 300 wineboot --init >/dev/null 2>&1
  # Until the first session has ended, Wine's service database stays locked.
  timeout 120 wineserver -w
}

# Starts the simulator ($simulator) with the given options and waits, at
# most 10 s, for the device path it prints first, which it leaves in $device.
# (Not run in a command substitution: the simulator's id must reach the list
# that cleanup stops.)
start_simulator() {
  local out=$work/simulator-${#started[@]}.out
  "$simulator" "$@" >"$out" 2>&1 &
  started+=("$!")
  for _ in $(seq 100); do
    if [[ -s "$out" ]]; then
      device=$(head -n1 "$out")
      return
    fi
    sleep 0.1
  done
  session_fail "the simulator printed no device: $(cat "$out")"
}

map_com_port() { wine reg add 'HKLM\Software\Wine\Ports' /v "$1" /t REG_SZ /d "$2" /f >/dev/null; }

# Wine makes its COM devices from the map when it starts: end this session.
apply_port_map() { timeout 120 wineserver -w; }
