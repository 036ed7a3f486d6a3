#!/bin/bash
# The pre-commit hook, .githooks/pre-commit, in a clone of the commit with
# the hook turned on as CONTRIBUTING.md says: for a C++ file, a shell script
# and a page script, a staged copy that fails its check is refused, naming
# the file; so is one still staged after the work tree's copy was mended;
# the mended copy, staged, is committed. Needs the project's npm packages
# installed, for ESLint.
#
# usage: tests/pre_commit_test.sh   (from anywhere)
# shellcheck source=.ci/lib.sh
source "$(dirname "$0")/../.ci/lib.sh"
start_stage "the pre-commit hook, on what is staged"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [[ ! -d $project_dir/node_modules ]]; then
  echo "the npm packages are not installed: $(doc_command CONTRIBUTING.md npm)" >&2
  exit 1
fi
git clone --quiet "$project_dir" "$scratch/clone"
ln -s "$project_dir/node_modules" "$scratch/clone/node_modules"
cd "$scratch/clone"
git config core.hooksPath .githooks
git config user.name "poscompare developers"
git config user.email no-address@poscompare.invalid

# commit_refused FILE: committing the staged FILE fails, naming it.
commit_refused() {
  if git commit --quiet -m "$1" >"$scratch/commit.out" 2>&1; then
    echo "the hook let a bad $1 be committed" >&2
    exit 1
  fi
  if ! grep -F "$1" "$scratch/commit.out" >/dev/null; then
    echo "the hook refused $1 without naming it:" >&2
    cat "$scratch/commit.out" >&2
    exit 1
  fi
}

# Each case: the file, a copy that its check refuses, the mended copy.
while IFS='|' read -r file bad good; do
  printf '%b' "$bad" >"$file"
  git add "$file"
  commit_refused "$file"
  printf '%b' "$good" >"$file"
  commit_refused "$file"
  git add "$file"
  if ! git commit --quiet -m "$file" >"$scratch/commit.out" 2>&1; then
    echo "the hook refused a good $file:" >&2
    cat "$scratch/commit.out" >&2
    exit 1
  fi
  echo "$file: refused staged as it was, then committed mended"
done <<'CASES'
src/stray.cpp|int  stray( ){return 0;}\n|int stray() { return 0; }\n
tests/stray.sh|#!/bin/sh\necho $1\n|#!/bin/sh\necho "$1"\n
web/stray.js|'use strict';\nconst unused = 1;\n|'use strict';\nconsole.log(1);\n
CASES
echo "pre-commit hook: done in ${SECONDS}s"
