#!/usr/bin/env bash
# Checks the Debian package the way a user gets it: a fresh minimal Debian
# (debootstrap, the suite and mirror this machine's apt uses) installs it with
# apt resolving its Depends; then, outside any build tree, the installed
# lab-render renders sample scenes from the installed data (a ray trace and,
# through EGL, a scanline render with the cow mesh), both programs answer
# --version, and `man lab-render` shows the page.
#   tools/dev/check_package.sh [PACKAGE.deb]   (as root; default: the newest build/graphics-lab_*.deb)
# KEEP_ROOT=1 keeps the Debian tree (its path is printed) for a look around.
set -euo pipefail
cd "$(dirname "$0")/../.."
deb=${1:-$(ls -t build/graphics-lab_*.deb 2>/dev/null | head -n 1)}
[ -f "$deb" ] || { echo "no package: run scripts/package.sh first" >&2; exit 1; }
deb=$(realpath "$deb")
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap >/dev/null

# The mirror and suite apt already uses here.
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
root=$(mktemp -d /tmp/lab-debian.XXXXXX)
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  if [ "${KEEP_ROOT:-0}" = 1 ]; then echo "kept $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT

echo "==> A minimal Debian $suite from $mirror in $root"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 || {
  tail -n 20 "$root.log"
  exit 1
}
rm -f "$root.log"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "==> apt installs $(basename "$deb") and what it depends on"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "/tmp/$(basename "$deb")" man-db >/dev/null
in_root dpkg-query -W -f='    ${Package} ${Version}: ${Depends}\n' graphics-lab

echo "==> The installed programs, run from a folder of their own"
in_root sh -ec '
  mkdir -p /root/work && cd /root/work
  graphics-lab --version
  lab-render --version
  data=/usr/share/graphics-lab/data/scenes
  lab-render $data/textures.sc --size 160x120 -o textures.png
  lab-render $data/cow.sc --type scanline --size 160x120 -o cow.png
  lab-render $data/room.sc --type physical --samples 16 --size 160x120 -o room.png
  MANPAGER=cat MANWIDTH=80 man lab-render | head -n 12'
mkdir -p build/package-check && cp "$root/root/work/"*.png build/package-check/ && echo "==> its pictures: build/package-check/"
echo "==> PASS: the package installs on a fresh Debian and renders from its installed data"
