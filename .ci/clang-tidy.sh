#!/bin/bash
# clang-tidy, as CONTRIBUTING.md gives it, on the compile commands of the
# fuzzer's build folder, configured here as .ci/fuzz.sh configures it.
source "$(dirname "$0")/lib.sh"
start_stage "clang-tidy (CONTRIBUTING)"
configure_fuzz
doc CONTRIBUTING.md clang-tidy
