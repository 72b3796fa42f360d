#!/usr/bin/env bash
# Installs what is missing, builds the suite into dist/ (the program folder) and starts the menu
# Fovela (cd dist && ./FovelaM starts the tile menu instead).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-debian-packages.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
# The trained models are built once and cached (the step returns at once when they are current).
cmake --build build --target models
cd dist
exec ./Fovela "$@"
