#!/usr/bin/env bash
# Which top-level folder includes which, read from the sources outside tests/, bench/ and fuzz/:
# one line "from -> to (includes)" each. The README's Architecture is this list, drawn in layers;
# with --check it also fails when an include points back up that order.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each folder only ever includes folders after it.
order=(app preview libreoffice engine xlsx drawing biff generate giftlist cells windowkit accessible resources platform)

sources() {
    local folder
    for folder in */; do
        folder=${folder%/}
        [[ "$folder" == tests || "$folder" == bench || "$folder" == fuzz || -e "$folder/CMakeCache.txt" ]] && continue
        find "$folder" -name '*.cpp' -o -name '*.h'
    done
}

edges=$(sources | while read -r file; do
    from=${file%%/*}
    sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/p' "$file" | while read -r path; do
        [[ -e "$(dirname "$file")/$path" ]] && continue # beside the including file
        to=${path%%/*}
        [[ "$to" != "$path" && "$to" != "$from" && -d "$to" ]] && echo "$from -> $to"
    done
done | sort | uniq -c | awk '{print $2, $3, $4, "(" $1 ")"}')
echo "$edges"

[[ "${1:-}" == --check ]] || exit 0
rank() { local i; for i in "${!order[@]}"; do [[ "${order[$i]}" == "$1" ]] && { echo "$i"; return; }; done; echo -1; }
status=0
while read -r from _ to _; do
    a=$(rank "$from"); b=$(rank "$to")
    if (( a < 0 || b < 0 )); then
        echo "not in the order: $from or $to" >&2; status=1
    elif (( a >= b )); then
        echo "upward include: $from -> $to" >&2; status=1
    fi
done <<<"$edges"
exit "$status"
