#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once normally, then once more under
# AddressSanitizer + UndefinedBehaviorSanitizer when the first pass left time for it
# (VELMORA_SANITIZE_BUDGET seconds, default 900; VELMORA_SKIP_SANITIZE=1 skips that pass).
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
tools/install-debian-packages.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${VELMORA_SKIP_SANITIZE:-0}" = 1 ]; then exit 0; fi
if [ $((SECONDS - started)) -gt "${VELMORA_SANITIZE_BUDGET:-900}" ]; then
  echo "Sanitizer pass skipped: the first pass took $((SECONDS - started)) s." >&2
  exit 0
fi
cmake -S . -B build-asan -G Ninja -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF \
      -DVELMORA_DIST_DIR="$PWD/build-asan/dist"
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j "$jobs"
