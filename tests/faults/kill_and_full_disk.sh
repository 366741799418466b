#!/bin/bash
# Runs the whole program against full temporary folders and kill -9 at random moments, and checks
# after each trial that every output is its old file or a whole new one, and that nothing of ours
# is left behind once the next run is over. Needs root (small tmpfs mounts).
#   tests/faults/kill_and_full_disk.sh [build-dir] [kill-trials]
set -u
build=$(realpath "${1:-build}")
kills=${2:-60}
program="$build/quorvel"
work=$(mktemp -d)
trap 'umount -l "$work/tmp" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/tmp" "$work/config" "$work/out"
mount -t tmpfs -o size=64k tmpfs "$work/tmp" || { echo "needs root to mount a tmpfs"; exit 2; }
export XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
trials=0
failures=0
written=0
refused=0
fail() { failures=$((failures + 1)); echo "FAIL: $*"; }

# Whether a file is a whole workbook of its kind, read by independent readers.
whole() {
  case "$1" in
    *.xls) /usr/bin/python3 -c 'import sys, xlrd; xlrd.open_workbook(sys.argv[1])' "$1" 2>/dev/null ;;
    *.xlsx) /usr/bin/python3 -c 'import sys, zipfile, openpyxl
assert zipfile.ZipFile(sys.argv[1]).testzip() is None
openpyxl.load_workbook(sys.argv[1])' "$1" 2>/dev/null ;;
    *.pdf) [ -z "$(pdftotext "$1" - 2>&1 >/dev/null)" ] ;;
    *.png) /usr/bin/python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); assert d[:8]==b"\x89PNG\r\n\x1a\n" and d[-8:-4]==b"IEND"' "$1" 2>/dev/null ;;
  esac
}
# Our temporary leftovers: private folders in the temporary folder, .part files beside the outputs.
leftovers() { ls -A "$work/tmp" "$work/out" | grep -c -e '^quorvel-' -e '\.part$'; }
fill() { rm -f "$work/tmp/filler"; local free=$(( $(stat -f -c '%a*%S' "$work/tmp") )); head -c $(( free > $1 ? free - $1 : 0 )) /dev/zero > "$work/tmp/filler" 2>/dev/null; }

printf '{"Family": [{"Name": "Mom", "Likes": "gardening", "Present": "Shoes", "Cost": "$89"}],\n "Friends": [{"Name": "Ann", "Cost": "$5"}]}' > "$work/list.json"
"$program" import-list "$work/list.json" || { echo "cannot import the lists"; exit 2; }

# 1. Full temporary folder: every format, with a picture, from the stored lists and from a file.
for format in xls xlsx pdf; do
  out="$work/out/gifts.$format"; pic="$work/out/sheet.png"
  TMPDIR="$work/tmp" TEMP="$work/tmp" "$program" generate --list "$work/list.json" --output "$out" --picture "$pic" || fail "first $format"
  for free in 0 4096 8192 12288 16384 24576 32768 49152; do
    for source in stored file; do
      trials=$((trials + 1))
      cp "$out" "$work/old"; cp "$pic" "$work/oldpic"
      fill $free
      args=(generate --output "$out" --picture "$pic"); [ $source = file ] && args+=(--list "$work/list.json")
      TMPDIR="$work/tmp" TEMP="$work/tmp" "$program" "${args[@]}" 2>"$work/err"; rc=$?
      [ $rc = 0 ] && written=$((written + 1)) || refused=$((refused + 1))
      if [ $rc = 0 ]; then whole "$out" && whole "$pic" || fail "$format free=$free $source: exit 0 with a broken file"
      else
        cmp -s "$out" "$work/old" || fail "$format free=$free $source: exit $rc and the old file changed"
        cmp -s "$pic" "$work/oldpic" || fail "$format free=$free $source: exit $rc and the old picture changed"
      fi
      [ "$(leftovers)" = 0 ] || fail "$format free=$free $source: leftovers $(ls -A "$work/tmp" "$work/out")"
    done
  done
done
rm -f "$work/tmp/filler"

# 2. kill -9 at a random moment of generate, export-list and import-list; then one whole run.
for ((i = 0; i < kills; i++)); do
  trials=$((trials + 1))
  format=$(shuf -n1 -e xls xlsx pdf); out="$work/out/gifts.$format"
  cp "$out" "$work/old"; cp "$work/config/Tarnwick.ini" "$work/oldstore"
  case $((i % 3)) in
    0) cmd=(generate --output "$out" --picture "$work/out/sheet.png") ;;
    1) cmd=(export-list "$work/out/lists.json") ;;
    2) cmd=(import-list "$work/list.json") ;;
  esac
  TMPDIR="$work/tmp" TEMP="$work/tmp" "$program" "${cmd[@]}" 2>/dev/null & pid=$!
  sleep "0.$(shuf -i 0-400 -n1 | xargs printf '%03d')"; kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null
  whole "$out" || fail "kill $i (${cmd[0]}): $out broken"
  whole "$work/out/sheet.png" || fail "kill $i: picture broken"
  [ ! -e "$work/out/lists.json" ] || /usr/bin/python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$work/out/lists.json" || fail "kill $i: lists.json broken"
  TMPDIR="$work/tmp" TEMP="$work/tmp" "$program" export-list "$work/check.json" 2>/dev/null || fail "kill $i (${cmd[0]}): the store cannot be read"
  [ "$(ls -A "$work/tmp" | grep -c '^quorvel-')" = 0 ] || fail "kill $i: private folders left after the next run"
done

echo "trials: $trials ($written full-disk runs wrote, $refused refused; $kills killed), failures: $failures"
[ $failures = 0 ]
