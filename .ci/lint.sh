#!/bin/bash
# The quick checks (.ci/quick-checks.sh, as CONTRIBUTING.md gives them)
# after the npm install, then the pre-commit hook that runs them on what is
# staged (tests/pre_commit_test.sh).
source "$(dirname "$0")/lib.sh"
start_stage "the quick checks and the pre-commit hook (CONTRIBUTING)"
doc CONTRIBUTING.md npm
bash .ci/quick-checks.sh
bash tests/pre_commit_test.sh
