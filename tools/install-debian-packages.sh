#!/usr/bin/env bash
# The one list of Debian packages this project needs, for building, running and testing.
# Idempotent: installs only what is missing. Runs as root (or through sudo when it is there).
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
  # fonts standing in for the Japanese Windows fonts
  fonts-klee fonts-ipafont-gothic fonts-morisawa-bizud-gothic fonts-noto-cjk
  fonts-motoya-l-maruberi fonts-dejavu-core
  # sound output, document opening, and the sound generator
  alsa-utils xdg-utils sox
  # the lessons' spoken words (Japanese voice) and word pictures
  espeak-ng fonts-noto-color-emoji
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
