#!/bin/bash
# The checks inside the test machine (scripts/vm-debian), run as root at boot
# from the read-only payload disk, which holds the package, this file,
# expectations.bash (the rights expected), run.conf (the receivers' line
# settings) and port-list. The host's receiver simulators talk into the
# machine's second 16550 UART (/dev/ttyS1) and an emulated FTDI USB serial
# adapter (/dev/ttyUSB0), sending the host's time; the host answers each line
# on the virtio port meridane.clock with its clock's reading, the truth the
# machine's clock is compared with.
#
# Each check prints "vm-debian: ok: ..." or "vm-debian: FAILED: ..."; the last
# line is "vm-debian: RESULT: pass" or "vm-debian: RESULT: fail". Every wait
# is bounded. The machine's clock is its own: the checks set it.
set -uo pipefail
payload=$(dirname "$0")
# shellcheck source=tests/vm/expectations.bash
source "$payload/expectations.bash"
# shellcheck disable=SC1091
source "$payload/run.conf"
export LC_ALL=C.UTF-8

failures=0
ok() { echo "vm-debian: ok: $*"; }
bad() {
  echo "vm-debian: FAILED: $*"
  failures=$((failures + 1))
}
finish() {
  if ((failures == 0)); then echo "vm-debian: RESULT: pass"; else echo "vm-debian: RESULT: fail ($failures failed)"; fi
  exit 0
}
# A check the rest depends on: without it nothing after it can be told.
fatal() {
  bad "$*"
  finish
}
indent() { sed 's/^/    /'; }

uart=/dev/ttyS1
usb=/dev/ttyUSB0
line_options=(--baud "$baud" --sentence "$sentence" --timeout 30)

# --- The host's clock ------------------------------------------------------

exec {clock}<>/dev/virtio-ports/meridane.clock || fatal "no virtio port meridane.clock to the host's clock"

micros() { echo $((10#${1/./})); }

# The host's clock minus this machine's, in microseconds, into offset_us,
# from the quickest of 16 round trips: the host reads its clock between our
# two readings, so the error is at most half that round trip (round_trip_us).
measure_offset() {
  local best=-1 t0 t1 host
  for _ in {1..16}; do
    t0=$EPOCHREALTIME
    echo t >&"$clock"
    IFS= read -r -t 5 host <&"$clock" || fatal "the host's clock did not answer within 5 s"
    t1=$EPOCHREALTIME
    t0=$(micros "$t0") t1=$(micros "$t1") host=$(micros "$host")
    if ((best < 0 || t1 - t0 < best)); then
      best=$((t1 - t0))
      offset_us=$((host - (t0 + t1) / 2))
    fi
  done
  round_trip_us=$best
}
ms() {
  local sign='' value=$1
  ((value < 0)) && sign=- value=$((-value))
  printf '%s%d.%03d' "$sign" $((value / 1000)) $((value % 1000))
}
abs() { echo $((${1#-})); }

# Puts this machine's clock the given seconds away from the host's.
put_clock_off() {
  measure_offset
  local now_us=$(($(micros "$EPOCHREALTIME") + offset_us + $1 * 1000000))
  date -s "@$((now_us / 1000000)).$(printf '%06d' $((now_us % 1000000)))" >/dev/null ||
    fatal "date -s could not set this machine's clock"
  measure_offset
  (($(abs $((offset_us + $1 * 1000000))) < 1000000)) || fatal "the clock was not put $1 s off: offset $offset_us µs"
}

# qemu's UART and USB adapter take bytes from the host's side only while
# this machine reads the port, so what the simulator sent while a port was
# closed would wait in the host's pseudo-terminal (up to 64 KiB, a minute at
# 9600 baud) and then come at once, without a pause between bursts; a real
# line loses those bytes. So a listener reads each port while no program
# has it, and stops just before one opens it.
declare -A listener
listen() {
  local device
  device=$(readlink -f "$1")
  stty -F "$device" raw -echo
  cat "$device" >/dev/null &
  listener[$device]=$!
}
stop_listening() {
  local device
  device=$(readlink -f "$1")
  kill "${listener[$device]}"
  wait "${listener[$device]}" 2>/dev/null
}

# Waits up to $1 seconds, a tenth at a time, for the command after it to
# succeed; its last status.
wait_until() {
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# True when this machine's clock is within $1 ms of the host's.
clock_within_ms() {
  measure_offset
  (($(abs "$offset_us") <= $1 * 1000))
}

measure_offset
ok "the host's clock answers (round trip $round_trip_us µs; this clock is $(ms $((-offset_us))) ms off)"

# --- The receivers' devices ------------------------------------------------

wait_until 10 test -c "$usb"
[[ -c $uart ]] || fatal "$uart is missing"
[[ -c $usb ]] || fatal "$usb is missing (the emulated FTDI adapter)"
uart_type=$(cat /sys/class/tty/ttyS1/type 2>/dev/null)
[[ $uart_type == 4 ]] || bad "$uart is not a 16550A (type $uart_type)"
usb_driver=$(basename "$(readlink /sys/class/tty/ttyUSB0/device/driver)")
[[ $usb_driver == ftdi_sio ]] || bad "$usb is driven by $usb_driver, not ftdi_sio"
by_id=$(find /dev/serial/by-id -name 'usb-*' 2>/dev/null | head -1)
[[ -n $by_id && $(readlink -f "$by_id") == "$usb" ]] || fatal "no /dev/serial/by-id name leads to $usb"
ok "the receivers: $uart (a 16550A), $usb (ftdi_sio) as $by_id"
listen "$uart"
listen "$usb"
# A real FTDI adapter starts at 16 ms, qemu's at 0: make it a real one.
usb_timer_file=/sys/bus/usb-serial/devices/ttyUSB0/latency_timer
echo 16 >"$usb_timer_file"
usb_timer_before_open=$(cat "$usb_timer_file")

# --- Installing ------------------------------------------------------------

export DEBIAN_FRONTEND=noninteractive
debs=("$payload"/meridane_*.deb)
install_log=$(apt-get install -y "${debs[0]}" 2>&1) || {
  indent <<<"$install_log"
  fatal "apt-get install ${debs[0]##*/} failed"
}
dpkg-query -W -f='${Status}' meridane | grep -q 'install ok installed' || fatal "meridane is not installed"
mapfile -t package_files < <(dpkg-query -L meridane)
ok "apt-get install ./${debs[0]##*/}, offline"

# The package's files, user and group, with the rights expectations.bash
# lists: anyone runs Zentrik, which holds no right; only root and the group
# meridane run the step program, which holds the right to set the clock.
check_installed_rights() {
  local entry path mode owner group capabilities held wrong=0
  for entry in "${installed_files[@]}"; do
    read -r path mode owner group capabilities <<<"$entry"
    held=$(getcap "$path" | cut -d' ' -f2-)
    if [[ $(stat -c '%a %U %G' "$path") != "$mode $owner $group" || ${held:--} != "$capabilities" ]]; then
      bad "$1: $path is $(stat -c '%a %U %G' "$path") with capabilities '${held:--}', not $mode $owner $group with $capabilities"
      wrong=1
    fi
  done
  return $wrong
}
IFS=: read -r _ _ service_uid _ _ service_home service_shell < <(getent passwd "$service_user")
[[ -n ${service_uid:-} ]] || fatal "no user $service_user"
((service_uid < 1000)) || bad "$service_user is no system user (uid $service_uid)"
[[ $service_home == /var/lib/meridane && $service_shell == /usr/sbin/nologin ]] ||
  bad "$service_user has home $service_home and shell $service_shell"
for group in "${service_groups[@]}"; do
  id -nG "$service_user" | tr ' ' '\n' | grep -qx "$group" || bad "$service_user is not in the group $group"
done
getent group meridane >/dev/null || fatal "no group meridane"
check_installed_rights "installed" &&
  ok "installed as listed: $(printf '%s; ' "${installed_files[@]}")$service_user is a system user in ${service_groups[*]}"

version=$("$program" --version) || bad "$program --version failed"
[[ $version == "Zentrik (Meridane) "* ]] || bad "--version printed '$version'"
manual=$(MANPAGER=cat MANWIDTH=80 man Zentrik 2>&1) || bad "man Zentrik failed: $manual"
grep -q -- '--sync-once' <<<"$manual" || bad "man Zentrik does not describe --sync-once"
ok "$version; man Zentrik"

useradd --create-home --groups meridane,dialout member
useradd --create-home --groups dialout outsider
# A user's own run, with a clean environment and a settings folder of its
# own; what its line settings leave out are the program's defaults.
as_user() {
  local user=$1
  shift
  runuser -u "$user" -- env -i HOME="/home/$user" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 "$@"
}

# --- Setting the clock -----------------------------------------------------

# The zone file as it is: a refused zone leaves it byte for byte.
zone_state() { { readlink /etc/localtime; sha256sum /etc/localtime; } 2>&1; }
zone_before=$(zone_state)

# A member's processes hold no capability, and Zentrik's file grants none:
# a clock the member's run sets was set through the step program.
member_capabilities=$(as_user member grep '^CapPrm:' /proc/self/status | cut -f2)
[[ $member_capabilities == 0000000000000000 ]] ||
  bad "a member's process holds the capabilities $member_capabilities"

# A synchronisation by a member of the group, on each device, with the clock
# first put five minutes off (forwards on one, backwards on the other); the
# options after the first two are the run's own.
sync_as_member() {
  local port=$1 off=$2 output status
  shift 2
  put_clock_off "$off"
  stop_listening "$port"
  output=$(as_user member "$program" --sync-once --port "$port" "${line_options[@]}" "$@" 2>&1)
  status=$?
  listen "$port"
  if ((status != 0)) || ! grep -q '^Last status: *Synchronization OK\.$' <<<"$output"; then
    indent <<<"$output"
    bad "--sync-once on $port as a member of meridane ended with $status"
    return 1
  fi
  if ! clock_within_ms 50; then
    indent <<<"$output"
    bad "after --sync-once on $port the clock is $(ms $((-offset_us))) ms off the host's" \
      "(round trip $round_trip_us µs)"
    return 1
  fi
  ok "--sync-once${*:+ $*} on $port as a member of meridane, holding no capability, stepped the clock through" \
    "$step_program from $off s off to $(ms $((-offset_us))) ms"
}
sync_as_member "$uart" 300
# "Plain ZDA" writes the zone too, which is root's alone: a member's run sets
# the clock and leaves the zone.
if sync_as_member "$by_id" -300 --sentence GPZDA --zda-mode plain; then
  if [[ $(zone_state) == "$zone_before" ]]; then
    ok "the zone of a member's \"Plain ZDA\" run stays as it was: $(head -1 <<<"$zone_before")"
  else
    bad "a member's \"Plain ZDA\" run changed /etc/localtime: $(zone_state)"
  fi
fi
usb_timer_after_open=$(cat "$usb_timer_file")

# Refused: the program's words when the clock may not be set.
refused() {
  local who=$1 output=$2 status=$3 advice=$4
  if ((status != 3)) || ! grep -qF "$refusal_status" <<<"$output" || ! grep -qF "$advice" <<<"$output"; then
    indent <<<"$output"
    bad "$who: exit $status, not 3 with \"$refusal_status\" and the advice \"$advice\""
    return 1
  fi
}
# A refused run, by one of the users, as the options after it say; the
# clock, put two minutes off first, stays off.
refused_run() {
  local who=$1 advice=$2 output status
  shift 2
  put_clock_off 120
  stop_listening "$uart"
  output=$("$@" "$program" --sync-once --port "$uart" "${line_options[@]}" 2>&1)
  status=$?
  listen "$uart"
  refused "$who" "$output" $status "$advice" || return
  if clock_within_ms 1000; then
    bad "$who: the refused run changed the clock"
  else
    ok "$who: exit 3, \"$(grep -F "$advice" <<<"$output" | cut -c1-150)...\", the clock unchanged"
  fi
}
# A member whose process may gain no privilege (no_new_privs) runs the step
# program without its file capability: the step program's capability is
# what sets a member's clock.
refused_run "a member's run without new privileges" "$no_new_privileges_advice" \
  setpriv --reuid=member --regid=member --init-groups --no-new-privs -- \
  env -i HOME=/home/member PATH=/usr/bin:/bin LC_ALL=C.UTF-8
refused_run "a user outside meridane" "$outsider_advice" as_user outsider
output=$(as_user outsider "$step_program" +0 2>&1)
status=$?
if ((status == 126)) && grep -q 'Permission denied' <<<"$output"; then
  ok "a user outside meridane may not run $step_program ($status: Permission denied)"
else
  indent <<<"$output"
  bad "a user outside meridane ran $step_program: exit $status"
fi

# --- The UART's driver while the program holds the port --------------------

# A capture long enough to look at the port while it runs: 8192 bytes at
# 9600 baud take about 9 s. Another user's: its open files are hidden from
# the member, who finds it by the lock it holds on the port.
stop_listening "$uart"
as_user outsider "$program" --read-port --port "$uart" --baud "$baud" --buffer-size 8192 --timeout 60 >/dev/null 2>&1 &
holder=$!
# Held once one of the program's descriptors leads to the port.
holds_uart() {
  local descriptor
  for descriptor in "/proc/$1"/fd/*; do
    [[ $(readlink "$descriptor") == "$uart" ]] && return 0
  done
  return 1
}
held=false
for _ in {1..100}; do
  if holds_uart "$(pgrep -x -u outsider Zentrik)"; then
    held=true
    break
  fi
  sleep 0.1
done
if ! $held; then
  bad "--read-port did not open $uart within 10 s"
else
  holder_pid=$(pgrep -x -u outsider Zentrik)
  # Root is not kept out by TIOCEXCL, so stty reads what the program set.
  line=$(stty -F "$uart" -a)
  for setting in 'speed 9600 baud' -parenb -cstopb cs8 clocal cread -crtscts -icrnl -ixon -opost -isig -icanon -echo; do
    grep -qw -- "$setting" <<<"$line" || bad "$uart held by the program lacks '$setting': $line"
  done
  output=$(as_user member "$program" --sync-once --port "$uart" "${line_options[@]}" 2>&1)
  status=$?
  if ((status == 6)) && grep -qF "$uart: held by another program: Zentrik (process $holder_pid)" <<<"$output"; then
    ok "$uart held by another user's program: raw at 9600 baud 8N1, and a member's second open refused (6)," \
      "naming the holder by its lock"
  else
    indent <<<"$output"
    bad "a member's second open of $uart beside another user's program: exit $status, not 6 naming" \
      "Zentrik (process $holder_pid)"
  fi
fi
wait "$holder" || bad "--read-port on $uart ended with $?"
listen "$uart"

# --- The timer -------------------------------------------------------------

# The services' options, as an administrator writes them.
use_port() {
  echo "MERIDANE_OPTIONS=\"--port $1 --baud $baud --sentence $sentence\"" >/etc/default/meridane
}

# Watches a running unit's program; its process, capabilities and user into
# unit_pid, unit_capabilities and unit_uid once seen, within $2 seconds.
# Before its exec the main process is still systemd's, as root.
watch_unit_process() {
  local unit=$1 pid process
  unit_pid='' unit_capabilities='' unit_uid=''
  for _ in $(seq $(($2 * 20))); do
    pid=$(systemctl show -p MainPID --value "$unit")
    process=$(cat "/proc/$pid/status" 2>/dev/null)
    if [[ $pid != 0 ]] && grep -qx 'Name:	Zentrik' <<<"$process"; then
      unit_pid=$pid
      unit_capabilities=$(awk '/^CapEff:/ { print $2 }' <<<"$process")
      unit_uid=$(awk '/^Uid:/ { print $2 }' <<<"$process")
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# The real-time priorities of process $1's threads that run SCHED_FIFO, one
# "thread:priority" a line: rt_priority and policy are the 40th and 41st
# fields of a thread's stat, counted after its name in parentheses as the
# 38th and 39th.
fifo_threads() {
  local stat thread
  for stat in /proc/"$1"/task/*/stat; do
    thread=${stat%/stat}
    thread=${thread##*/}
    sed 's/^.*) //' "$stat" 2>/dev/null | awk -v thread="$thread" '$39 == 1 { print thread ":" $38 }'
  done
}
# Waits up to $2 seconds for process $1 to have a thread at SCHED_FIFO (its
# reader, while it reads the port); their priorities into fifo_seen.
watch_fifo_threads() {
  fifo_seen=''
  for _ in $(seq $(($2 * 10))); do
    fifo_seen=$(fifo_threads "$1")
    [[ -n $fifo_seen ]] && return 0
    [[ -d /proc/$1 ]] || return 1
    sleep 0.1
  done
  return 1
}
# The reader of a service's process $1 at SCHED_FIFO with the priority the
# units let it take, and no thread at another; $2 names the service.
check_reader_priority() {
  if ! watch_fifo_threads "$1" 20; then
    bad "$2: no thread of its process $1 ran SCHED_FIFO within 20 s"
  elif grep -qv ":$reader_realtime_priority\$" <<<"$fifo_seen"; then
    bad "$2: threads at SCHED_FIFO with other priorities than $reader_realtime_priority: $fifo_seen"
  else
    ok "$2: its reader runs SCHED_FIFO at priority $reader_realtime_priority (thread:priority $(paste -sd' ' <<<"$fifo_seen"))"
  fi
}

use_port "$uart"
put_clock_off -300
# The service sets the clock itself, with the capability systemd grants it:
# with the step program's taken away it sets the clock all the same.
setcap -r "$step_program"
since=$(date '+%Y-%m-%d %H:%M:%S')
# The timer's first run comes a minute after boot, at once when that is past
# as the timer starts: the port is left unheard only from then on.
up=$(cut -d. -f1 /proc/uptime)
((up < 62)) && sleep $((62 - up))
stop_listening "$uart"
systemctl enable --now meridane-sync.timer 2>&1 | indent
if ! watch_unit_process meridane-sync.service 90; then
  systemctl status meridane-sync.timer meridane-sync.service 2>&1 | indent
  bad "meridane-sync.service did not run within 90 s of enabling its timer"
else
  [[ $unit_uid == "$service_uid" ]] || bad "meridane-sync.service ran as uid $unit_uid, not $service_user"
  [[ $unit_capabilities == "$sync_service_capabilities" ]] ||
    bad "meridane-sync.service held capabilities $unit_capabilities, not $sync_service_capabilities"
  check_reader_priority "$unit_pid" meridane-sync.service
  for _ in {1..600}; do
    [[ $(systemctl show -p ActiveState --value meridane-sync.service) == inactive ]] && break
    sleep 0.1
  done
  result=$(systemctl show -p Result --value meridane-sync.service)
  # The clock went back five minutes: the journal's lines since then carry
  # earlier stamps, so the run's own lines are those of its invocation.
  invocation=$(systemctl show -p InvocationID --value meridane-sync.service)
  journal=$(journalctl -o cat _SYSTEMD_INVOCATION_ID="$invocation" _COMM=Zentrik 2>&1)
  lines=$(grep -c . <<<"$journal")
  if [[ $result != success ]] || ((lines != 1)) || ! grep -q '^Synchronization OK\. Clock set by ' <<<"$journal"; then
    journalctl -u meridane-sync.service --since "$since" --no-pager 2>&1 | indent
    bad "meridane-sync.service: result $result, $lines lines of its own in the journal"
  elif ! clock_within_ms 50; then
    bad "after meridane-sync.service the clock is $(ms $((-offset_us))) ms off the host's"
  elif ! tail -n 1 /var/lib/meridane/history.tsv 2>/dev/null | grep -q $'\tok\t'; then
    bad "meridane-sync.service left no line of its synchronisation in its state folder's history.tsv"
  else
    ok "meridane-sync.timer ran meridane-sync.service as $service_user with capabilities" \
      "$unit_capabilities, the step program without its own: \"$journal\", clock $(ms $((-offset_us))) ms off," \
      "its line in /var/lib/meridane/history.tsv"
  fi
fi
setcap cap_sys_time+ep "$step_program"
check_installed_rights "the step program's capability given back"
# The timer stays on, no longer enabled: starting chrony below stops it.
systemctl disable meridane-sync.timer 2>&1 | indent
listen "$uart"

# --- The feed to chrony ----------------------------------------------------

use_port "$uart"
socket=/run/chrony.meridane.sock
echo "refclock SOCK $socket refid GPS" >/etc/chrony/conf.d/meridane.conf
systemctl enable --now chrony.service 2>&1 | indent
# The timer conflicts with the time services that discipline the clock:
# starting chrony stopped it.
timer_state=$(systemctl show -p ActiveState --value meridane-sync.timer)
chrony_state=$(systemctl show -p ActiveState --value chrony.service)
if [[ $timer_state == inactive && $chrony_state == active ]]; then
  ok "starting chrony stopped meridane-sync.timer (Conflicts=)"
else
  bad "with chrony $chrony_state, meridane-sync.timer is $timer_state, not inactive"
fi
wait_until 10 test -S "$socket"
socket_rights() { stat -c '%U %G %A' "$socket" 2>&1; }
made_rights=$(socket_rights)

# The feed's unit, as root, opens chronyd's socket to the group before the
# feed starts, each time it starts: also when a restart of chronyd, which
# makes the socket anew, restarts the feed.
feed_started() {
  if ! watch_unit_process meridane-feed-chrony.service 20; then
    systemctl status meridane-feed-chrony.service 2>&1 | indent
    bad "meridane-feed-chrony.service did not start $1"
    return 1
  fi
  if [[ $(socket_rights) != "root meridane "s???rw* ]]; then
    bad "after the feed started $1, chronyd's socket is $(socket_rights), not root's open to meridane"
    return 1
  fi
}
stop_listening "$uart"
systemctl enable --now meridane-feed-chrony.service 2>&1 | indent
if feed_started "by its unit"; then
  [[ $unit_uid == "$service_uid" ]] || bad "meridane-feed-chrony.service runs as uid $unit_uid, not $service_user"
  [[ $unit_capabilities == "$feed_service_capabilities" ]] ||
    bad "meridane-feed-chrony.service holds capabilities $unit_capabilities, not $feed_service_capabilities"
  first_feed=$unit_pid
  systemctl restart chrony.service 2>&1 | indent
  for _ in {1..100}; do
    [[ $(systemctl show -p MainPID --value meridane-feed-chrony.service) != "$first_feed" ]] && break
    sleep 0.1
  done
  if feed_started "again with chronyd"; then
    if [[ $unit_pid == "$first_feed" ]]; then
      bad "a restart of chronyd did not restart meridane-feed-chrony.service"
    else
      ok "meridane-chrony-socket opened chronyd's socket $socket ($made_rights as chronyd made it) to the group:" \
        "$(socket_rights), again after chronyd's restart restarted the feed"
    fi
    check_reader_priority "$unit_pid" meridane-feed-chrony.service
  fi
fi
selected=false
for _ in {1..180}; do
  if chronyc -n sources 2>/dev/null | grep -q '^#\* *GPS'; then
    selected=true
    break
  fi
  sleep 1
done
if ! $selected; then
  chronyc -n sources 2>&1 | indent
  journalctl -u meridane-feed-chrony.service -u chrony.service --no-pager 2>&1 | tail -30 | indent
  bad "chrony did not select the GPS source within 180 s"
else
  # A few polls more, so the estimate rests on more than the first samples.
  sleep 40
  # chrony's estimate of the source's offset (seconds, positive when this
  # clock is ahead of the source), against this clock's offset from the truth.
  chrony_us=$(chronyc -c sourcestats | awk -F, '$1 == "GPS" { printf "%d", $7 * 1e6 }')
  measure_offset
  chronyc -n sourcestats 2>&1 | indent
  difference=$((chrony_us + offset_us))
  if [[ -z $chrony_us ]] || (($(abs $difference) > 1000)); then
    chronyc -n sourcestats 2>&1 | indent
    bad "chrony's offset for GPS, $(ms "${chrony_us:-0}") ms, is $(ms $difference) ms from the truth" \
      "($(ms $((-offset_us))) ms, round trip $round_trip_us µs)"
  else
    ok "chrony selected GPS; its offset $(ms "$chrony_us") ms is $(ms $difference) ms from the truth" \
      "(round trip $round_trip_us µs)"
  fi
fi

# --- The USB adapter's name and latency timer ------------------------------

ports=$("$payload/port-list")
if grep -qF "$by_id	" <<<"$ports" && grep -qF "($usb)" <<<"$ports"; then
  ok "the Port list holds $by_id: \"$(grep -F "$by_id" <<<"$ports" | cut -f2)\""
else
  indent <<<"$ports"
  bad "the Port list lacks $by_id"
fi

# The program asks every port's driver to hand bytes over at once; ftdi_sio
# does so by setting the adapter's latency timer to 1 ms, and shows 1 in
# sysfs from then on, while the port is closed too. So a timer above 1 ms is
# what the driver keeps where that request did not reach it: --calibrate
# reports it then, and says nothing of a timer the program lowered.
[[ $usb_timer_after_open == 1 ]] ||
  bad "the adapter's latency timer was $usb_timer_after_open ms after the program opened it, not 1"
stop_listening "$usb"
# The search listens to the adapter at each speed; qemu's adapter passes the
# bytes on at the simulator's pace whatever speed is set, so only the speeds
# below it are told apart by their bytes coming too fast.
output=$(as_user member "$program" --find --port "$by_id" 2>&1)
status=$?
if ((status == 0)) && grep -qE "^Receiver: +$by_id at $baud baud, talker GP, sends \\\$GPRMC" <<<"$output"; then
  ok "--find on $by_id: \"$(grep '^Receiver:' <<<"$output" | tr -s ' ')\""
else
  indent <<<"$output"
  bad "--find on $by_id: exit $status, no receiver at $baud baud"
fi
output=$(as_user member "$program" --calibrate --port "$by_id" --bursts 3 "${line_options[@]}" 2>&1)
status=$?
if ((status != 0)) || grep -q '^Port latency:' <<<"$output"; then
  indent <<<"$output"
  bad "--calibrate on $by_id: exit $status, or a latency timer reported that the driver holds at 1 ms"
else
  ok "the adapter's latency timer went from $usb_timer_before_open ms to 1 ms when the program opened it;" \
    "--calibrate reports no timer: \"$(grep '^Receiver delay:' <<<"$output")\""
fi

# --- Upgrading -------------------------------------------------------------

# The same package as a later version, as an upgrade brings it: the step
# program written anew gets its rights again, and the administrator's
# /etc/default/meridane, edited by the checks above, stays as it is.
settings_before=$(cat /etc/default/meridane)
deb_version=$(dpkg-deb -f "${debs[0]}" Version)
upgrade=$(mktemp -d)
dpkg-deb -R "${debs[0]}" "$upgrade/tree"
sed -i "s/^Version: .*/Version: $deb_version+vm1/" "$upgrade/tree/DEBIAN/control"
dpkg-deb -Znone -b "$upgrade/tree" "$upgrade/meridane_upgrade.deb" >/dev/null
install_log=$(apt-get install -y "$upgrade/meridane_upgrade.deb" 2>&1) || {
  indent <<<"$install_log"
  bad "apt-get install of the upgrade failed"
}
rm -rf "$upgrade"
installed_version=$(dpkg-query -W -f='${Version}' meridane)
if [[ $installed_version != "$deb_version+vm1" ]]; then
  bad "the upgrade left version $installed_version installed"
elif [[ $(cat /etc/default/meridane) != "$settings_before" ]]; then
  bad "the upgrade changed the edited /etc/default/meridane: $(cat /etc/default/meridane)"
elif check_installed_rights "after the upgrade"; then
  ok "the upgrade from $deb_version to $installed_version kept the edited /etc/default/meridane and the rights"
fi

# --- Removing --------------------------------------------------------------

apt-get purge -y meridane >/dev/null 2>&1 || bad "apt-get purge meridane failed"
systemctl daemon-reload
left=()
for file in "${package_files[@]}"; do
  [[ -e $file && ! -d $file ]] && left+=("$file")
done
# What the services made: their enablement, their state folder.
while IFS= read -r file; do left+=("$file"); done < <(find /etc/systemd /var/lib \
  \( -name 'meridane-sync.*' -o -name 'meridane-feed-*' -o -path /var/lib/meridane \) 2>/dev/null)
((${#left[@]} == 0)) || bad "the purge left: ${left[*]}"
running=$(systemctl list-units --all --no-legend --plain 'meridane-sync.*' 'meridane-feed-*' 2>/dev/null)
[[ -z $running ]] || bad "units stay after the purge: $running"
pgrep -x Zentrik >/dev/null && bad "a Zentrik process runs on after the purge: $(pgrep -a -x Zentrik)"
((${#left[@]} == 0)) && [[ -z $running ]] && ok "apt-get purge left no file of the package's and no unit"

finish
