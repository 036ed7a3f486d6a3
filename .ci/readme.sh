#!/bin/bash
# README.md's test command, then its run command, in the project folder:
# the suite passes, the report on the examples is the golden one, and the
# program carries the stack hardening.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh
echo "== test suite, then build and run on the examples (README)"
configure build
doc README.md "Build and run the test suite"
doc README.md "Build and run on the examples" >build/readme-run.out
ends_in_golden_report build/readme-run.out
bash .ci/hardened.sh build
