#!/bin/bash
# The fuzzer, as CONTRIBUTING.md gives it, from an empty corpus beside the
# seeds; on a failure, the end of its log and the inputs it left behind.
source "$(dirname "$0")/lib.sh"
start_stage "fuzzer (CONTRIBUTING)"
configure_fuzz
rm -rf build-fuzz/corpus build-fuzz/artifacts
if ! doc CONTRIBUTING.md fuzz \
  2>build-fuzz/fuzz.log; then
  tail -n 60 build-fuzz/fuzz.log
  for input in build-fuzz/artifacts/*; do
    echo "input left behind: $input"
    od -A d -t x1 "$input" | head -n 40
  done
  exit 1
fi
grep -E '^#[0-9]+.*DONE' build-fuzz/fuzz.log
