#!/usr/bin/env bash
# Runs the built suite (build/) REPEATS times over, stopping at the first failure, beside a busy
# loop on every core, so that a test that depends on timing fails here rather than in someone's
# `make test`. With --two-cores the suite runs on two cores instead (and the load stays off).
#   [JOBS=N] scripts/repeat-tests.sh [--two-cores] [REPEATS] [ctest arguments...]
# JOBS tests at a time (all cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
two_cores=false
if [ "${1:-}" = --two-cores ]; then
  two_cores=true
  shift
fi
repeats=${1:-30}
shift || true
cores=$(nproc 2>/dev/null || echo 2)

if $two_cores; then
  exec taskset -c 0,1 ctest --test-dir build --output-on-failure -j 2 \
    --repeat "until-fail:$repeats" "$@"
fi

loops=()
stop_load() {
  for pid in "${loops[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap stop_load EXIT
for _ in $(seq "$cores"); do
  (while :; do :; done) &
  loops+=($!)
done
ctest --test-dir build --output-on-failure -j "${JOBS:-$cores}" --repeat "until-fail:$repeats" "$@"
