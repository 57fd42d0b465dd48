#!/usr/bin/env bash
# A manual page and its program's --help name the same options:
#   man_page_options_test.sh PAGE PROGRAM
# Options are the words that start with - or -- after a blank, a bracket or a
# line start, in the page once its roff escapes are read; its examples (.nf
# to .fi) may use other programs' options and are left out.
set -euo pipefail
page=$1
program=$2
options() { grep -oE '(^|[][ (|])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[][ (|]//' | sort -u; }
from_help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help | options)
from_page=$(sed -e '/^\.nf/,/^\.fi/d' -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z]* //' "$page" | options)
if [ "$from_help" != "$from_page" ]; then
  echo "$(basename "$page") and $(basename "$program") --help list different options:" >&2
  diff <(echo "$from_help") <(echo "$from_page") | sed -n 's/^</  only in --help:/p; s/^>/  only in the page:/p' >&2
  exit 1
fi
echo "$(basename "$page"): $(echo "$from_help" | wc -l) options, the same as --help"
