#!/bin/bash
# The pre-commit hook, .githooks/pre-commit, in a clone of the commit with
# the hook turned on: for C++ files in any folder, shell scripts by
# extension or first line (by env -S, spaces after #!), under names that
# read as options (- too) or hold a space, a quote or a line feed, and a
# page script, a staged copy that fails its check is refused, naming the
# file and the finding; so is one still staged after the work tree's copy
# was mended; the mended copy, staged, is committed. A check's settings
# outside the root, a script marked binary and an .npmrc that steers npm
# let no bad file through; a submodule is no file to check; CONTRIBUTING.md
# cut to one line passes. A staged
# node_modules symlink is refused and never followed; a change to the
# checks is said to be one. The clone holds, of the shell scripts, only
# the checks' own: shellcheck over all of them is most of the checks'
# time, and each case commits up to three times. Needs the project's npm
# packages installed, for ESLint.
#
# usage: tests/pre_commit_test.sh   (from anywhere)
# shellcheck source=.ci/lib.sh
source "$(dirname "$0")/../.ci/lib.sh"
start_stage "the pre-commit hook, on what is staged"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [[ ! -d $project_dir/node_modules ]]; then
  echo "the npm packages are not installed: bash .ci/npm.sh" >&2
  exit 1
fi
git clone --quiet "$project_dir" "$scratch/clone"
ln -s "$project_dir/node_modules" "$scratch/clone/node_modules"
cd "$scratch/clone"
git config user.name "poscompare developers"
git config user.email no-address@poscompare.invalid
mapfile -t own < <(bash .ci/quick-checks.sh --files)
while IFS= read -r -d '' file; do
  [[ " ${own[*]} .githooks/pre-commit " == *" ${file#./} "* ]] || git rm --quiet -- "$file"
done < <(shell_scripts)
git commit --quiet -m "the checks' own scripts alone"
git config core.hooksPath .githooks

# commit_refused FILE SAYS: committing the staged FILE fails, naming it
# and saying SAYS.
commit_refused() {
  if git commit --quiet -m "$1" >"$scratch/commit.out" 2>&1; then
    echo "the hook let a bad ${1@Q} be committed" >&2
    exit 1
  fi
  if ! grep -F -- "$1" "$scratch/commit.out" >/dev/null ||
    ! grep -F -- "$2" "$scratch/commit.out" >/dev/null; then
    echo "the hook refused ${1@Q} without naming it or saying $2:" >&2
    cat "$scratch/commit.out" >&2
    exit 1
  fi
}

# Each case: the file (with printf's escapes), a copy that its check
# refuses, what the check says of it, the mended copy. A name that reads
# as an option, or holds a space, a quote or a line feed, is still a name.
while IFS='|' read -r name bad says good; do
  printf -v file '%b' "$name"
  mkdir -p -- "$(dirname -- "$file")"
  printf '%b' "$bad" >"$file"
  git add -- "$file"
  commit_refused "$file" "$says"
  printf '%b' "$good" >"$file"
  commit_refused "$file" "$says"
  git add -- "$file"
  if ! git commit --quiet -m "$file" >"$scratch/commit.out" 2>&1; then
    echo "the hook refused a good $file:" >&2
    cat "$scratch/commit.out" >&2
    exit 1
  fi
  echo "${file@Q}: refused staged as it was, then committed mended"
done <<'CASES'
src/stray.cpp|int  stray( ){return 0;}\n|clang-format-violations|int stray() { return 0; }\n
src/sub/stray.cpp|int  stray( ){return 0;}\n|clang-format-violations|int stray() { return 0; }\n
src/stray.hpp|int  stray( ){return 0;}\n|clang-format-violations|int stray() { return 0; }\n
tests/fuzz/stray.h|int  stray( ){return 0;}\n|clang-format-violations|int stray() { return 0; }\n
tests/stray.sh|#!/bin/sh\necho $1\n|SC2086|#!/bin/sh\necho "$1"\n
.ci/stray.sh|echo "$1"\n|SC2148|# shellcheck shell=bash\necho "$1"\n
--version|#!/bin/sh\necho $1\n|SC2086|#!/bin/sh\necho "$1"\n
--severity=error|#!/bin/sh\necho $1\n|SC2086|#!/bin/sh\necho "$1"\n
-V|#!/bin/sh\necho $1\n|SC2086|#!/bin/sh\necho "$1"\n
a b.sh|#!/bin/sh\necho $1\n|SC2086|#!/bin/sh\necho "$1"\n
it's.sh|#!/bin/sh\necho $1\n|SC2086|#!/bin/sh\necho "$1"\n
line\nfeed.sh|#!/bin/sh\necho $1\n|SC2086|#!/bin/sh\necho "$1"\n
-|#!/bin/sh\necho $1\n|SC2086|#!/bin/sh\necho "$1"\n
tests/stray|#!/usr/bin/env -S bash -e\necho $1\n|SC2086|#!/usr/bin/env -S bash -e\necho "$1"\n
tests/spaced|#!  /bin/bash\necho $1\n|SC2086|#!  /bin/bash\necho "$1"\n
bench/stray.mjs|const unused = 1;\n|no-unused-vars|console.log(1);\n
CASES

# Each case: settings (with printf's escapes) added to a file, new or not,
# beside a file that fails its check, and what the refusal names and says:
# the settings lets the bad file through in neither way.
while IFS='|' read -r settings adds file bad named says; do
  mkdir -p -- "$(dirname -- "$settings")" "$(dirname -- "$file")"
  printf '%b' "$adds" >>"$settings"
  printf '%b' "$bad" >"$file"
  git add -- "$settings" "$file"
  commit_refused "$named" "$says"
  git reset --quiet --hard
  git clean --quiet -fd
  echo "${file@Q} with ${settings@Q}: refused"
done <<'CASES'
src/.clang-format|DisableFormat: true\n|src/stray.cpp|int   main( ){return 0 ;}\n|src/.clang-format|settings outside the root
src/_clang-format|DisableFormat: true\n|src/stray.cpp|int   main( ){return 0 ;}\n|src/_clang-format|settings outside the root
tests/.shellcheckrc|disable=all\n|tests/stray.sh|#!/bin/sh\necho $1\n|tests/.shellcheckrc|settings outside the root
tests/shellcheckrc|disable=all\n|tests/stray.sh|#!/bin/sh\necho $1\n|tests/shellcheckrc|settings outside the root
src/.clang-tidy|Checks: '-*'\n|src/stray.cpp|int stray() { return 0; }\n|src/.clang-tidy|settings outside the root
.gitattributes|/tests/stray binary\n|tests/stray|#!/bin/sh\necho $1\n|tests/stray|SC2086
.npmrc|script-shell=/bin/true\n|bench/stray.mjs|const unused = 1;\n|bench/stray.mjs|no-unused-vars
CASES

# A submodule, a gitlink named as a script, is not a file to check.
git update-index --add --cacheinfo "160000,$(git rev-parse HEAD),stray.sh"
if ! git commit --quiet -m "a submodule" >"$scratch/commit.out" 2>&1; then
  echo "the hook refused a submodule named stray.sh:" >&2
  cat "$scratch/commit.out" >&2
  exit 1
fi
echo "a submodule named stray.sh: committed"

# CONTRIBUTING.md holds none of the checks' commands: cut to one line, it
# still passes them.
echo "# Working on poscompare" >CONTRIBUTING.md
git add CONTRIBUTING.md
if ! git commit --quiet -m "CONTRIBUTING.md cut" >"$scratch/commit.out" 2>&1; then
  echo "the hook refused CONTRIBUTING.md cut to one line:" >&2
  cat "$scratch/commit.out" >&2
  exit 1
fi
echo "CONTRIBUTING.md cut to one line: committed"

# A staged node_modules that is a symlink out of the clone (forced past
# .gitignore): the hook refuses it, and writes nothing where it leads.
mkdir "$scratch/elsewhere"
rm node_modules
ln -s "$scratch/elsewhere" node_modules
git add --force node_modules
git commit --quiet -m node_modules >"$scratch/commit.out" 2>&1 || true
if [[ -n $(ls -A "$scratch/elsewhere") ]]; then
  echo "the hook wrote where a staged node_modules symlink leads:" >&2
  ls -lA "$scratch/elsewhere" >&2
  exit 1
fi
commit_refused node_modules "node_modules is staged"
git rm --quiet --cached node_modules
rm node_modules
ln -s "$project_dir/node_modules" node_modules
echo "a staged node_modules symlink: refused, nothing written where it leads"

# A change to the checks themselves is said to be one.
echo "# a change" >>.ci/quick-checks.sh
git add .ci/quick-checks.sh
git commit --quiet -m "checks" >"$scratch/commit.out" 2>&1
if ! grep -F "this change edits the checks themselves (.ci/quick-checks.sh)" \
  "$scratch/commit.out" >/dev/null; then
  echo "the hook did not say that the change edits the checks:" >&2
  cat "$scratch/commit.out" >&2
  exit 1
fi
echo "a change to the checks: said so"
echo "pre-commit hook: done in ${SECONDS}s"
