#!/bin/bash
# The quick checks (.ci/quick-checks.sh) after the npm install, then the
# pre-commit hook that runs them on what is staged (tests/pre_commit_test.sh)
# and the check of each commit of a series (tests/each_commit_test.sh).
source "$(dirname "$0")/lib.sh"
start_stage "the quick checks, the pre-commit hook and the check of each commit"
bash .ci/npm.sh
bash .ci/quick-checks.sh
bash tests/pre_commit_test.sh
bash tests/each_commit_test.sh
