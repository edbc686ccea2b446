#!/usr/bin/env bash
# A build folder configured for `make install` under /usr/local still makes a package for /usr:
# the package's prefix is Debian's, every install rule and pkg-config file is relative to the
# prefix (an absolute /usr/local path would end up in the .deb), and the settings know the
# package's program folder.
# Only configures; the package test builds and inspects the package itself.
# Usage: prefix_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d /tmp/tsuzurion-prefix-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake -S "$source_dir" -B "$work/build" -DCMAKE_INSTALL_PREFIX=/usr/local \
  -DTSUZURION_BUILD_TESTS=OFF -DTSUZURION_BUILD_BENCH=OFF >"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log"; fail "cmake could not configure"; }
build=$work/build

grep -qxF 'set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")' "$build/CPackConfig.cmake" ||
  fail "the package is not made for /usr: $(grep PACKAGING_INSTALL_PREFIX "$build/CPackConfig.cmake")"
echo "ok: the package is made for /usr"

if grep -rn --include=cmake_install.cmake 'DESTINATION "/usr/local' "$build"; then
  fail "install rules name /usr/local itself rather than the prefix"
fi
if grep -rln --include='*.pc' /usr/local "$build"; then
  fail "a pkg-config file names /usr/local"
fi
echo "ok: every install rule and pkg-config file follows the prefix"

grep -q 'TSUZURION_PACKAGE_BINDIR=\\\\\\"/usr/bin\\\\\\".*locations\.cpp' "$build/compile_commands.json" ||
  fail "the settings do not know the package's program folder"
echo "ok: the settings know /usr/bin as the package's program folder"
