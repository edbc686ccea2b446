#!/usr/bin/env bash
# clang-tidy with the repository's .clang-tidy over every source of the default preset's compile
# database (generated and third-party files left out). Exits non-zero at the first finding.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/default/compile_commands.json ] || cmake --preset default
# Generated sources (moc, rcc, autogen) must exist before they are included.
cmake --build --preset default -j "${LINT_JOBS:-4}"
run-clang-tidy -quiet -p build/default -j "${LINT_JOBS:-4}" \
  "^$PWD/(text|platform|romaji|dictionary|sources|reading|settings|cli|ui|lib|python|tests|bench|fuzz)/"
