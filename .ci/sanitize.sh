#!/bin/bash
# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer, as
# CONTRIBUTING.md gives it.
source "$(dirname "$0")/lib.sh"
start_stage "test suite with AddressSanitizer and UndefinedBehaviorSanitizer (CONTRIBUTING)"
configure build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DPOSCOMPARE_SANITIZE=ON
doc CONTRIBUTING.md sanitize
