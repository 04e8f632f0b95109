#!/usr/bin/env bash
# The options the program takes, as its --help lists them, are the ones the
# manual page documents and the bash completion offers; the manual page
# shows without a warning.
#   documented_options_test.sh ZENTRIK MAN_SOURCE MAN_PAGE COMPLETION
set -euo pipefail
zentrik=$1 man_source=$2 man_page=$3 completion=$4
status=0
fail() { echo "FAIL: $*"; status=1; }

help_options=$("$zentrik" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[[ $(wc -l <<<"$help_options") -gt 10 ]] || fail "--help lists too few options: $help_options"

while read -r option; do
  grep -qF -- "*$option*" "$man_source" || fail "the manual page does not document $option"
done <<<"$help_options"

completed=$(bash -c 'source "$1"; printf "%s\n" "${_zentrik_options[@]}"' bash "$completion" | sort -u)
[[ $completed == "$help_options" ]] ||
  fail "the completion offers other options than --help lists:"$'\n'"$(diff <(echo "$help_options") <(echo "$completed"))"

warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "the manual page shows with warnings: $warnings"
exit "$status"
