#!/usr/bin/env bash
# Builds the .deb with CPack and checks it: the files it holds and their modes against
# data/expected_files.txt, the declared dependencies, the desktop entry and the AppStream
# metainfo (appstreamcli validate --no-net), and lintian with no errors.
# Usage: package_test.sh BUILD_DIR DEB_DIR (where the .deb is left for the install test)
set -uo pipefail
build=$1
deb_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in cpack dpkg-deb lintian appstreamcli help2man; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
work=$(mktemp -d /tmp/tsuzurion-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$deb_dir"
cpack --config "$build/CPackConfig.cmake" -B "$deb_dir" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$deb_dir"/tsuzurion_*.deb)
[[ -f "${debs[0]}" && ${#debs[@]} -eq 1 ]] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}
echo "ok: built $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# Everything but folders, with its mode; owned by root.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $1, $6}' | sort >"$work/files"
sort "$here/data/expected_files.txt" >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package holds other files than expected"
if dpkg-deb -c "$deb" | awk '{print $2}' | grep -v '^root/root$'; then
  fail "files not owned by root"
fi
echo "ok: the package holds the $(wc -l <"$work/files") expected files"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in mecab-ipadic-utf8 fonts-ipafont-gothic skkdic-extra libqt6widgets6; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
# The programs run on the library's engine, which is of this version only; MeCab comes with it.
version=$(dpkg-deb -f "$deb" Version)
[[ ", $depends," == *", libtsuzurion1 (= $version),"* ]] ||
  fail "Depends lacks libtsuzurion1 (= $version): $depends"
library_debs=("$deb_dir"/libtsuzurion1_*.deb)
library_depends=$(dpkg-deb -f "${library_debs[0]}" Depends)
[[ ", $library_depends," == *", libmecab2"[\ ,]* ]] ||
  fail "libtsuzurion1's Depends lacks libmecab2: $library_depends"
echo "ok: Depends: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ ", $recommends," == *", bash-completion"[\ ,]* ]] || fail "Recommends lacks bash-completion: $recommends"
echo "ok: Recommends: $recommends"

dpkg-deb -x "$deb" "$work/root"
share=$work/root/usr/share
appstreamcli validate --no-net "$share/metainfo/org.tsuzurion.tsuzurion.metainfo.xml" ||
  fail "the metainfo file is not valid"
desktop=$share/applications/org.tsuzurion.tsuzurion.desktop
for line in 'Exec=tsuzurion' 'Icon=org.tsuzurion.tsuzurion' 'Name[ja]=ツヅリオン' 'Type=Application'; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
grep -q '^Keywords\[ja\]=.*ローマ字;.*パスポート;.*romaji;' "$desktop" ||
  fail "the desktop entry lacks the Japanese keywords"
grep -q '^Comment\[ja\]=' "$desktop" && grep -q '^Comment=' "$desktop" ||
  fail "the desktop entry lacks a Japanese or English comment"
for page in tsuzurion tsuzurion-cli; do
  zcat "$share/man/man1/$page.1.gz" | grep -q '^\.SH FILES' || fail "$page.1 has no FILES section"
  zcat "$share/man/man1/$page.1.gz" | grep -q 'XDG_CONFIG_HOME' || fail "$page.1 names no XDG folder"
  zcat "$share/man/man1/$page.1.gz" | grep -q '^\.SH EXAMPLES' || fail "$page.1 has no EXAMPLES section"
done
# The command line's examples: an office CSV read with its kana column, a passport name and a
# pipe.
examples=$(zcat "$share/man/man1/tsuzurion-cli.1.gz" | sed -n '/^\.SH EXAMPLES/,/^\.SH/p')
for shown in '\-\-csv' '\-\-kana\-column' '\-\-passport' '| tsuzurion\-cli'; do
  grep -qF -- "$shown" <<<"$examples" || fail "tsuzurion-cli.1's examples show no $shown"
done
echo "ok: metainfo valid, desktop entry and manual pages complete"

# lintian's own tags of severity error; warnings and notes are shown, not failed on.
lintian --no-tag-display-limit "$deb" 2>/dev/null >"$work/lintian" || true
cat "$work/lintian"
if grep -q '^E:' "$work/lintian"; then
  fail "lintian reports errors"
fi
echo "ok: lintian reports no errors"
