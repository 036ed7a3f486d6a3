#!/bin/bash
# The fuzzer (libFuzzer) for 60 s, from an empty corpus beside the seeds in
# tests/fuzz/corpus; a crash, leak or sanitizer report leaves the input in
# build-fuzz/artifacts/. On a failure, the end of its log and the inputs
# it left behind.
source "$(dirname "$0")/lib.sh"
start_stage "fuzzer"
configure_fuzz
cmake --build build-fuzz -j "$(nproc)"
rm -rf build-fuzz/corpus build-fuzz/artifacts
mkdir -p build-fuzz/corpus build-fuzz/artifacts
if ! build-fuzz/tests/fuzz/fuzz_report -max_total_time=60 -artifact_prefix=build-fuzz/artifacts/ \
  build-fuzz/corpus tests/fuzz/corpus 2>build-fuzz/fuzz.log; then
  tail -n 60 build-fuzz/fuzz.log
  for input in build-fuzz/artifacts/*; do
    echo "input left behind: $input"
    od -A d -t x1 "$input" | head -n 40
  done
  exit 1
fi
grep -E '^#[0-9]+.*DONE' build-fuzz/fuzz.log
