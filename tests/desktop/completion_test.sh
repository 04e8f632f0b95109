#!/usr/bin/env bash
# The bash completion as bash calls it: the words of the command line so far
# in, the candidates out.
#   completion_test.sh COMPLETION
set -euo pipefail
source "$1"
# Only a completion run by bash itself may change how its candidates show.
compopt() { :; }
status=0
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/ports"
touch "$folder/ports/gps" "$folder/capture.log"

# expect "WORD ..." "CANDIDATE ...": completing the last word.
expect() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _zentrik
  if [[ "${COMPREPLY[*]}" != "$2" ]]; then
    echo "FAIL: '$1' gives '${COMPREPLY[*]}', not '$2'"
    status=1
  fi
}

expect "Zentrik --sync" "--sync-once"
expect "Zentrik --ver" "--version"
expect "Zentrik Sta" "StartUp"
expect "Zentrik --sync-once --sentence GN" "GNRMC GNZDA"
expect "Zentrik --read-port --buffer-size 4" "4096"
expect "Zentrik --sync-once --zda-mode p" "plain pc-zone"
expect "Zentrik --sync-once --parity = " "N E O M S"
expect "Zentrik --sync-once --port COM1" "COM1 COM10 COM11 COM12 COM13 COM14 COM15 COM16"
expect "Zentrik --sync-once --port gp" "gpsd://"
expect "Zentrik --sync-once --port $folder/ports/" "$folder/ports/gps"
expect "Zentrik --read-port --save = $folder/cap" "$folder/capture.log"
# chrony's socket is a path of its own, never a port name.
expect "Zentrik --feed-chrony $folder/cap" "$folder/capture.log"
# "--save FILE" would not save to FILE: the file is only ever attached.
expect "Zentrik --read-port --save --st" "--stop --store"
expect "Zentrik --sync-once --timeout " ""
expect "Zentrik --feed-shm " "0 1 2 3"
expect "Zentrik --fi" "--find"
exit "$status"
