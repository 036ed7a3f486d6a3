#!/bin/bash
# cppcheck over src/ and the fuzz target, taking the cppcheck-suppress
# comments in the sources into account.
source "$(dirname "$0")/lib.sh"
start_stage "cppcheck"
cppcheck --error-exitcode=1 --enable=warning,style,performance,portability --std=c++17 \
  --inline-suppr -I src src tests/fuzz
