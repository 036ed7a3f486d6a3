#!/bin/bash
# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# built with clang++ in build-sanitize.
source "$(dirname "$0")/lib.sh"
start_stage "test suite with AddressSanitizer and UndefinedBehaviorSanitizer"
configure build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DPOSCOMPARE_SANITIZE=ON
cmake --build build-sanitize -j "$(nproc)"
ctest --test-dir build-sanitize --output-on-failure
