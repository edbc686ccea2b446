#!/usr/bin/env bash
# The shared library carries its soname and exports in two version nodes, nothing else:
#   TSUZURION_1                 the C functions and the tsuzurion::api namespace (the ABI);
#   TSUZURION_PRIVATE_<version> the engine under them (namespace tsuzurion) for this build's
#                               own programs; no public symbol lands here by accident.
# Nothing of the standard library's templates or of MeCab leaves the library.
# Usage: exports_test.sh LIBRARY VERSION
set -uo pipefail
lib=$1
version=$2
fail() { echo "FAIL: $*"; exit 1; }
soname=$(objdump -p "$lib" | awk '$1 == "SONAME" {print $2}')
[[ $soname == libtsuzurion.so.1 ]] || fail "soname is '$soname'"
private=TSUZURION_PRIVATE_$version

# "name node" for each defined symbol, mangled; the nodes' own marker symbols left out.
symbols=$(nm -D --defined-only --with-symbol-versions "$lib" |
  awk '$2 != "A" {n = split($3, p, "@@"); print p[1], p[n]}')
nodes=$(awk '{print $2}' <<<"$symbols" | sort -u | tr '\n' ' ')
[[ $nodes == "TSUZURION_1 $private " ]] || fail "version nodes are '$nodes'"

# The namespace tsuzurion of a mangled name: functions, const members, type information,
# vtables, thunks, the statics of functions and their guards.
in_namespace='^_Z(N|NK|TIN|TSN|TVN|Thn[0-9]+_NK?|ZNK?|GVZNK?)9tsuzurion'
public=$(awk '$2 == "TSUZURION_1" {print $1}' <<<"$symbols")
stray=$(grep -Ev "^tsuzurion_[a-z_]+\$|${in_namespace}3api" <<<"$public")
[[ -z $stray ]] || fail "the public node holds more than the interface:
$(c++filt <<<"$stray" | head -20)"
engine=$(awk -v node="$private" '$2 == node {print $1}' <<<"$symbols")
stray=$(grep -Ev "$in_namespace" <<<"$engine"; grep -E "${in_namespace}3api" <<<"$engine")
[[ -z $stray ]] || fail "the private node holds what is not the engine's:
$(c++filt <<<"$stray" | head -20)"

# (grep reads all of nm's output: an early exit would fail the pipe.)
demangled=$(nm -DC --defined-only --with-symbol-versions "$lib")
grep ' T tsuzurion_convert@@TSUZURION_1$' <<<"$demangled" >/dev/null ||
  fail "tsuzurion_convert missing"
grep ' T tsuzurion::api::Converter::Convert(.*@@TSUZURION_1$' <<<"$demangled" >/dev/null ||
  fail "tsuzurion::api::Converter::Convert missing"
grep " T tsuzurion::Converter::Convert(.*@@$private\$" <<<"$demangled" >/dev/null ||
  fail "the engine's converter is not exported for the programs"
echo "ok: $soname exports the interface in TSUZURION_1 and the engine in $private"
