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
#   start_null_modem; map_com_port COMn "$near_end"; map_com_port COMm "$far_end"
#   symbol_files+=(UNSTRIPPED.exe ...); wine_within SECONDS wine PROGRAM ARGS...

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

# The script's own standard error, for what must reach the log even from a
# command whose output a caller captures.
exec {log_fd}>&2
# Unstripped builds of the programs run here: frames in them are named with
# function, file and line in a hung program's backtraces. A stripped copy that
# was installed has the same addresses.
symbol_files=()

start_display() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  started+=("$!")
  for _ in $(seq 150); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  [[ -s "$work/display" ]] || session_fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(cat "$work/display")
}

fresh_prefix() {
  wine_within 300 wineboot --init >/dev/null 2>&1
  # Until the first session has ended, Wine's service database stays locked.
  wine_within 120 wineserver -w
}

# What the simulator is started through, such as (chrt -f 10) for a
# benchmark that needs its bursts on time however busy the machine is.
simulator_launcher=()

# Starts the simulator ($simulator) with the given options and waits, at
# most 10 s, for the device path it prints first, which it leaves in $device.
# (Not run in a command substitution: the simulator's id must reach the list
# that cleanup stops.)
start_simulator() {
  local out=$work/simulator-${#started[@]}.out
  "${simulator_launcher[@]}" "$simulator" "$@" >"$out" 2>&1 &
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

# Joins two new pseudo-terminals, raw and without echo, with socat, as a
# null-modem cable joins two COM ports (users use com0com for it): what one
# end's program writes, the other end's reads. Leaves the two device paths in
# $near_end and $far_end. A pseudo-terminal whose last opener closes it ends
# socat's copying; the session holds both ends open, so that the programs at
# them may come and go.
start_null_modem() {
  local link=$work/null-modem-${#started[@]}
  socat pty,raw,echo=0,link="$link-near" pty,raw,echo=0,link="$link-far" 2>"$link.log" &
  started+=("$!")
  for _ in $(seq 100); do
    [[ -e "$link-near" && -e "$link-far" ]] && break
    sleep 0.1
  done
  [[ -e "$link-near" && -e "$link-far" ]] || session_fail "socat made no null-modem pair: $(cat "$link.log")"
  near_end=$(readlink -f "$link-near")
  far_end=$(readlink -f "$link-far")
  local fd
  exec {fd}<>"$near_end"
  exec {fd}<>"$far_end"
}

map_com_port() { wine reg add 'HKLM\Software\Wine\Ports' /v "$1" /t REG_SZ /d "$2" /f >/dev/null; }

# Wine makes its COM devices from the map when it starts: end this session.
apply_port_map() { wine_within 120 wineserver -w; }

# Runs a command that starts Windows programs or waits for them (wine PROGRAM
# ..., wineserver -w) for at most SECONDS, like timeout. If it is still
# running then, every thread of every program running in the prefix, Wine's
# own (under C:\windows) left out, is backtraced to the log before the
# command is killed, so that the log shows where a program hung. Returns the
# command's status, or 124 when it was killed.
wine_within() {
  local seconds=$1
  shift
  "$@" &
  local pid=$!
  local ticks=0
  while kill -0 "$pid" 2>/dev/null; do
    if (( ticks >= seconds * 10 )); then
      backtrace_programs "$*" >&"$log_fd"
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      return 124
    fi
    sleep 0.1
    ticks=$(( ticks + 1 ))
  done
  wait "$pid"
}

backtrace_programs() {
  echo "== $(basename "$0"): still running after its time: $1"
  echo "== backtraces of every thread of the programs running in the prefix"
  timeout 120 winedbg --command "bt all" 2>&1 | tr -d '\r' |
    awk '/^Backtracing for thread / { keep = (tolower($0) !~ /\(c:\\windows\\/) }
         keep { print }
         /^$/ { keep = 0 }' |
    name_frames
}

# Appends function, file and line to each frame of a program's own code
# ("3 0x0000014007b76 in zentrik (+0x70b76)") when the program is one of
# $symbol_files; other lines pass as they are. The module is named by the
# program's name without extension, so the section's heading says which file
# it is (Zentrik.exe or Zentrik.com).
name_frames() {
  local line image="" file name
  while IFS= read -r line; do
    printf '%s\n' "$line"
    if [[ $line =~ ^Backtracing\ for\ thread\ .*\\([^\\]+)\):$ ]]; then
      image=${BASH_REMATCH[1],,}
      continue
    fi
    [[ $line =~ ^[=\>\ ]*([0-9]+)\ 0x([0-9a-f]+)\ in\ ([A-Za-z0-9_.-]+)\ \(\+0x ]] || continue
    # Below the top frame the address is where the call returns to: one
    # byte back it is still in the call's line.
    local address=$(( 16#${BASH_REMATCH[2]} - (BASH_REMATCH[1] > 0) )) module=${BASH_REMATCH[3],,}
    [[ $module == "${image%.*}" ]] || continue
    for file in "${symbol_files[@]}"; do
      name=${file##*/}
      [[ ${name,,} == "$image" ]] || continue
      x86_64-w64-mingw32-addr2line -f -C -i -p -e "$file" "$(printf '0x%x' "$address")" | sed 's/^/        /'
      break
    done
  done
}
