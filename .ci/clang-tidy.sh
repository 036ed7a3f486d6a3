#!/bin/bash
# clang-tidy, as CONTRIBUTING.md gives it, on the compile commands of the
# fuzzer's build folder, configured here as .ci/fuzz.sh configures it.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh
echo "== clang-tidy (CONTRIBUTING)"
configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DPOSCOMPARE_FUZZ=ON \
  -DPOSCOMPARE_BUILD_TESTS=OFF
doc CONTRIBUTING.md "Checks against bad input" clang-tidy
