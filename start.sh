#!/usr/bin/env bash
# Installs what is missing, builds the suite into dist/ (the program folder) and starts the menu
# Fovela (cd dist && ./FovelaM starts the tile menu instead). Run it as your own user: only the
# package install asks for root (through sudo); started with sudo, it builds as the user who
# called sudo, so build/ and dist/ stay that user's.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-debian-packages.sh
source tools/invoking-user.sh
run_as_invoking_user ./start.sh "$@"
require_writable_outputs
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
# The trained models are built once and cached (the step returns at once when they are current).
cmake --build build --target models
cd dist
exec ./Fovela "$@"
