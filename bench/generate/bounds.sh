#!/usr/bin/env bash
# Peak memory and time of `quorvel generate --picture` on the templates of make_large_templates.py:
# every run must stay under 500 MB, refusing a picture too large to draw with a message.
# Usage: bench/generate/bounds.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
cmake --build "$build" --target quorvel >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work TEMP=$work
/usr/bin/python3 "$here/make_large_templates.py" "$work"
/usr/bin/python3 "$here/make_lists.py" "$work/lists.json"
for template in wide hidden cells largest; do
  for picture in bmp png; do
    set +e
    measured=$(/usr/bin/time -f '%M %e' "$build/quorvel" generate --list "$work/lists.json" --template "$work/$template.xlt" \
      --output "$work/out.xls" --picture "$work/out.$picture" 2>&1 >/dev/null)
    code=$?
    set -e
    figures=$(tail -1 <<<"$measured")
    message=$( (grep -v '^[0-9]* [0-9.]*$' <<<"$measured" | grep -v XDG_RUNTIME | head -1 | cut -c1-110) || true)
    printf '%-7s --picture .%s  exit %d  peak %4d MB  %5.1f s  %s\n' "$template" "$picture" "$code" \
      $(( ${figures%% *} / 1024 )) "${figures##* }" "$message"
  done
done
