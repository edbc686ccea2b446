#!/usr/bin/env bash
# Builds the program and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
if [[ -x build/default/ui/tsuzurion ]]; then
  exec build/default/ui/tsuzurion "$@"
fi
# Without the window program, romanize a sample reading on the terminal.
printf 'しんぶん らーめん がっこう\n' | build/default/cli/tsuzurion-cli romaji --long-vowel
