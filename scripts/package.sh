#!/usr/bin/env bash
# Builds the Debian package: the default preset (installed under /usr), then CPack's .deb in
# build/default. Install it with: sudo apt-get install ./build/default/tsuzurion_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
(cd build/default && cpack)
ls build/default/tsuzurion_*.deb
