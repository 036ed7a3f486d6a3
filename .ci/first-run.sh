#!/bin/bash
# A new user's first run, on a fresh clone: the README's run command builds
# the program alone (none of the tests) and gives the report on the
# examples; the README's test command, after it in the same build folder,
# then builds and runs the whole suite, GoogleTest's unit tests included.
source "$(dirname "$0")/lib.sh"
start_stage "first run on a fresh clone (README)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git clone --quiet "$PWD" "$scratch/poscompare"
run=$(doc_command README.md run)
suite=$(doc_command README.md test)
cd "$scratch/poscompare"

echo "+ $run"
bash -c "$run" >"$scratch/run.out"
ends_in_golden_report "$scratch/run.out"
built=$(find build -type f -perm -u+x -name 'poscompare*' -o -type f -name write_fixture)
if [[ $built != build/poscompare ]]; then
  echo "the run command built more than the program: ${built//$'\n'/ }" >&2
  exit 1
fi
echo "run command: the program alone, in ${SECONDS}s"

echo "+ $suite"
bash -c "$suite"
test -x build/tests/poscompare_tests
echo "first run: done in ${SECONDS}s"
