#!/usr/bin/env bash
# Checks the Debian package that `make deb` left in build/deb/ without installing it: lintian's
# verdict, the package's version and file list, and the program and man page unpacked from it.
# The pseudo-terminal run uses the end-to-end test program of the developer build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "check-deb: $*" >&2
  exit 1
}

version=$(sed -n 's/^project(quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
deb=build/deb/quorvel_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $deb: was the package built, and is its version the project's ($version)?"

# Errors and warnings fail; the informational tags are shown but do not.
lintian --fail-on error,warning --info --display-info build/deb/quorvel_"${version}_${arch}".changes

# The program, its man page, its bash completion, and the two files every Debian package
# documents itself with.
expected='./usr/bin/quorvel
./usr/share/bash-completion/completions/quorvel
./usr/share/doc/quorvel/changelog.gz
./usr/share/doc/quorvel/copyright
./usr/share/man/man1/quorvel.1.gz'
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort)
[ "$files" = "$expected" ] || fail "the package holds"$'\n'"$files"$'\n'"not"$'\n'"$expected"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
quorvel=$unpacked/usr/bin/quorvel

# Linked against the system's C++ runtime, and stripped: the symbols are in the -dbgsym package.
readelf -d "$quorvel" | grep -q 'NEEDED.*libstdc++\.so' || fail "the C++ runtime is linked in"
! readelf -S "$quorvel" | grep -q '\.debug_info' || fail "the program is not stripped"
[ -f build/deb/quorvel-dbgsym_"${version}_${arch}".deb ] || fail "no -dbgsym package"

[ "$("$quorvel" --version)" = "quorvel $version" ] || fail "--version does not say $version"
"$quorvel" --help | grep -q '^Usage: quorvel' || fail "--help shows no usage"

# libcups is loaded when a report needs it, never linked: the package only recommends it.
! readelf -d "$quorvel" | grep -q 'NEEDED.*libcups' || fail "the program links libcups"
! dpkg-deb -f "$deb" Depends | grep -q libcups || fail "the package depends on libcups2"
dpkg-deb -f "$deb" Recommends | grep -q '^libcups2' || fail "the package does not recommend libcups2"

# bash-completion's own loader finds the completion where the package puts it, at the first Tab.
completion=$(XDG_DATA_DIRS=$unpacked/usr/share bash --norc --noprofile -c \
  'source /usr/share/bash-completion/bash_completion && __load_completion quorvel &&
   complete -p quorvel' 2>&1) || fail "bash-completion does not load the completion:"$'\n'"$completion"
[ "$completion" = "complete -F _quorvel quorvel" ] || fail "the completion loaded is: $completion"

# man warns on standard error (groff's warnings, too); the page must render without any.
man_errors=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$unpacked/usr/share/man/man1/quorvel.1.gz" 2>&1 >/dev/null)
[ -z "$man_errors" ] || fail "man warns about the page:"$'\n'"$man_errors"

# One run on a pseudo-terminal: the entry screen, then Esc ends it with status 0.
e2e=build/tests/e2e_tests
[ -x "$e2e" ] || make build
run=$(QUORVEL_E2E_BINARY=$quorvel "$e2e" \
  --gtest_filter=StartAndQuitTest.EscClearsTheScreenEndsWithStatusZeroAndHandsTheTerminalBack) ||
  fail "the unpacked program on a pseudo-terminal:"$'\n'"$run"
# A filter that matches no test passes too: make sure the one test ran.
grep -q '^\[  PASSED  \] 1 test\.$' <<<"$run" || fail "the pseudo-terminal test did not run:"$'\n'"$run"

echo "check-deb: $deb passes"
