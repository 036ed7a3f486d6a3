#!/bin/bash
# .ci/each-commit on two series in a clone of the commit: a green one,
# which passes (status 0); then one whose first commit breaks the golden
# report, its second mends it and its third adds a misformatted header,
# where the first and the third are named, each with what failed there
# (README's test command, the quick checks), and the second is not
# (status 1). The work tree is left as it was. To keep it fast, the
# clone's README gives a test command that builds the program alone and
# compares its report on the examples with the golden one, as the suite's
# golden case does, and the clone holds, of the shell scripts, only the
# checks' own and the ones each-commit runs. None of the series touches
# src/ or web/: the page's cases are left to .ci/web.sh. Needs the npm
# registry, or its packages in npm's cache.
#
# usage: tests/each_commit_test.sh   (from anywhere)
# shellcheck source=.ci/lib.sh
source "$(dirname "$0")/../.ci/lib.sh"
start_stage "each commit of a series, checked"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git clone --quiet "$project_dir" "$scratch/clone"
cd "$scratch/clone"
git config user.name "poscompare developers"
git config user.email no-address@poscompare.invalid
mapfile -t own < <(bash .ci/quick-checks.sh --files)
own+=(.ci/each-commit .ci/npm.sh)
while IFS= read -r -d '' file; do
  [[ " ${own[*]} " == *" ${file#./} "* ]] || git rm --quiet -- "$file"
done < <(shell_scripts)
# shellcheck disable=SC2016  # the command, as README.md gives it
awk -v command='cmake -S . -B build && cmake --build build --target poscompare -j 4 && cd examples && ../build/poscompare opening.pos later.pos | cmp - ../tests/golden/examples.out' '
  marked == 2 { print command; marked = 0; next }
  marked { marked++ }
  $0 == "<!-- ci: test -->" { marked = 1 }
  { print }' README.md >"$scratch/README.md"
mv "$scratch/README.md" README.md
git commit --quiet -am "a small tree, a quick test command"

# each_commit BASE STATUS RED...: .ci/each-commit BASE exits with STATUS
# and names as red the commits RED, each "SUBJECT|WHAT FAILED", and no
# other; the work tree is untouched.
each_commit() {
  local base=$1 status=0 want=$2 red
  shift 2
  bash .ci/each-commit "$base" >"$scratch/out" 2>&1 || status=$?
  red=$(sed -n 's/^RED: [0-9a-f]* //p' "$scratch/out")
  if ((status != want)) || [[ $red != "$(for case in "$@"; do echo "${case%%|*}"; done)" ]]; then
    echo "each-commit $base: status $status, not $want, or not the red commits $*:" >&2
    cat "$scratch/out" >&2
    exit 1
  fi
  for case in "$@"; do
    if ! awk -v subject="${case%%|*}" '
      /^RED: / { red = substr($0, index(substr($0, 6), " ") + 6) == subject; next }
      !/^  failed: / { red = 0 }
      red { print }' "$scratch/out" | grep -F -- "failed: ${case#*|}," >/dev/null; then
      echo "each-commit $base: ${case%%|*} is not said to fail ${case#*|}:" >&2
      cat "$scratch/out" >&2
      exit 1
    fi
  done
  if [[ -n $(git status --porcelain) ]]; then
    echo "each-commit $base changed the work tree:" >&2
    git status --short >&2
    exit 1
  fi
  cat "$scratch/out"
}

base=$(git rev-parse HEAD)
echo "- a line" >>CHANGELOG.md
git commit --quiet -am "a line"
echo "- another line" >>CHANGELOG.md
git commit --quiet -am "another line"
each_commit "$base" 0

base=$(git rev-parse HEAD)
echo "one line more" >>tests/golden/examples.out
git commit --quiet -am "the golden report broken"
git revert --no-edit HEAD >/dev/null
git commit --quiet --amend -m "the golden report mended"
printf 'int  stray( ){return 0;}\n' >tests/stray.h
git add tests/stray.h
git commit --quiet -m "a misformatted header"
each_commit "$base" 1 "the golden report broken|README.md's test command" \
  "a misformatted header|the quick checks"
echo "each-commit: done in ${SECONDS}s"
