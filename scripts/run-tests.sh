#!/usr/bin/env bash
# Runs the suite of build/ as make test does: a line for each test that fails and ctest's summary
# on the terminal, ctest's whole output in build/Testing/ctest.log (each test's own output is in
# build/Testing/Temporary/LastTest.log). The exit status is ctest's.
#   scripts/run-tests.sh PRESET JOBS [ctest arguments...]
set -uo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: run-tests.sh PRESET JOBS [ctest arguments...]}
jobs=${2:?usage: run-tests.sh PRESET JOBS [ctest arguments...]}
shift 2
log=build/Testing/ctest.log
mkdir -p build/Testing

echo "Testing build/ (ctest's whole output: $log)"
ctest --preset "$preset" -j "$jobs" "$@" >"$log" 2>&1
status=$?

# ctest pads each test's line to the longest name with dots; the line for a failure is shown
# without them, as "failed: Suite.Name (Failed, 0.52 sec)".
awk '
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    line = $0; sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", line)
    time = ""
    if (match(line, / +[0-9.]+ sec *$/)) {
      time = substr(line, RSTART); line = substr(line, 1, RSTART - 1); gsub(/^ +| +$/, "", time)
    }
    # A failure is marked with stars ("***Failed"), a pass is the last word.
    if (match(line, /\*\*\*[^*]*$/)) {
      rest = substr(line, RSTART + 3); name = substr(line, 1, RSTART - 1)
    } else {
      rest = line; sub(/^.* /, "", rest); name = substr(line, 1, length(line) - length(rest))
    }
    sub(/ +\.* *$/, "", name)
    if (rest == "Passed") next
    if (rest == "Skipped") { skipped++; next }
    # A test disabled in its source is not run and is no failure.
    if (rest ~ /^Not Run \(Disabled\)/) { disabled++; next }
    printf "failed: %s (%s, %s)\n", name, rest, time
  }
  /tests passed, .* tests failed out of / { summary = $0 }
  /^Total Test time/ { total = $0 }
  END {
    if (skipped) print skipped " tests skipped (each says why in the log)"
    if (disabled) print disabled " tests disabled in their sources"
    if (summary != "") print summary
    if (total != "") print total
  }
' "$log"

if [ "$status" -ne 0 ]; then
  if ! grep -q 'tests passed, .* tests failed out of ' "$log"; then
    # Not a failing test but ctest itself (no tests found, a broken build folder): its words.
    tail -n 40 "$log"
  fi
  echo "The failing tests' output is in build/Testing/Temporary/LastTest.log; run one again" \
    "with: ctest --preset $preset -R NAME --output-on-failure"
fi
exit "$status"
