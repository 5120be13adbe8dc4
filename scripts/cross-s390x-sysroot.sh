#!/usr/bin/env bash
# Makes build-cross-s390x/sysroot: the s390x libraries the program and its tests link, unpacked
# from Debian's s390x packages. apt runs with a state of its own under build-cross-s390x/apt, so
# the machine's package database is neither read nor changed, and s390x need not be one of its
# architectures. GoogleTest is built from the source the googletest package ships.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build-cross-s390x"
sysroot="$root/sysroot"
state="$root/apt"
[ -f "$sysroot/.complete" ] && exit 0

# The libraries the program loads (with everything they need) and the headers it is built with.
runtime=(libc6 libstdc++6 libgcc-s1 libncursesw6 libtinfo6 libcups2 libgmp10 libgmpxx4ldbl libmpfr6)
headers=(libncurses-dev libcups2-dev libgmp-dev libmpfr-dev)

mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/debs"
: >"$state/status"
apt_options=(
  -o APT::Architecture=s390x -o APT::Architectures=s390x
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
# Debian's libraries are merged into /usr; the loader is looked for in /lib.
for dir in lib lib64; do
  if [ -d "$sysroot/usr/$dir" ] && [ ! -e "$sysroot/$dir" ]; then
    ln -s "usr/$dir" "$sysroot/$dir"
  fi
done
touch "$sysroot/.complete"
echo "s390x sysroot: ${#packages[@]} packages in $sysroot" >&2
