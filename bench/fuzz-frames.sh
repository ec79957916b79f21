#!/bin/bash
# Fuzzes the terminal frame parser with libFuzzer (needs clang). Not part of the tests.
#   bench/fuzz-frames.sh [SECONDS]        (default 60)
# Builds into build-fuzz/ and keeps the corpus in build-fuzz/frames-corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out/frames-corpus"
if ! command -v clang++ >/dev/null; then
  echo "fuzz-frames: clang++ not found" >&2
  exit 1
fi
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Iterminals/core \
  terminals/fuzz/FuzzFrames.cpp terminals/core/Wire.cpp -o "$out/fuzz-frames"
# Seed: a few well-formed frames.
printf '\xa5\x5a\x00\x00\x00\x0a\x00\x00\x00\x01Q\x00\x00\x00\x01\x31' >"$out/frames-corpus/seed-request"
"$out/fuzz-frames" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$out/frames-corpus" 2>&1 |
  grep -E "stat::|Done|ERROR|SUMMARY" || true
echo "fuzz-frames: finished after ${seconds}s; corpus in $out/frames-corpus"
