#!/bin/bash
# The quick checks, as CONTRIBUTING.md gives them, each marked there by its
# name: clang-format over every C++ source and header that git tracks,
# then shellcheck over every shell script that git tracks, ESLint over the
# JavaScript, that the README's screenshot was made from the files it
# shows, and that the prose held in more than one file is the same in
# each. Each runs even when one before it failed; the status is 1 when
# any found something. ESLint is the project's npm package, which must be
# installed. The pre-commit hook (.githooks/pre-commit) runs this on what
# is staged, and `git rebase -x` at every commit of a series.
#
# usage: .ci/quick-checks.sh   (from anywhere; it checks its own tree)
source "$(dirname "$0")/lib.sh"
start_stage "the quick checks: clang-format, shellcheck, ESLint, the screenshot, the prose (CONTRIBUTING)"
checks=(
  clang-format
  shellcheck
  eslint
  screenshot-check
  prose
)
failed=()
for check in "${checks[@]}"; do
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
