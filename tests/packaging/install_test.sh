#!/usr/bin/env bash
# Installs the .debs the package test built for real with apt (the application and the library's
# packages), runs the installed programs from /usr/bin, a C program built with pkg-config and the
# Python module as an ordinary user made for the test (install_session.sh), then removes the
# packages and the user.
# Only as root (as in CI); elsewhere, or when the package is already installed, it skips.
# Usage: install_test.sh DEB_DIR
set -uo pipefail
deb_dir=$1
here=$(cd "$(dirname "$0")" && pwd)
if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing the package needs root (CI runs the suite as root)"
  exit 77
fi
for tool in apt-get dpkg-query useradd userdel runuser flock Xvfb openbox xdotool xclip \
            wmctrl xwininfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

# One install test at a time on this machine, whichever build folder it comes from.
lock_dir=/run/lock
[[ -d $lock_dir ]] || lock_dir=/tmp
exec 9>"$lock_dir/tsuzurion-install-test.lock"
flock -w 900 9 || { echo "FAIL: another install test holds the lock"; exit 1; }
if [[ "$(dpkg-query -W -f='${Status}' tsuzurion 2>/dev/null)" == "install ok installed" ]]; then
  echo "SKIP: the package tsuzurion is already installed here; the test leaves it alone"
  exit 77
fi

work=$(mktemp -d /tmp/tsuzurion-install-XXXXXX)
user=tsuzurion-test-$$
installed=
made_user=
cleanup() {
  if [[ -n $installed ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=300 "${packages[@]}" \
      >>"$work/apt.log" 2>&1 || echo "WARNING: could not remove the packages"
  fi
  if [[ -n $made_user ]]; then
    command -v pkill >/dev/null && pkill -u "$user" 2>/dev/null
    userdel -r "$user" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [[ -f $work/apt.log ]] && tail -20 "$work/apt.log"; exit 1; }

debs=("$deb_dir"/tsuzurion_*.deb)
if [[ ! -f "${debs[0]}" ]]; then
  echo "SKIP: no package in $deb_dir (the package test builds it, and skipped or failed)"
  exit 77
fi
deb=${debs[0]}
# The library's packages, when they were built, go in with the application.
library_debs=()
packages=(tsuzurion)
for name in libtsuzurion1 libtsuzurion-dev python3-tsuzurion; do
  found=("$deb_dir/${name}_"*.deb)
  if [[ -f ${found[0]} ]]; then
    library_debs+=("${found[0]}")
    packages+=("$name")
  fi
done
chmod 755 "$work"
cp "$here/install_session.sh" "$work/session.sh"
cp "$here/../ui/x_session.sh" "$work/x_session.sh"
chmod 755 "$work/session.sh" "$work/x_session.sh"

installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" \
  "${library_debs[@]}" >"$work/apt.log" 2>&1 || fail "apt-get install $deb ${library_debs[*]} failed"
echo "ok: apt-get installed $(basename "$deb") ${library_debs[*]##*/}"
for f in /usr/bin/tsuzurion /usr/bin/tsuzurion-cli; do
  [[ -x $f ]] || fail "$f is not there"
done
[[ -f /usr/share/icons/hicolor/48x48/apps/org.tsuzurion.tsuzurion.png ]] || fail "no 48x48 icon"
exec_line=$(grep '^Exec=' /usr/share/applications/org.tsuzurion.tsuzurion.desktop)
command -v "${exec_line#Exec=}" >/dev/null || fail "the menu entry's $exec_line is not on PATH"

useradd --create-home --shell /bin/bash "$user" || fail "could not make the user $user"
made_user=yes
home=$(getent passwd "$user" | cut -d: -f6)
runuser -u "$user" -- env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  TSUZURION_LIBRARY_PACKAGES="${library_debs[*]}" \
  bash "$work/session.sh" || fail "the installed programs failed as $user"
[[ ! -e /usr/bin/tsuzurion.ini ]] || fail "a settings file was written into /usr/bin"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=300 "${packages[@]}" \
  >>"$work/apt.log" 2>&1 || fail "apt-get purge failed"
installed=
[[ ! -e /usr/bin/tsuzurion ]] || fail "/usr/bin/tsuzurion is still there after removal"
[[ ! -e /usr/include/tsuzurion ]] || fail "/usr/include/tsuzurion is still there after removal"
echo "ok: the packages were removed"
