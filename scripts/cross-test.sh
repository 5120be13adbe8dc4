#!/usr/bin/env bash
# Builds the program for other Debian architectures with Debian's cross compilers and runs its
# tests under qemu-user, then checks that each cross-built program's batch mode writes the golden
# file's digits:
# - arm64, armhf (32-bit ARM) and i386: the whole program and the whole suite, with the
#   architecture's libraries installed beside the host's through multiarch. arm64 and armhf
#   programs run through binfmt_misc; the i386 test programs run under qemu-i386, and a program
#   they start runs on this machine's processor, which runs i386 code itself.
# - s390x (big-endian) and ppc64el: the program and the numeric, solver, batch and golden tests,
#   with the libraries of Debian's packages in a sysroot (scripts/cross-sysroot.sh), under qemu -L.
# Leaves build-cross-aarch64/quorvel, build-cross-armhf/quorvel, build-cross-i386/quorvel,
# build-cross-s390x/quorvel and build-cross-ppc64el/quorvel. Installs what it needs first.
# Arguments, if any, name the architectures to run (arm64 s390x armhf i386 ppc64el); none runs all.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
all=(arm64 s390x armhf i386 ppc64el)
if [ $# -gt 0 ]; then
  wanted=("$@")
else
  wanted=("${all[@]}")
fi
for arch in "${wanted[@]}"; do
  [[ " ${all[*]} " == *" $arch "* ]] || { echo "cross-test: no architecture $arch" >&2; exit 2; }
done
export DEBIAN_FRONTEND=noninteractive
lock=(-o DPkg::Lock::Timeout=600)
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

host=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu g++-s390x-linux-gnu
      g++-powerpc64le-linux-gnu qemu-user qemu-user-binfmt googletest cmake pkg-config)
# The libraries of the multiarch builds, for each of their architectures.
libraries=(libncurses-dev libcups2-dev libgtest-dev libgmock-dev libmpfr-dev libgmp-dev
           libvterm-dev)
multiarch=(arm64 armhf i386)
foreign=()
for arch in "${multiarch[@]}"; do
  for library in "${libraries[@]}"; do
    foreign+=("$library:$arch")
  done
done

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
  # The foreign libraries must come in beside the host's; should apt want to remove anything to
  # make room, nothing is done.
  if "${as_root[@]}" apt-get "${lock[@]}" -s install --no-install-recommends "${wanted[@]}" \
      </dev/null | grep -q '^Remv'; then
    echo "cross-test: apt would remove packages to install ${wanted[*]}; stopping" >&2
    exit 1
  fi
  "${as_root[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${wanted[@]}" \
    </dev/null
}

added=false
for arch in "${multiarch[@]}"; do
  if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    "${as_root[@]}" dpkg --add-architecture "$arch"
    added=true
  fi
done
if $added || [ -n "$(missing "${host[@]}" "${foreign[@]}")" ]; then
  "${as_root[@]}" apt-get "${lock[@]}" update -q </dev/null
fi
install_packages "${host[@]}"
install_packages "${foreign[@]}"

# binfmt_misc hands a program of another processor to qemu when it is started, by a test as by
# anyone. i386 is left to the processor itself.
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
  "${as_root[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
fi
for qemu in aarch64 arm s390x ppc64le; do
  if [ ! -e "$binfmt/qemu-$qemu" ]; then
    "${as_root[@]}" sh -c "cat /usr/lib/binfmt.d/qemu-$qemu.conf > $binfmt/register"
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

# Peak memory under qemu-user is the emulator's as much as the program's: the tests that bound it
# leave the bound out there, and keep the rest.
export QUORVEL_EMULATED=1

# A multiarch build: the whole program and suite. Arguments: the architecture's name, its build
# folder, its toolchain file and the command that runs its program.
multiarch_build() {
  local name=$1 folder=$2 toolchain=$3
  shift 3
  if [ ! -f "$folder/CMakeCache.txt" ]; then
    cmake -S . -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$toolchain" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_BENCHMARKS=OFF >/dev/null
  fi
  cmake --build "$folder" -j "$jobs"
  ctest --test-dir "$folder" -j "$jobs" --timeout 120 --output-on-failure
  check_batch "$name" "$@" "$folder/quorvel"
}

# A sysroot build: the program and the numeric, solver, batch and golden tests. Arguments: the
# Debian architecture, its GNU triplet and its qemu.
sysroot_build() {
  local arch=$1 triplet=$2 qemu=$3
  local folder="build-cross-$arch"
  local sysroot="$PWD/$folder/sysroot"
  scripts/cross-sysroot.sh "$arch"
  if [ ! -f "$sysroot/usr/lib/$triplet/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$folder/googletest" \
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-$arch.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_INSTALL_PREFIX="$sysroot/usr" -DCMAKE_INSTALL_LIBDIR="lib/$triplet" >/dev/null
    cmake --build "$folder/googletest" -j "$jobs"
    cmake --install "$folder/googletest" >/dev/null
  fi
  if [ ! -f "$folder/CMakeCache.txt" ]; then
    cmake -S . -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-$arch.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TERMINAL_TESTS=OFF >/dev/null
  fi
  cmake --build "$folder" -j "$jobs" \
    --target quorvel numeric_tests solver_tests batch_tests golden_tests
  # A test that starts the program has it started through binfmt_misc, which reads the sysroot
  # from QEMU_LD_PREFIX.
  QEMU_LD_PREFIX="$sysroot" ctest --test-dir "$folder" -j "$jobs" --timeout 120 \
    --output-on-failure -E '_NOT_BUILT$'
  check_batch "$arch" "$qemu" -L "$sysroot" "$folder/quorvel"
}

times=()
for arch in "${wanted[@]}"; do
  echo "cross-test: $arch"
  began=$SECONDS
  case $arch in
    arm64) multiarch_build arm64 build-cross-aarch64 toolchain-aarch64.cmake ;;
    armhf) multiarch_build armhf build-cross-armhf toolchain-armhf.cmake ;;
    i386) multiarch_build i386 build-cross-i386 toolchain-i386.cmake qemu-i386 ;;
    s390x) sysroot_build s390x s390x-linux-gnu qemu-s390x ;;
    ppc64el) sysroot_build ppc64el powerpc64le-linux-gnu qemu-ppc64le ;;
  esac
  times+=("$arch $((SECONDS - began)) s")
done

echo "cross-test: passed in $((SECONDS - start)) s after the packages ($(IFS=,; echo "${times[*]}" | sed 's/,/, /g'))"
