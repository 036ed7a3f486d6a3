#!/bin/bash
# A user's build without GoogleTest: configuring succeeds with one line
# saying the unit tests are left out, the program builds and runs on the
# examples, and the tests that drive the program itself still run. Then the
# other way round: with GoogleTest installed, as CI installs it, configuring
# finds it and lists the unit tests.
source "$(dirname "$0")/lib.sh"

start_stage "build without GoogleTest"
rm -rf build-no-gtest
configure build-no-gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE
configured=$(cat build-no-gtest/configure.log)
echo "$configured"
notes=$(grep -c 'GoogleTest not found' <<<"$configured" || true)
if [[ $notes != 1 ]]; then
  echo "configuring without GoogleTest said so $notes times, wanted once"
  exit 1
fi
cmake --build build-no-gtest
golden_report build-no-gtest/poscompare
ctest --test-dir build-no-gtest --output-on-failure

echo "== build with GoogleTest"
rm -rf build-gtest
configure build-gtest
configured=$(cat build-gtest/configure.log)
if grep 'GoogleTest not found' <<<"$configured"; then
  echo "GoogleTest is installed, but configuring did not find it"
  exit 1
fi
cmake --build build-gtest
# GoogleTest's cases are listed as Suite.Case.
if ! grep -E 'Test +#[0-9]+: [A-Za-z0-9_]+\.' <<<"$(ctest --test-dir build-gtest -N)" >/dev/null; then
  echo "the test suite has no unit tests: GoogleTest was not found"
  exit 1
fi
