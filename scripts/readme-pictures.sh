#!/usr/bin/env bash
# Makes the two pictures the README opens with from the build, so they show the program as it is:
# the main window with a list, and the preview of the workbook made from it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target quorvel main_window_screenshot preview_screenshot >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config"
build/tests/app/main_window_screenshot "$scratch" >/dev/null
cp "$scratch/statuses.png" docs/main-window.png
cat >"$scratch/list.json" <<'LIST'
{"Family": [{"Name": "Mom", "Likes": "gardening, homemade crafts", "Present": "Ryka Walking Shoes", "Cost": "$89", "Status": "Bought"},
            {"Name": "Dad", "Present": "Mach 3 Razors", "Cost": "$30", "Status": "Ordered"}],
 "Relatives": [{"Name": "Aunt", "Present": "$50 Gift Cert To Vermont Country Store", "Cost": "$30"}],
 "Friends": [{"Name": "Sam", "Likes": "tea", "Present": "Tea sampler", "Cost": "$18"}]}
LIST
build/quorvel generate --list "$scratch/list.json" --output "$scratch/list.xls" --picture "$scratch/sheet.png" >/dev/null
build/tests/preview/preview_screenshot "$scratch/sheet.png" "$scratch" >/dev/null
cp "$scratch/preview-zoom-1.0.png" docs/preview.png
echo "docs/main-window.png and docs/preview.png are made."
