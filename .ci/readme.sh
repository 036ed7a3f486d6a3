#!/bin/bash
# README.md's two commands as a new user meets them, on a fresh clone (in
# the source archive, without git, .ci/source.sh runs them again): the run
# command builds the program alone, none of the tests, and prints the
# golden report on the examples (README's sample report is made from that
# output by .ci/regenerate); the test command, after it in the same build
# folder, then builds and runs the whole suite, GoogleTest's unit tests
# included; and the program carries the stack hardening. The folder is
# configured first with warnings as errors, as CI builds everything; the
# commands keep that.
source "$(dirname "$0")/lib.sh"
start_stage "README's commands on a fresh clone"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git clone --quiet "$PWD" "$scratch/poscompare"
cd "$scratch/poscompare"
configure -s "$PWD" build

doc README.md run >"$scratch/run.out"
ends_in_golden_report "$scratch/run.out"
built=$(find build -type f -perm -u+x -name 'poscompare*' -o -type f -name write_fixture)
if [[ $built != build/poscompare ]]; then
  echo "the run command built more than the program: ${built//$'\n'/ }" >&2
  exit 1
fi
echo "run command: the program alone, in ${SECONDS}s"

doc README.md test
test -x build/tests/poscompare_tests
bash "$project_dir/.ci/hardened.sh" "$PWD/build"
echo "README's commands: done in ${SECONDS}s"
