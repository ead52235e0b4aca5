#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Jacketeer need.
# Quick when everything is already there: apt is only asked about missing packages.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev libgl-dev
  # Qt's readers for TIFF, Targa, WBMP and WebP pictures (opening covers).
  qt6-image-formats-plugins
  libcurl4-openssl-dev libsqlite3-dev libssl-dev
  # fontconfig, read ahead at the main program's start.
  libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-tidy clang-format
  # lld: clang's linker, a quarter of GNU ld's time for our programs.
  lld
  python3 python3-pyftpdlib poppler-utils openssl
  xvfb xauth fonts-dejavu-core openbox
  # rsvg-convert renders the icons' PNG sizes from their SVG at build time.
  librsvg2-bin
  # xprop and xwininfo: tests read what the X server holds of a window.
  x11-utils
  # The X test extension's client library: end-to-end tests move the pointer
  # on the virtual display with it, so the program gets real input events.
  libxtst6
  # libxcb's headers: the test-mode barrier that brings that input in
  # before the next scripted command looks at it.
  libxcb1-dev
  # The sqlite3 shell: the registry benchmark's peer for `jreg dump`.
  sqlite3
  # img2pdf: the print-command benchmark's peer for `jacketeer /p` of a JPEG.
  img2pdf
  # Scanning through SANE; scanimage is the tests' reference for its test
  # backend, and ImageMagick's identify for the formats the editor writes.
  libsane-dev sane-utils imagemagick
  # Independent readers of the metafiles the editor writes: ImageMagick's
  # WMF coder (libwmf, in the -extra coders) and Inkscape for WMF and EMF.
  libmagickcore-6.q16-6-extra inkscape
  # Magick++: the editor benchmark's peer for the imaging operations, and
  # the picture-open benchmark's for a large PNG.
  libmagick++-dev
  # The desktop's file-type tools: desktop-file-validate and
  # update-desktop-database, the shared MIME database with
  # update-mime-database, and gio, which tests read the result with.
  desktop-file-utils shared-mime-info libglib2.0-bin
  # Ed25519 signatures of Freshen's update list.
  libsodium-dev
  # A private print system for the printing tests: cupsd, lpstat and a
  # queue that writes PDF files.
  cups cups-bsd printer-driver-cups-pdf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
