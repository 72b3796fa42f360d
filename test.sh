#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once normally, then once more under
# AddressSanitizer + UndefinedBehaviorSanitizer (VELMORA_SKIP_SANITIZE=1 skips that pass).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-debian-packages.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${VELMORA_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-asan -G Ninja -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF \
        -DVELMORA_DIST_DIR="$PWD/build-asan/dist"
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi
