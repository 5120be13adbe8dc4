#!/usr/bin/env bash
# Runs every fuzz target that the fuzz build made in build-fuzz/fuzz/ for a number of seconds each
# (default 60), one after the other: the build decides which there are (the software extended
# type is fuzzed against the x87 only where there is one). Each starts from its seed corpus in
# fuzz/corpus and keeps what it learns in build-fuzz/corpus. Fails at the first finding, after
# printing the input that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shopt -s nullglob
binaries=(build-fuzz/fuzz/*_fuzz)
[ ${#binaries[@]} -gt 0 ] || { echo "fuzz: no targets in build-fuzz/fuzz/: run make fuzz" >&2; exit 1; }

for binary in "${binaries[@]}"; do
  target=$(basename "$binary" _fuzz)
  work="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  mkdir -p "$work" "$findings"
  rm -f "$findings"/*
  echo "fuzz: $target for ${seconds}s"
  dictionary=()
  seeds=()
  [ -d "fuzz/corpus/$target" ] && seeds=("fuzz/corpus/$target")
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  # -timeout and -rss_limit_mb turn a hang or a memory blow-up into a finding.
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/" "${dictionary[@]}" \
      "$work" "${seeds[@]}" \
      >"build-fuzz/$target.log" 2>&1; then
    tail -n 60 "build-fuzz/$target.log" >&2
    for input in "$findings"/*; do
      [ -f "$input" ] || continue
      echo "fuzz: $target failed on $input:" >&2
      od -A d -t x1 -v "$input" >&2
    done
    echo "fuzz: $target found a fault; rerun it with: $binary <input>" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' \
    "build-fuzz/$target.log" || true
done
