#!/usr/bin/env bash
# Installs the Debian packages that one job on Quorvel needs, and only those that are missing:
# when everything is there it touches neither the network nor apt.
#
#   scripts/install-deps.sh [--dry-run | --list] GROUP
#
# GROUP is what the job is; each group brings the groups it stands on (test brings build):
#   build    build and run the program: make run, make program, make install
#   test     build and run the tests and benchmarks: make, make test, make bench, make screenshot
#   package  build and check the Debian package: make deb, scripts/check-deb.sh
#   fuzz     build and run the fuzz targets: make fuzz
# (The cross builds' packages are listed in scripts/cross-test.sh, which installs them itself
# once it has added the arm64 architecture to dpkg.)
# --list prints every package of the group, one a line; --dry-run prints those it would install
# and installs nothing.
#
# Each package is listed once, in the first group that needs it, with what it is there for. The
# build group never brings a service: cups-daemon, which starts the machine's printing
# scheduler, is a test package.
set -euo pipefail

build=(
  g++                # compiler (C++20)
  make
  cmake              # 3.25 or later
  pkg-config         # finds ncursesw
  libncurses-dev     # ncursesw: the terminal console
  libcups2-dev       # libcups: printing to CUPS queues and IPP printers
)
test=(
  libgtest-dev       # GoogleTest
  libgmock-dev
  libvterm-dev       # the terminal emulator the end-to-end tests and make screenshot read through
  locales            # the sources the end-to-end tests build de_DE and en_US locales from
  libgmp-dev         # exact rationals: the reference circle of the solver tests
  libmpfr-dev        # the x87 rounding oracle of the extended format tests
  cups-daemon        # cupsd, for the printing tests' own private scheduler (a service!)
  cups-client        # lpadmin, lpoptions, cupsreject, cupsdisable for those tests
  libbenchmark-dev   # Google Benchmark: the benchmarks are built with the tests
  mawk               # the batch benchmark's yardstick
)
package=(
  debhelper          # dh: the Debian package
  dpkg-dev
  fakeroot
  lintian            # judges the package
  man-db             # man -l renders the packaged man page
  bash-completion    # its loader must find the packaged completion
)
fuzz=(
  clang              # libFuzzer is clang's
  libclang-rt-14-dev # libFuzzer and the sanitizer runtimes for clang 14
)

# The groups a group stands on, itself last. The package build runs the headless tests, and
# check-deb.sh runs the unpacked program through the end-to-end tests; the fuzz targets share
# the tests' doubles, which use GoogleTest.
declare -A stands_on=(
  [build]="build"
  [test]="build test"
  [package]="build test package"
  [fuzz]="build test fuzz"
)

usage() {
  echo "usage: $0 [--dry-run | --list] build|test|package|fuzz" >&2
  exit 2
}

mode=install
case "${1:-}" in
  --dry-run) mode=dry-run; shift ;;
  --list) mode=list; shift ;;
esac
[ $# -eq 1 ] && [ -n "${stands_on[$1]:-}" ] || usage

packages=()
for group in ${stands_on[$1]}; do
  declare -n members=$group
  packages+=("${members[@]}")
  unset -n members
done

if [ "$mode" = list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

# A package counts as installed for this machine's architecture (or for all): the same library
# may be installed for another architecture too, as the cross builds install arm64's.
native=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$p" 2>/dev/null |
    grep -qxE "installed ($native|all)" || missing+=("$p")
done
if [ "$mode" = dry-run ]; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  exit 0
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages for $1: ${missing[*]}" >&2
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Wait for another apt or dpkg that holds the lock (an unattended upgrade, a second build)
# rather than fail at once.
lock=(-o DPkg::Lock::Timeout=600)
"${as_root[@]}" apt-get "${lock[@]}" update -q </dev/null
"${as_root[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}" </dev/null
