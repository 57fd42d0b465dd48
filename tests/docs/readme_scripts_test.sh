#!/usr/bin/env bash
# Every script README names runs as written on a fresh checkout: it exists, git
# has its run bit (a clone gets it from there), and bash can read it.
#   readme_scripts_test.sh SOURCE_FOLDER
set -euo pipefail
cd "$1"
scripts=$(grep -oE '(\./)?scripts/[A-Za-z0-9_.-]+\.sh' README.md | sed 's|^\./||' | sort -u)
[ -n "$scripts" ] || { echo "README names no script" >&2; exit 1; }
failed=0
for script in $scripts; do
  if [ ! -f "$script" ]; then
    echo "$script: README names it, but it does not exist" >&2; failed=1; continue
  fi
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mode=$(git ls-files -s -- "$script" | cut -d' ' -f1)
    [ "$mode" = 100755 ] || { echo "$script: git holds it as ${mode:-untracked}, not 100755 (git update-index --chmod=+x $script)" >&2; failed=1; }
  else
    [ -x "$script" ] || { echo "$script: not executable" >&2; failed=1; }
  fi
  bash -n "$script" || { echo "$script: bash cannot read it" >&2; failed=1; }
done
[ $failed -eq 0 ] && echo "README's scripts run as written:" $scripts
exit $failed
