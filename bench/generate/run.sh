#!/usr/bin/env bash
# The whole `quorvel generate` process for 88 entries against python3-xlwt writing the same cells:
# median wall time of each over many runs, their ratio (target: at most 1.5), quorvel's peak memory,
# and the same run writing PDF and .xlsx (PDF target: at most twice the .xls run).
# Usage: bench/generate/run.sh [build-dir] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-41}
cmake --build "$build" --target quorvel >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work
/usr/bin/python3 "$here/make_lists.py" "$work/lists.json"

micros() { # command... : its wall time in microseconds
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}
median_of() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'; }
median_ms() { # command...
  local times=()
  for _ in $(seq "$runs"); do times+=("$(micros "$@")"); done
  median_of "${times[@]}"
}

# The .xls and the PDF run alternate, so a machine whose speed drifts slows both alike.
xls_times=() pdf_times=()
for _ in $(seq "$runs"); do
  xls_times+=("$(micros "$build/quorvel" generate --list "$work/lists.json" --output "$work/out.xls")")
  pdf_times+=("$(micros "$build/quorvel" generate --list "$work/lists.json" --output "$work/out.pdf")")
done
quorvel=$(median_of "${xls_times[@]}")
pdf=$(median_of "${pdf_times[@]}")
picture=$(median_ms "$build/quorvel" generate --list "$work/lists.json" --output "$work/out.xls" --picture "$work/out.png")
xlsx=$(median_ms "$build/quorvel" generate --list "$work/lists.json" --output "$work/out.xlsx")
xlwt=$(median_ms /usr/bin/python3 "$here/xlwt_same_cells.py" "$work/lists.json" "$work/xlwt.xls")
peak=$(/usr/bin/time -f %M "$build/quorvel" generate --list "$work/lists.json" --output "$work/out.xls" --picture "$work/out.png" 2>&1 >/dev/null | tail -1)
echo "quorvel generate, 88 entries:            $quorvel ms (median of $runs)"
echo "quorvel generate with --picture:         $picture ms"
echo "quorvel generate --output out.pdf:       $pdf ms"
echo "quorvel generate --output out.xlsx:      $xlsx ms"
awk -v p="$pdf" -v q="$quorvel" 'BEGIN {printf "ratio PDF / .xls run:                    %.2f (target at most 2)\n", p / q}'
echo "python3-xlwt, the same 440 cells:        $xlwt ms"
awk -v q="$quorvel" -v x="$xlwt" 'BEGIN {printf "ratio quorvel / xlwt:                    %.2f (target at most 1.5)\n", q / x}'
echo "peak memory of quorvel generate --picture: $((peak / 1024)) MB (target under 80 MB)"
