#!/usr/bin/env bash
# The library's two packages installed into a scratch prefix (cmake --install of the components
# libtsuzurion1 and libtsuzurion-dev), then examples/convert.c built against them twice: with
# pkg-config tsuzurion and as a CMake project with find_package(tsuzurion). Both programs convert.
# Usage: install_tree_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
fail() { echo "FAIL: $*"; exit 1; }
for tool in pkg-config cc cmake; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/tsuzurion-install-tree-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
for component in libtsuzurion1 libtsuzurion-dev; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null ||
    fail "cmake --install --component $component"
done
pcdir=$(dirname "$(find "$prefix" -name tsuzurion.pc)")
[[ -f $pcdir/tsuzurion.pc ]] || fail "no tsuzurion.pc installed"
libdir=$(dirname "$pcdir")

check() {  # check PROGRAM HOW
  local got
  got=$(printf '井上陽子\n' | LD_LIBRARY_PATH=$libdir "$1")
  [[ $got == "$(printf 'いのうえ ようこ\tINOUE YOKO')" ]] || fail "$2: the program gave '$got'"
}

# shellcheck disable=SC2046
cc -o "$work/convert-pc" "$source/examples/convert.c" \
  $(PKG_CONFIG_PATH=$pcdir pkg-config --define-variable=prefix="$prefix" --cflags --libs tsuzurion) ||
  fail "convert.c does not build with pkg-config"
check "$work/convert-pc" "pkg-config"

mkdir "$work/project"
cp "$source/examples/convert.c" "$work/project/"
cat >"$work/project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(convert LANGUAGES C CXX)
find_package(tsuzurion 1 REQUIRED)
add_executable(convert convert.c)
target_link_libraries(convert PRIVATE tsuzurion::tsuzurion)
CMAKE
cmake -S "$work/project" -B "$work/project/build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/cmake.log" 2>&1 &&
  cmake --build "$work/project/build" >>"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log"; fail "convert.c does not build with find_package(tsuzurion)"; }
check "$work/project/build/convert" "find_package"
echo "ok: convert.c builds and converts with pkg-config and with find_package(tsuzurion)"
