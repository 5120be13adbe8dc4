#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz for a number of seconds each (default 60), one after the
# other. Each starts from its seed corpus in fuzz/corpus and keeps what it learns in
# build-fuzz/corpus. Fails at the first finding, after printing the input that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(key_decoder paste session number_text printer_channel ipp_answer extended)

for target in "${targets[@]}"; do
  binary="build-fuzz/fuzz/${target}_fuzz"
  work="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  mkdir -p "$work" "$findings"
  rm -f "$findings"/*
  echo "fuzz: $target for ${seconds}s"
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  # -timeout and -rss_limit_mb turn a hang or a memory blow-up into a finding.
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/" "${dictionary[@]}" \
      "$work" "fuzz/corpus/$target" \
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
