#!/bin/bash
# clang-tidy, as CONTRIBUTING.md gives it, on the compile commands of the
# fuzzer's build folder, configured here as .ci/fuzz.sh configures it.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh
echo "== clang-tidy (CONTRIBUTING)"
configure_fuzz
doc CONTRIBUTING.md "Checks against bad input" clang-tidy
