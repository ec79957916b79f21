#!/bin/bash
# Fuzzes the packet codec of the terminals' own protocol with libFuzzer (needs clang; on Debian
# `apt-get install clang libclang-rt-14-dev`). Not part of the tests.
#   bench/fuzz-zk.sh [SECONDS]        (default 60)
# Builds into build-fuzz/ and keeps the corpus in build-fuzz/zk-corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out/zk-corpus"
if ! command -v clang++ >/dev/null; then
  echo "fuzz-zk: clang++ not found" >&2
  exit 1
fi
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Iterminals/core \
  terminals/fuzz/FuzzZkPackets.cpp terminals/core/ZkCodec.cpp -o "$out/fuzz-zk"
# Seeds: the connect request and a reply carrying data, as TCP frames.
printf '\x50\x50\x82\x7d\x08\x00\x00\x00\xe8\x03\x17\xfc\x00\x00\x00\x00' >"$out/zk-corpus/seed-connect"
printf '\x50\x50\x82\x7d\x0b\x00\x00\x00\xd0\x07\xcd\xb0\x07\x00\x03\x00abc' >"$out/zk-corpus/seed-reply"
"$out/fuzz-zk" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$out/zk-corpus" 2>&1 |
  grep -E "stat::|Done|ERROR|SUMMARY" || true
echo "fuzz-zk: finished after ${seconds}s; corpus in $out/zk-corpus"
