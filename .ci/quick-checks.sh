#!/bin/bash
# The quick checks, for every commit: the checks' settings only at the
# root; clang-format over every C++ source and header that git tracks,
# and shellcheck over every shell script that git tracks; ESLint over the
# JavaScript; that the README's screenshot was made from the files it
# shows; and that every Debian package the documents' prose names is in
# .ci/packages. Each picks its files by kind from what git tracks (lib.sh), not by
# folder, and hands them to its tool as names. Each runs even when one
# before it failed; the status is 1 when any found something. ESLint is
# the project's npm package, which must be installed (.ci/npm.sh). The
# pre-commit hook (.githooks/pre-commit) runs this on what is staged, and
# .ci/each-commit at every commit of a series.
#
# usage: .ci/quick-checks.sh           (from anywhere; it checks its own tree)
#        .ci/quick-checks.sh --files   the files the checks are made of
source "$(dirname "$0")/lib.sh"

# Each check: the function that runs it, and the files besides this
# script and lib.sh that it takes its commands and settings from.
checks=(
  "settings"
  "clang_format .clang-format"
  "shellcheck_scripts .shellcheckrc"
  "eslint eslint.config.mjs package.json package-lock.json"
  "screenshot_check tests/web/screenshot.mjs"
  "prose .ci/prose.sh"
)

# The settings of clang-format, clang-tidy and shellcheck, which each tool
# looks for beside a file and in the folders above it: only the root's.
settings() {
  local name file pathspecs=() outside=0
  for name in .clang-format _clang-format .clang-tidy .shellcheckrc shellcheckrc; do
    pathspecs+=("$name" "*/$name")
  done
  while IFS= read -r -d '' file; do
    case $file in
      ./.clang-format | ./.clang-tidy | ./.shellcheckrc) ;;
      *)
        echo "$file: a check's settings outside the root; the checks take theirs from the root alone"
        outside=1
        ;;
    esac
  done < <(tracked_files "${pathspecs[@]}")
  return "$outside"
}

clang_format() {
  cxx_sources | xargs -0r clang-format --dry-run --Werror --style=file:.clang-format --
}

shellcheck_scripts() {
  shell_scripts | xargs -0r shellcheck --
}

# The project's own ESLint, run as itself, not through npm, which an .npmrc
# steers.
eslint() {
  if [[ ! -x node_modules/.bin/eslint ]]; then
    echo "ESLint is not installed here; install the npm packages first: bash .ci/npm.sh" >&2
    return 1
  fi
  node_modules/.bin/eslint --max-warnings 0
}

screenshot_check() {
  node tests/web/screenshot.mjs --check
}

prose() {
  bash .ci/prose.sh
}

if [[ ${1-} == --files ]]; then
  printf '%s\n' .ci/quick-checks.sh .ci/lib.sh
  for check in "${checks[@]}"; do
    read -r -a words <<<"$check"
    if ((${#words[@]} > 1)); then printf '%s\n' "${words[@]:1}"; fi
  done
  exit 0
fi
start_stage "the quick checks: settings, clang-format, shellcheck, ESLint, the screenshot, the prose"
failed=()
for check in "${checks[@]}"; do
  name=${check%% *}
  echo "+ $name"
  if ! "$name"; then
    failed+=("$name")
  fi
done
if ((${#failed[@]})); then
  echo "the quick checks failed: ${failed[*]}" >&2
  exit 1
fi
echo "the quick checks passed"
