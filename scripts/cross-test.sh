#!/usr/bin/env bash
# Builds the program for arm64 and for s390x (big-endian) with Debian's cross compilers and runs
# its tests under qemu-user: for arm64 the whole program and the whole suite, with the arm64
# libraries installed beside the host's through multiarch and run through binfmt_misc; for s390x
# the program and the numeric, solver, batch and golden tests, with the libraries of Debian's
# s390x packages in a sysroot, under qemu-s390x -L. Then each cross-built program's batch mode
# must write the golden file's digits. Leaves build-cross-aarch64/quorvel and
# build-cross-s390x/quorvel. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export DEBIAN_FRONTEND=noninteractive
lock=(-o DPkg::Lock::Timeout=600)
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

host=(g++-aarch64-linux-gnu g++-s390x-linux-gnu qemu-user qemu-user-binfmt googletest cmake
      pkg-config)
arm64=(libncurses-dev:arm64 libcups2-dev:arm64
       libgtest-dev:arm64 libgmock-dev:arm64 libmpfr-dev:arm64 libgmp-dev:arm64 libvterm-dev:arm64)

# The packages not installed: a name without an architecture means this machine's (or all).
native=$(dpkg --print-architecture)
missing() {
  local p arch
  for p in "$@"; do
    arch="${p#*:}"
    [ "$arch" = "$p" ] && arch="$native|all"
    dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "${p%%:*}" 2>/dev/null |
      grep -qxE "installed ($arch)" || echo "$p"
  done
}

install_packages() {
  local wanted
  mapfile -t wanted < <(missing "$@")
  [ ${#wanted[@]} -eq 0 ] && return 0
  echo "cross-test: installing ${wanted[*]}" >&2
  # The arm64 libraries must come in beside the host's; should apt want to remove anything to
  # make room, nothing is done.
  if "${as_root[@]}" apt-get "${lock[@]}" -s install --no-install-recommends "${wanted[@]}" \
      </dev/null | grep -q '^Remv'; then
    echo "cross-test: apt would remove packages to install ${wanted[*]}; stopping" >&2
    exit 1
  fi
  "${as_root[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${wanted[@]}" \
    </dev/null
}

updated=false
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${as_root[@]}" dpkg --add-architecture arm64
  "${as_root[@]}" apt-get "${lock[@]}" update -q </dev/null
  updated=true
fi
if [ -n "$(missing "${host[@]}" "${arm64[@]}")" ] && ! $updated; then
  "${as_root[@]}" apt-get "${lock[@]}" update -q </dev/null
fi
install_packages "${host[@]}"
install_packages "${arm64[@]}"

# binfmt_misc hands an arm64 or s390x program to qemu when it is started, by a test as by anyone.
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
  "${as_root[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
fi
for arch in aarch64 s390x; do
  if [ ! -e "$binfmt/qemu-$arch" ]; then
    "${as_root[@]}" sh -c "cat /usr/lib/binfmt.d/qemu-$arch.conf > $binfmt/register"
  fi
done

start=$SECONDS

# The lines of the golden file as a batch input, and its output at 9 places.
golden_input=$(mktemp)
golden_output=$(mktemp)
trap 'rm -f "$golden_input" "$golden_output" "$golden_output.got"' EXIT
grep -v '^#' tests/golden/triangles.golden | cut -f1-6 | tr '\t' ',' >"$golden_input"
sed -n '/^# places=9$/,/^# places=/p' tests/golden/batch.golden | grep -v '^# places=' \
  >"$golden_output"
# The same lines with --curve: the curve's elements must be the golden file's too.
check_curve_batch() {
  local name=$1 expected got
  shift
  expected=$(mktemp)
  got=$(mktemp)
  sed -n '/^# places=9$/,/^# places=/p' tests/golden/batch_curve.golden | grep -v '^# places=' \
    >"$expected"
  "$@" --batch --curve --places=9 "$golden_input" >"$got" 2>/dev/null || true
  if ! cmp -s "$expected" "$got"; then
    echo "cross-test: the $name program's --curve batch output differs from the golden file:" >&2
    diff "$expected" "$got" | head -n 20 >&2
    rm -f "$expected" "$got"
    exit 1
  fi
  echo "cross-test: $name --curve batch output matches the golden file" \
    "($(wc -l <"$expected") lines)"
  rm -f "$expected" "$got"
}
check_batch() {
  local name=$1
  shift
  "$@" --batch --places=9 "$golden_input" >"$golden_output.got" 2>/dev/null || true
  if ! cmp -s "$golden_output" "$golden_output.got"; then
    echo "cross-test: the $name program's batch output differs from the golden file:" >&2
    diff "$golden_output" "$golden_output.got" | head -n 20 >&2
    exit 1
  fi
  echo "cross-test: $name batch output matches the golden file ($(wc -l <"$golden_output") lines)"
  check_curve_batch "$name" "$@"
}

echo "cross-test: arm64"
if [ ! -f build-cross-aarch64/CMakeCache.txt ]; then
  cmake -S . -B build-cross-aarch64 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-aarch64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_BENCHMARKS=OFF >/dev/null
fi
cmake --build build-cross-aarch64 -j "$jobs"
# Peak memory under qemu-user is the emulator's as much as the program's: the tests that bound it
# leave the bound out there, and keep the rest.
export QUORVEL_EMULATED=1
ctest --test-dir build-cross-aarch64 -j "$jobs" --timeout 120 --output-on-failure
check_batch arm64 build-cross-aarch64/quorvel

echo "cross-test: s390x"
scripts/cross-s390x-sysroot.sh
sysroot="$PWD/build-cross-s390x/sysroot"
if [ ! -f "$sysroot/usr/lib/s390x-linux-gnu/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B build-cross-s390x/googletest \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-s390x.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX="$sysroot/usr" -DCMAKE_INSTALL_LIBDIR=lib/s390x-linux-gnu >/dev/null
  cmake --build build-cross-s390x/googletest -j "$jobs"
  cmake --install build-cross-s390x/googletest >/dev/null
fi
if [ ! -f build-cross-s390x/CMakeCache.txt ]; then
  cmake -S . -B build-cross-s390x -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-s390x.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TERMINAL_TESTS=OFF >/dev/null
fi
cmake --build build-cross-s390x -j "$jobs" \
  --target quorvel numeric_tests solver_tests batch_tests golden_tests
# A test that starts the program has it started through binfmt_misc, which reads the sysroot
# from QEMU_LD_PREFIX.
QEMU_LD_PREFIX="$sysroot" ctest --test-dir build-cross-s390x -j "$jobs" --timeout 120 \
  --output-on-failure -E '_NOT_BUILT$'
check_batch s390x qemu-s390x -L "$sysroot" build-cross-s390x/quorvel

echo "cross-test: passed in $((SECONDS - start)) s after the packages"
