#!/bin/bash
# The source archive: made from two fresh clones in two directories, the
# same bytes, holding every committed file and nothing else; unpacked into
# an empty folder, with no git to be had, README.md's two commands build
# and run the program on the examples, then build and run the whole suite.
source "$(dirname "$0")/lib.sh"
start_stage "the source archive, and README's commands in it without git"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
made_twice "$scratch" 'poscompare-*.tar.gz' packaging/source-archive >/dev/null
archive=$(echo "$scratch"/one/out/poscompare-*.tar.gz)
sha256sum "$archive"
if ! diff <(git ls-files | LC_ALL=C sort) \
  <(tar -tzf "$archive" | sed -n 's|^[^/]*/||; /^$/d; /\/$/d; p' | LC_ALL=C sort); then
  echo "$archive does not hold the committed files, and only those" >&2
  exit 1
fi

mkdir "$scratch/no-git" "$scratch/empty"
printf '#!/bin/sh\necho "git: not here" >&2\nexit 127\n' >"$scratch/no-git/git"
chmod +x "$scratch/no-git/git"
tar -xzf "$archive" -C "$scratch/empty"
run=$(doc_command README.md run)
suite=$(doc_command README.md test)
cd "$scratch/empty"/poscompare-*/
test ! -e .git
export PATH=$scratch/no-git:$PATH GIT_CEILING_DIRECTORIES=$scratch
echo "+ $run"
bash -c "$run" >"$scratch/run.out"
ends_in_golden_report "$scratch/run.out"
echo "+ $suite"
bash -c "$suite"
echo "source archive: done in ${SECONDS}s"
