#!/bin/bash
# README.md's test command, then its run command, in the project folder:
# the suite passes, the report on the examples is the golden one and the
# README's sample, and the program carries the stack hardening.
source "$(dirname "$0")/lib.sh"
start_stage "test suite, then build and run on the examples (README)"
configure build
doc README.md test
doc README.md run >build/readme-run.out
ends_in_golden_report build/readme-run.out
# README's sample report is what the run command printed, byte for byte.
doc_command README.md sample >build/readme-sample.out
if ! tail -n "$(wc -l <build/readme-sample.out)" build/readme-run.out |
  cmp -s - build/readme-sample.out; then
  echo "README.md's sample report is not what its run command printed:" >&2
  diff <(tail -n "$(wc -l <build/readme-sample.out)" build/readme-run.out) \
    build/readme-sample.out >&2 || true
  exit 1
fi
bash .ci/hardened.sh build
