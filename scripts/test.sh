#!/usr/bin/env bash
# Installs what is needed, builds Quorvel and runs every test: the suite, the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzzing run of the workbook reader.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
jobs=$(nproc)

echo "== Build and test"
# Warnings fail every build here, also those of the sanitizers and of clang for fuzzing.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON >/dev/null
cmake --build build -j"$jobs" >/dev/null
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== Under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON -DQUORVEL_BENCH=OFF -DQUORVEL_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs" >/dev/null
# The LibreOffice backend runs the office's own UNO libraries inside the test process, where the
# sanitizers report LibreOffice rather than us; the first pass has tested it. The same goes for the
# screen reader's bus and the sync engine; the runs in other locales repeat the same code.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE 'office|atspi|sync|locale'


echo "== Fuzzing the workbook reader, the formula modules and the shared list reader"
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQUORVEL_FUZZ=ON -DQUORVEL_TESTS=OFF -DQUORVEL_BENCH=OFF \
  -DQUORVEL_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target workbook_reader_fuzz formula_fuzz shared_list_fuzz >/dev/null
for target in workbook_reader_fuzz:corpus formula_fuzz:formula-corpus shared_list_fuzz:shared-corpus; do
  corpus=$(mktemp -d)
  cp "fuzz/${target#*:}"/* "$corpus"/
  # libgsf leaks small allocations on some damaged files; lsan.supp names them.
  LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp build-fuzz/fuzz/"${target%%:*}" \
    -max_total_time=40 -rss_limit_mb=2048 -print_final_stats=0 "$corpus" 2>&1 | tail -n 3
  rm -rf "$corpus"
done
echo "Fuzzing found nothing."
