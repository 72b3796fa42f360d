#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once normally, then once more under
# AddressSanitizer + UndefinedBehaviorSanitizer when the first pass left time for it
# (VELMORA_SANITIZE_BUDGET seconds, default 900), then the engine's threaded tests under
# ThreadSanitizer when the passes before left time for it (VELMORA_TSAN_BUDGET seconds, default
# 1800). VELMORA_SKIP_SANITIZE=1 skips both sanitizer passes. VELMORA_WERROR=ON (as the continuous
# integration runs it) makes every compiler warning of the first pass an error.
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
tools/install-debian-packages.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}"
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

# ThreadSanitizer: only the engine and its tests are built, and only the threaded tests run.
if [ $((SECONDS - started)) -gt "${VELMORA_TSAN_BUDGET:-1800}" ]; then
  echo "ThreadSanitizer pass skipped: the earlier passes took $((SECONDS - started)) s." >&2
  exit 0
fi
cmake -S . -B build-tsan -G Ninja -DVELMORA_TSAN=ON -DVELMORA_BUILD_BENCH=OFF \
      -DVELMORA_DIST_DIR="$PWD/build-tsan/dist"
cmake --build build-tsan -j "$jobs" --target engine_threaded_tests engine_api_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
build-tsan/engine/engine_threaded_tests --gtest_brief=1
build-tsan/engine/engine_api_tests --gtest_brief=1 \
  --gtest_filter='ThreadedRecognitionTest.*:SharedEngineContextsTest.*'
