#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when any is
# missing: with apt-get when run as root, otherwise it prints the command.
set -eu
# Build: compilers, curses, the test frameworks, cairo and libpng for the
# renderer and the library tool, a monospace font for rendered text.
# Tests and benchmarks: the PDF and image readers that check our output
# (poppler-utils, qpdf, Netpbm, ImageMagick), valgrind for instruction
# counts, libharu for the PDF benchmark's floor, mandoc for the manual
# pages, dpkg-dev and lintian for the package.
# Collections: libarchive and SQLite for archives and the index, libdeflate
# for the PDF's streams; the archivers that make the tests' archives and
# images; Chromium with its driver for the gallery's browser tests; dialog
# as the start-up benchmark's rival.
packages=(g++ make cmake pkg-config libncurses-dev libgtest-dev libgmock-dev
          libvterm-dev clang libclang-rt-14-dev clang-format
          libcairo2-dev libpng-dev libdeflate-dev libhpdf-dev fontconfig fonts-dejavu-core
          libarchive-dev libsqlite3-dev
          poppler-utils qpdf netpbm imagemagick valgrind
          mandoc dpkg-dev file lintian
          zip unzip jlha-utils p7zip-full gcab xorriso libarchive-tools sqlite3
          chromium chromium-driver python3 python3-selenium dialog)
# One query for all of them: one a package took a second of every make run.
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
              awk '/ install ok installed$/ { printf "%s ", $1 }')"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Vexalo needs these packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
