#!/usr/bin/env bash
# The commands that meridane-autostart's usage names are the ones its manual
# page documents, and the page shows without a warning.
#   autostart_manual_test.sh AUTOSTART_SCRIPT MAN_SOURCE MAN_PAGE
set -euo pipefail
script=$1 man_source=$2 man_page=$3
status=0
fail() { echo "FAIL: $*"; status=1; }

# Without a command the script writes nothing and prints its usage.
usage=$(sh "$script" 2>&1 >/dev/null) && fail "no command is not refused"
commands=$(sed -n 's/^usage: meridane-autostart //p' <<<"$usage" | tr '|' '\n')
[[ $(wc -l <<<"$commands") -ge 3 ]] || fail "the usage names too few commands: $usage"

while read -r command; do
  grep -qx -- "\*$command\*" "$man_source" || fail "the manual page does not document $command"
done <<<"$commands"

warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "the manual page shows with warnings: $warnings"
exit "$status"
