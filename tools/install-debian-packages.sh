#!/usr/bin/env bash
# The one list of Debian packages this project needs, for building, running and testing.
# Idempotent: installs only what is missing. Run as an ordinary user, it asks for root through
# sudo for the install alone (and only when something is missing); run as root, it installs as it is.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build g++ pkg-config git
  # libraries
  qt6-base-dev libjpeg-dev libssl-dev libpugixml-dev libsvm-dev
  # word lists of the context dictionary builder
  mecab-ipadic
  # kanji readings that name the parts of the kanji part dictionary
  kanjidic
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth poppler-utils openssl
  # the menus' tests under a real X server and a window manager
  openbox xdotool x11-utils
  # fonts standing in for the Japanese Windows fonts
  fonts-klee fonts-ipafont-gothic fonts-morisawa-bizud-gothic fonts-noto-cjk
  fonts-motoya-l-maruberi fonts-dejavu-core
  # the typefaces whose glyphs the model builder may train on (with some of the above), and the
  # rasteriser it draws them with
  fonts-ipafont-mincho fonts-ipaexfont-gothic fonts-ipaexfont-mincho fonts-hanazono
  fonts-takao-gothic fonts-vlgothic fonts-umeplus-cl fonts-morisawa-bizud-mincho libfreetype-dev
  # sound output, document opening with a light PDF viewer, and the sound generator
  alsa-utils xdg-utils mupdf sox
  # the lessons' spoken words (Japanese voice) and word pictures
  espeak-ng fonts-noto-color-emoji
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ...), or install sudo and give your user sudo rights." >&2
    exit 1
  fi
  SUDO="sudo"
  echo "Installing the missing Debian packages needs root: sudo asks for your password."
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
