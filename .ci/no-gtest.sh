#!/bin/bash
# A user's build without GoogleTest: configuring succeeds with one line
# saying the unit tests are left out, the program builds and runs on the
# examples, and the tests that drive the program itself still run. Then the
# other way round: the suite CI built from README.md did find GoogleTest, so
# its unit tests did run.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== build without GoogleTest"
rm -rf build-no-gtest
configured=$(cmake -S . -B build-no-gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE -DPOSCOMPARE_WERROR=ON)
echo "$configured"
notes=$(grep -c 'GoogleTest not found' <<<"$configured" || true)
if [[ $notes != 1 ]]; then
  echo "configuring without GoogleTest said so $notes times, wanted once"
  exit 1
fi
cmake --build build-no-gtest
./build-no-gtest/poscompare examples/opening.pos examples/later.pos \
  | tail -n +2 | cmp - <(tail -n +2 tests/golden/examples.out)
ctest --test-dir build-no-gtest --output-on-failure

# GoogleTest's cases are listed as Suite.Case.
if ! grep -qE 'Test +#[0-9]+: [A-Za-z0-9_]+\.' <<<"$(ctest --test-dir build -N)"; then
  echo "the README's test suite in build/ has no unit tests: GoogleTest was not found"
  exit 1
fi
