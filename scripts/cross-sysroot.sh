#!/usr/bin/env bash
# Makes build-cross-ARCH/sysroot for a Debian architecture ARCH (s390x, ppc64el): the libraries
# the program and its tests link, unpacked from Debian's packages of that architecture. apt runs
# with a state of its own under build-cross-ARCH/apt, so the machine's package database is neither
# read nor changed, and ARCH need not be one of its architectures. GoogleTest is built from the
# source the googletest package ships (scripts/cross-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
arch="${1:?usage: scripts/cross-sysroot.sh ARCH (a Debian architecture, e.g. s390x)}"
root="$PWD/build-cross-$arch"
sysroot="$root/sysroot"
state="$root/apt"
[ -f "$sysroot/.complete" ] && exit 0

# The libraries the program loads (with everything they need) and the headers it is built with.
runtime=(libc6 libstdc++6 libgcc-s1 libncursesw6 libtinfo6 libcups2 libgmp10 libgmpxx4ldbl libmpfr6)
headers=(libncurses-dev libcups2-dev libgmp-dev libmpfr-dev)

mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/debs"
: >"$state/status"
apt_options=(
  -o APT::Architecture="$arch" -o APT::Architectures="$arch"
  -o Dir::State="$state" -o Dir::State::Lists="$state/lists" -o Dir::State::status="$state/status"
  -o Dir::Cache="$state/cache" -o Debug::NoLocking=1
)
apt-get "${apt_options[@]}" update -q >"$state/update.log" 2>&1 ||
  { cat "$state/update.log" >&2; exit 1; }
mapfile -t closure < <(apt-cache "${apt_options[@]}" depends --recurse --no-recommends \
  --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances --no-pre-depends \
  "${runtime[@]}" | grep -E '^[a-z0-9]' | sort -u)
mapfile -t pre < <(apt-cache "${apt_options[@]}" depends --recurse --no-recommends \
  --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances \
  "${runtime[@]}" | grep -E '^[a-z0-9]' | sort -u)
packages=($(printf '%s\n' "${closure[@]}" "${pre[@]}" "${headers[@]}" | sort -u))
(cd "$state/debs" && apt-get "${apt_options[@]}" download "${packages[@]}" >"$state/download.log" 2>&1) ||
  { cat "$state/download.log" >&2; exit 1; }
rm -rf "$sysroot"
mkdir -p "$sysroot"
for deb in "$state/debs"/*.deb; do
  dpkg -x "$deb" "$sysroot"
done
# Debian's libraries are merged into /usr; the loader is looked for in /lib and /lib64.
for dir in lib lib64; do
  if [ -d "$sysroot/usr/$dir" ] && [ ! -e "$sysroot/$dir" ]; then
    ln -s "usr/$dir" "$sysroot/$dir"
  fi
done
# A link to an absolute path (ppc64el's /lib64/ld64.so.2) would lead out of the sysroot: each
# points within it instead.
while IFS= read -r link; do
  target=$(readlink "$link")
  ln -sfnr "$sysroot$target" "$link"
done < <(find "$sysroot" -type l -lname '/*')
touch "$sysroot/.complete"
echo "$arch sysroot: ${#packages[@]} packages in $sysroot" >&2
