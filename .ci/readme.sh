#!/bin/bash
# README.md's test command, then its run command, in the project folder:
# the suite passes, the report on the examples is the golden one, and the
# program carries the stack hardening.
source "$(dirname "$0")/lib.sh"
start_stage "test suite, then build and run on the examples (README)"
configure build
doc README.md test
doc README.md run >build/readme-run.out
ends_in_golden_report build/readme-run.out
bash .ci/hardened.sh build
