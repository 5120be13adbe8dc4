#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quorvel needs, and only those that are
# missing: when everything is there it touches neither the network nor apt.
set -euo pipefail

packages=(
  g++                # compiler (C++20)
  make
  cmake              # 3.25 or later
  pkg-config         # finds libvterm
  libncurses-dev     # ncursesw: the terminal console
  libgtest-dev       # GoogleTest
  libgmock-dev
  libbenchmark-dev   # Google Benchmark
  libvterm-dev       # terminal emulator the end-to-end tests read the screen through
  locales            # the sources the end-to-end tests build de_DE and en_US locales from
  libgmp-dev         # exact rationals: the reference circle of the solver tests
  libmpfr-dev        # the x87 rounding oracle of the extended format tests
  debhelper          # make deb: the Debian package
  dpkg-dev
  fakeroot
  lintian            # checks the package in CI
  man-db             # man -l renders the packaged man page in CI
  libcups2-dev       # libcups: printing to CUPS queues and IPP printers; cups-config
  cups-daemon        # cupsd, for the printing tests' own private scheduler
  cups-client        # lpadmin, lpoptions, cupsreject, cupsdisable for those tests
  mawk               # the batch benchmark's yardstick
)

# make fuzz alone needs clang with its libFuzzer runtime; the ordinary build uses g++.
if [ "${1:-}" = fuzz ]; then
  packages+=(
    clang
    libclang-rt-14-dev   # libFuzzer and the sanitizer runtimes for clang 14
  )
fi

# A package counts as installed for this machine's architecture (or for all): the same library
# may be installed for another architecture too, as the cross builds install arm64's.
native=$(dpkg --print-architecture)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$p" 2>/dev/null |
    grep -qxE "installed ($native|all)" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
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
