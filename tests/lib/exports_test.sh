#!/usr/bin/env bash
# The shared library exports its C functions and the tsuzurion::api namespace, nothing of the
# program's internals (which would become ABI by accident), and carries its soname. The standard
# library's own type information (weak, emitted wherever a template is used, as shared_ptr's
# counters in an unoptimised build) is every C++ library's and no part of this one's interface.
# Usage: exports_test.sh LIBRARY
set -uo pipefail
lib=$1
fail() { echo "FAIL: $*"; exit 1; }
soname=$(objdump -p "$lib" | awk '$1 == "SONAME" {print $2}')
[[ $soname == libtsuzurion.so.1 ]] || fail "soname is '$soname'"
others=$(nm -DC --defined-only "$lib" | awk '{$1 = ""; $2 = ""; sub(/^  /, ""); print}' |
  grep -Ev '^(tsuzurion_[a-z_]+|(typeinfo( name)? for |vtable for )?tsuzurion::api::.*)$' |
  grep -Ev '^typeinfo( name)? for std::')
[[ -z $others ]] || fail "exported beyond the public interface:
$(head -20 <<<"$others")"
nm -D --defined-only "$lib" | grep -q ' T tsuzurion_convert$' || fail "tsuzurion_convert missing"
echo "ok: $soname exports the public interface alone"
