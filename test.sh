#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once normally; then, when the first pass
# left time for it (VELMORA_FULL_MODELS_BUDGET seconds, default 3000), builds the full model set
# into dist/Recog (kept there by its stamp, so a second run takes it as it is) and runs the tests
# that need it; then once more under AddressSanitizer + UndefinedBehaviorSanitizer when the passes
# before left time for it (VELMORA_SANITIZE_BUDGET seconds, default 900), then the engine's
# threaded tests under ThreadSanitizer when the passes before left time for it
# (VELMORA_TSAN_BUDGET seconds, default 1800). VELMORA_SKIP_FULL_MODELS=1 skips the full models,
# VELMORA_SKIP_SANITIZE=1 both sanitizer passes. Every budget counts from the start.
# VELMORA_WERROR=ON (as the continuous integration runs it) makes every compiler warning of the
# first pass an error.
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
tools/install-debian-packages.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The tests that skip without the full model set: every shipped trace through the tracing check,
# the recognition report's floors.
full_model_tests='EveryShippedTracePassesWithTheFullModels|recognition_report_tracing_check_floors'
if [ "${VELMORA_SKIP_FULL_MODELS:-0}" = 1 ]; then
  :
elif [ $((SECONDS - started)) -gt "${VELMORA_FULL_MODELS_BUDGET:-3000}" ]; then
  echo "Full models skipped: the first pass took $((SECONDS - started)) s." >&2
else
  models_started=$SECONDS
  cmake --build build --target models
  echo "Full models ready in $((SECONDS - models_started)) s."
  ctest --test-dir build --output-on-failure --no-tests=error -R "$full_model_tests"
fi

if [ "${VELMORA_SKIP_SANITIZE:-0}" = 1 ]; then exit 0; fi
if [ $((SECONDS - started)) -gt "${VELMORA_SANITIZE_BUDGET:-900}" ]; then
  echo "Sanitizer pass skipped: the passes before took $((SECONDS - started)) s." >&2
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
