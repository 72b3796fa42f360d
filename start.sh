#!/usr/bin/env bash
# Installs what is missing, builds the suite into dist/ (the program folder) and starts the menu.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-debian-packages.sh
cmake -S . -B build -G Ninja
cmake --build build -j "$(nproc)"
# The trained models are built once and cached (the step returns at once when they are current).
cmake --build build --target models
cd dist
for program in ./Fovela ./FovelaM; do
  if [ -x "$program" ]; then exec "$program" "$@"; fi
done
# Until the menu programs are part of the build, start the tracing task on its own.
echo "The menu programs are not built yet: starting the tracing task (なぞり書き) on its own." >&2
exec ./module-host ./libBolvent.so EvokeBolvent
