#!/bin/bash
# The quick checks, as CONTRIBUTING.md gives them: clang-format over the
# C++ files, shellcheck over every shell script that git tracks, ESLint
# over the JavaScript. Each runs even when one before it failed; the status
# is 1 when any found something. ESLint is the project's npm package, which
# must be installed. The pre-commit hook (.githooks/pre-commit) runs this
# on what is staged, and `git rebase -x` at every commit of a series.
#
# usage: .ci/quick-checks.sh   (from anywhere; it checks its own tree)
source "$(dirname "$0")/lib.sh"
start_stage "the quick checks: clang-format, shellcheck, ESLint (CONTRIBUTING)"
failed=()
for check in clang-format shellcheck eslint prose; do
  if [[ $check == eslint && ! -x node_modules/.bin/eslint ]]; then
    echo "ESLint is not installed here; install the npm packages first:" \
      "$(doc_command CONTRIBUTING.md npm)" >&2
    failed+=("$check")
  elif ! doc CONTRIBUTING.md "$check"; then
    failed+=("$check")
  fi
done
if ((${#failed[@]})); then
  echo "the quick checks failed: ${failed[*]}" >&2
  exit 1
fi
echo "the quick checks passed"
