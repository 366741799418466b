#!/usr/bin/env bash
# Installs the Debian 12 packages Quorvel needs. Idempotent, and silent when everything is there.
#   scripts/install-deps.sh          what building and running the program needs
#   scripts/install-deps.sh --test   also the readers and tools the tests use
set -euo pipefail

packages=(
  build-essential cmake pkg-config          # compiler and build
  qt6-base-dev                              # Qt 6 Widgets: the windows, painting, settings
  libgsf-1-dev                              # compound (OLE2) files: the .xls container
  libxlsxwriter-dev                         # the .xlsx writer (Office Open XML)
  zlib1g-dev                                # checks a written .xlsx whole before it replaces a file
  libgtest-dev libgmock-dev                 # unit tests (built with the program)
  libbenchmark-dev                          # benchmarks in bench/
  fonts-liberation2 fonts-crosextra-carlito # metric-compatible Arial, Times, Courier, Calibri for the sheet picture
  fonts-noto-cjk fonts-noto-color-emoji     # Chinese, Japanese, Korean and emoji in the sheet picture, not boxes
  libreoffice-calc-nogui libreoffice-draw-nogui libreoffice-dev  # optional real spreadsheet backend (UNO)
)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(
    python3-xlrd python3-xlwt               # reference reader and a second template writer
    gnumeric                                # ssconvert: a third reader and writer
    python3-openpyxl                        # reads the .xlsx files back
    poppler-utils                           # pdfinfo, pdftotext, pdffonts: read the PDF files back
    xvfb xauth imagemagick                  # screenshots of the windows
    clang libfuzzer-14-dev                  # fuzzing and sanitizer builds
    locales                                 # the C library locales the tests run in (made below)
    at-spi2-core python3-pyatspi dbus-x11   # the accessibility tree a screen reader reads
    orca                                    # the screen reader itself: its log says what it would speak
    xdotool                                 # keys pressed on real windows under Xvfb
    qt6-gtk-platformtheme                   # the desktop's GTK theme (a dark one among them) in screenshots
    syncthing                               # the sync engine of the sharing tests (loopback only)
    ccache                                  # three build trees share their objects
  )
fi

# Users' desktops have these locales; a test run under a locale the C library lacks silently runs in C.
test_locales=(de_DE fr_FR en_GB en_US ar_EG)
make_test_locales() {
  local have
  have=$(locale -a 2>/dev/null)
  for name in "${test_locales[@]}"; do
    grep -qix "${name}.utf8" <<<"$have" || $sudo localedef -i "$name" -f UTF-8 "${name}.UTF-8"
  done
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
[[ "${1:-}" == "--test" ]] && make_test_locales
exit 0
