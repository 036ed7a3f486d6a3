#!/bin/bash
# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer, as
# CONTRIBUTING.md gives it.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh
echo "== test suite with AddressSanitizer and UndefinedBehaviorSanitizer (CONTRIBUTING)"
configure build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DPOSCOMPARE_SANITIZE=ON
doc CONTRIBUTING.md "Checks against bad input" "cmake -S . -B build-sanitize"
