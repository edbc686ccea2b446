#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need. Skips apt when all are
# already there; uses sudo only when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build
  libgtest-dev libgmock-dev libbenchmark-dev time
  qt6-base-dev
  libmecab-dev mecab-ipadic-utf8 mecab-ipadic
  skkdic-extra unicode-data enamdict kanjidic
  pybind11-dev python3-dev python3-pytest python3-dask python3-distributed
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation
  xvfb xdotool xclip openbox wmctrl x11-utils libx11-dev
  qt6-translations-l10n
  help2man dpkg-dev file lintian appstream pkgconf
  clang-14 libclang-rt-14-dev clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
