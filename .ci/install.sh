#!/bin/bash
# README.md's install from source and its uninstall, with its prefix moved
# into a scratch folder where share/man is there before, as on Debian; the
# rest the install must make. The installed program gives the golden
# report, and the uninstall takes away what the install made and nothing
# that was there before.
source "$(dirname "$0")/lib.sh"
start_stage "install and uninstall from source (README), into a scratch /usr/local"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr/local
mkdir -p "$prefix/share/man"
configure build-release -DCMAKE_BUILD_TYPE=Release -DPOSCOMPARE_BUILD_TESTS=OFF
rm -f build-release/install_directories.txt  # an earlier run's scratch folder
install=$(doc_command README.md install)
echo "+ ${install//\/usr\/local/$prefix}"
bash -c "${install//\/usr\/local/$prefix}"
find "$prefix" | sort
test -x "$prefix/bin/poscompare"
test -f "$prefix/share/man/man1/poscompare.1"
for doc in LICENSE README.md CHANGELOG.md; do
  test -f "$prefix/share/doc/poscompare/$doc"
done
test -f "$prefix/share/bash-completion/completions/poscompare"
test -f "$prefix/share/zsh/site-functions/_poscompare"
test -f "$prefix/share/fish/vendor_completions.d/poscompare.fish"
test -f "$prefix/share/doc/poscompare/examples/opening.pos"
test -f "$prefix/share/doc/poscompare/examples/later.pos"
# The README names the prefix that the install was given.
grep -F "cd $prefix/share/doc/poscompare/examples && " \
  "$prefix/share/doc/poscompare/README.md"
golden_report "$prefix/bin/poscompare"
doc README.md uninstall
left=$(find "$prefix" | sort)
if [[ $left != "$(printf '%s\n' "$prefix" "$prefix/share" "$prefix/share/man")" ]]; then
  echo "the uninstall left this behind:" >&2
  echo "$left" >&2
  exit 1
fi
