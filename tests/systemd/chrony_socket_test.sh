#!/usr/bin/env bash
# meridane-chrony-socket changes nothing but a socket of root's below /run in
# folders only root may write to. Any user sees the paths refused before
# anything is looked at; root also sees a socket, a file, a link and a folder
# others may write to under a private folder in /run, and the socket opened
# to the group meridane where that group exists.
#   chrony_socket_test.sh SCRIPT
set -euo pipefail
script=$1
status=0
fail() { echo "FAIL: $*"; status=1; }

# refused PATH REASON: exit 1, the reason said, nothing else done.
refused() {
  local err code=0
  err=$(sh "$script" "$1" 2>&1) || code=$?
  [[ $code -eq 1 && $err == *"$2"* ]] || fail "$1: exit $code, '$err' (wanted 1 and '$2')"
}

code=0
sh "$script" >/dev/null 2>&1 || code=$?
[[ $code -eq 2 ]] || fail "no argument: exit $code"
code=0
sh "$script" /run/a /run/b >/dev/null 2>&1 || code=$?
[[ $code -eq 2 ]] || fail "two arguments: exit $code"
refused /etc/shadow "not a path below /run"
refused /run "not a path below /run"
refused /running/x "not a path below /run"
refused relative/run/x "not a path below /run"
refused /run/../etc/shadow "not a plain path"
refused /run/./chrony.sock "not a plain path"
refused //run/chrony.sock "not a path below /run"
refused /run//chrony.sock "not a plain path"
refused /run/chrony.sock/ "not a plain path"

missing=/run/meridane-no-such-socket-$$
err=$(sh "$script" "$missing" 2>&1) || fail "a socket not made yet: exit $?"
[[ $err == *"no socket yet"* ]] || fail "a socket not made yet: '$err'"

if [[ $(id -u) -ne 0 ]]; then
  echo "not root: the cases that need files of root's in /run were not tried"
  exit "$status"
fi

folder=$(mktemp -d /run/meridane-socket-test.XXXXXX)
socat_pid=
cleanup() {
  [[ -n $socat_pid ]] && kill "$socat_pid" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT
socket=$folder/chrony.sock
socat -u "UNIX-RECV:$socket" /dev/null &
socat_pid=$!
for _ in $(seq 100); do [[ -S $socket ]] && break; sleep 0.05; done
[[ -S $socket ]] || { fail "socat made no socket"; exit 1; }

touch "$folder/file"
refused "$folder/file" "not a socket"
ln -s "$socket" "$folder/link"
refused "$folder/link" "not a plain path"
chown 65534 "$socket"
refused "$socket" "not root's"
chown 0 "$socket"
before=$(stat -c '%G %a' "$socket")
chmod 0770 "$folder"
refused "$socket" "others than root may write to the folder $folder"
chmod 0700 "$folder"
[[ $(stat -c '%G %a' "$socket") == "$before" ]] || fail "a refused socket was changed"

if getent group meridane >/dev/null; then
  sh "$script" "$socket" || fail "a socket of root's: exit $?"
  [[ $(stat -c '%G' "$socket") == meridane ]] || fail "the socket's group is $(stat -c '%G' "$socket")"
  (( 0$(stat -c '%a' "$socket") & 020 )) || fail "the group may not write: $(stat -c '%a' "$socket")"
else
  echo "no group meridane here: the socket opened to it was not tried (scripts/debian-package tries it)"
fi
exit "$status"
