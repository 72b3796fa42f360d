#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once normally; then the full model set
# built into dist/Recog (kept there by its stamp, so a second run takes it as it is) and the tests
# that need it; then once more under AddressSanitizer + UndefinedBehaviorSanitizer; then the
# engine's threaded tests under ThreadSanitizer.
# Each pass after the first runs only when the time this run has measured says it ends within
# VELMORA_TIME_LIMIT seconds from the start (default 4800: continuous integration stops a run at
# 90 minutes, and this leaves ten for a slow machine); a pass that would not fit is skipped, and
# the log says so with its estimate. The estimates come from the first pass (its build and its
# tests, timed here): a sanitizer pass takes about VELMORA_ASAN_PERCENT (default 200) percent of
# the first pass, the ThreadSanitizer pass about VELMORA_TSAN_PERCENT (default 20) percent, the
# full models about VELMORA_MODELS_SECONDS (default 600) seconds, the models being trained mostly
# on one core whatever the machine. VELMORA_SKIP_FULL_MODELS=1 skips the full models,
# VELMORA_SKIP_SANITIZE=1 both sanitizer passes.
# VELMORA_WERROR=ON (as the continuous integration runs it) makes every compiler warning of the
# first pass an error.
# As start.sh: only the package install asks for root, and a run through sudo builds and tests
# as the user who called sudo.
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
tools/install-debian-packages.sh
source tools/invoking-user.sh
run_as_invoking_user ./test.sh "$@"
require_writable_outputs
jobs=$(nproc)
limit=${VELMORA_TIME_LIMIT:-4800}

# fits <pass> <estimate in s> <how it was estimated>: whether the pass ends within the limit;
# the log says which, and why.
fits() {
  local elapsed=$((SECONDS - started))
  if [ $((elapsed + $2)) -le "$limit" ]; then
    echo "$1: estimated $2 s ($3), starting at $elapsed s of the $limit s limit."
    return 0
  fi
  echo "$1 skipped: estimated $2 s ($3), it would end at $((elapsed + $2)) s, after the $limit s limit." >&2
  return 1
}

pass_started=$SECONDS
cmake -S . -B build -G Ninja -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}"
cmake --build build -j "$jobs"
first_build=$((SECONDS - pass_started))
tests_started=$SECONDS
ctest --test-dir build --output-on-failure -j "$jobs"
first_tests=$((SECONDS - tests_started))
first_pass=$((first_build + first_tests))
echo "First pass: build $first_build s, tests $first_tests s."

# The tests that skip without the full model set: every shipped trace through the tracing check,
# the recognition report's floors.
full_model_tests='EveryShippedTracePassesWithTheFullModels|recognition_report_tracing_check_floors'
if [ "${VELMORA_SKIP_FULL_MODELS:-0}" != 1 ] &&
   fits "Full models" "${VELMORA_MODELS_SECONDS:-600}" "the model training's usual time"; then
  pass_started=$SECONDS
  cmake --build build --target models
  echo "Full models ready in $((SECONDS - pass_started)) s."
  ctest --test-dir build --output-on-failure --no-tests=error -R "$full_model_tests"
  echo "Full models pass took $((SECONDS - pass_started)) s."
fi

if [ "${VELMORA_SKIP_SANITIZE:-0}" = 1 ]; then exit 0; fi
asan_percent=${VELMORA_ASAN_PERCENT:-200}
if fits "Sanitizer pass" $((first_pass * asan_percent / 100)) "$asan_percent % of the first pass's $first_pass s"; then
  pass_started=$SECONDS
  cmake -S . -B build-asan -G Ninja -DVELMORA_SANITIZE=ON -DVELMORA_BUILD_BENCH=OFF \
        -DVELMORA_DIST_DIR="$PWD/build-asan/dist"
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j "$jobs"
  echo "Sanitizer pass took $((SECONDS - pass_started)) s."
fi

# ThreadSanitizer: only the engine and its tests are built, and only the threaded tests run.
tsan_percent=${VELMORA_TSAN_PERCENT:-20}
if fits "ThreadSanitizer pass" $((first_pass * tsan_percent / 100)) "$tsan_percent % of the first pass's $first_pass s"; then
  pass_started=$SECONDS
  cmake -S . -B build-tsan -G Ninja -DVELMORA_TSAN=ON -DVELMORA_BUILD_BENCH=OFF \
        -DVELMORA_DIST_DIR="$PWD/build-tsan/dist"
  cmake --build build-tsan -j "$jobs" --target engine_threaded_tests engine_api_tests
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
  build-tsan/engine/engine_threaded_tests --gtest_brief=1
  build-tsan/engine/engine_api_tests --gtest_brief=1 \
    --gtest_filter='ThreadedRecognitionTest.*:SharedEngineContextsTest.*'
  echo "ThreadSanitizer pass took $((SECONDS - pass_started)) s."
fi
echo "Done in $((SECONDS - started)) s."
