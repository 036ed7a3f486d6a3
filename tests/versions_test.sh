#!/bin/bash
# The check of the versions, .ci/versions.sh, on copies of the tree that
# git tracks, each checked by its own copy of the script: a release dated
# with a zero-padded day, as dch and rpmdev-bumpspec write one, and a
# Debian-only revision added by dch pass, and the tree configures; each
# place that names another upstream version than project(), and each
# packaging entry older than CHANGELOG.md's release, fails the check,
# which names that place and nothing else.
#
# usage: tests/versions_test.sh   (from anywhere; needs dch and rpmspec)
# shellcheck source=.ci/lib.sh
source "$(dirname "$0")/../.ci/lib.sh"
start_stage "the check of the versions, on copies of the tree"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export DEBFULLNAME="poscompare developers" DEBEMAIL=no-address@poscompare.invalid
# copy_tree NAME: the tree's files that git tracks, in scratch/NAME
copy_tree() {
  mkdir "$scratch/$1"
  git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$scratch/$1"
  echo "$scratch/$1"
}
# rpm_entry DIR DAY VERSION-RELEASE: a %changelog entry on top, dated as
# rpmdev-bumpspec dates it (day of the month zero-padded)
rpm_entry() {
  sed -i "/^%changelog$/a * $(date -u -d "$2" '+%a %b %d %Y') $DEBFULLNAME - $3\\
- Made by the check of the versions.\\
" "$1/packaging/poscompare.spec"
}

# A release of 1.0.1 on 4 January 2027, everywhere.
tree=$(copy_tree zero-padded)
sed -i 's/^project(poscompare VERSION [0-9.]*/project(poscompare VERSION 1.0.1/' "$tree/CMakeLists.txt"
sed -i 's/"poscompare [0-9.]*"/"poscompare 1.0.1"/' "$tree/man/poscompare.1"
(cd "$tree/packaging" && dch --newversion 1.0.1-1 --distribution unstable "A new release.")
# dch dates the entry now, as date -R words it; the release's day instead.
sed -i "0,/^ -- .*/s// -- $DEBFULLNAME <$DEBEMAIL>  $(date -u -R -d 2027-01-04T08:00Z)/" \
  "$tree/packaging/debian/changelog"
sed -i 's/^Version: .*/Version:        1.0.1/' "$tree/packaging/poscompare.spec"
rpm_entry "$tree" 2027-01-04 1.0.1-1
sed -i '0,/^## \[/s//## [1.0.1] - 2027-01-04\n\n- Made by the check of the versions.\n\n&/' "$tree/CHANGELOG.md"
grep -x ' -- .*  Mon, 04 Jan 2027 08:00:00 +0000' "$tree/packaging/debian/changelog" >/dev/null
grep '^\* Mon Jan 04 2027 ' "$tree/packaging/poscompare.spec" >/dev/null
bash "$tree/.ci/versions.sh"
configure -s "$tree" "$tree/build" -DPOSCOMPARE_BUILD_TESTS=OFF

# A Debian-only revision and an RPM-only release, newer than CHANGELOG.md.
tree=$(copy_tree revision)
(cd "$tree/packaging" && dch --newversion "$(dpkg-parsechangelog -S Version | sed 's/-.*//')-2" \
  --distribution unstable "A packaging fix.")
sed -i 's/^Release: .*/Release:        2%{?dist}/' "$tree/packaging/poscompare.spec"
rpm_entry "$tree" now "$(rpmspec -q --srpm --qf '%{VERSION}' "$tree/packaging/poscompare.spec")-2"
bash "$tree/.ci/versions.sh"
configure -s "$tree" "$tree/build" -DPOSCOMPARE_BUILD_TESTS=OFF

# One mismatch for each rule of the check, in a copy of the tree each: the
# one place it changes, and what the check must say of it, that alone.
mismatch_manual() { sed -i '/^\.TH /s/"poscompare [0-9.]*"/"poscompare 9.9.9"/' "$1/man/poscompare.1"; }
mismatch_debian() { sed -i '1s/(\([0-9]*:\)\{0,1\}[0-9.]*-/(9.9.9-/' "$1/packaging/debian/changelog"; }
mismatch_spec_version() { sed -i 's/^Version: .*/Version:        9.9.9/' "$1/packaging/poscompare.spec"; }
mismatch_spec_changelog() {
  sed -i '/^%changelog$/{n;s/ - [0-9.]*-\([^ ]*\)$/ - 9.9.9-\1/}' "$1/packaging/poscompare.spec"
}
mismatch_changes() { sed -i '0,/^## \[[0-9][^]]*\]/s//## [9.9.9]/' "$1/CHANGELOG.md"; }
mismatch_debian_day() {
  sed -i "0,/^\( -- .*>\)  .*/s//\1  $(date -u -R -d 2000-01-03T08:00Z)/" "$1/packaging/debian/changelog"
}
mismatch_spec_day() {
  sed -i '/^%changelog$/{n;s/^\* [A-Z][a-z]* [A-Z][a-z]* [0-9]* [0-9]*/* Mon Jan 03 2000/}' \
    "$1/packaging/poscompare.spec"
}
version=$(sed -n 's/^project(poscompare VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
released=$(sed -n 's/^## \[[^]]*\] - \([0-9-]*\)$/\1/p' CHANGELOG.md | head -n 1)
mismatches=(
  manual "man/poscompare.1 names \"9.9.9\", not project()'s $version"
  debian "packaging/debian/changelog names \"9.9.9\", not project()'s $version"
  spec_version "packaging/poscompare.spec:Version names \"9.9.9\", not project()'s $version"
  spec_changelog "packaging/poscompare.spec:%changelog names \"9.9.9\", not project()'s $version"
  changes "CHANGELOG.md names \"9.9.9\", not project()'s $version"
  debian_day "packaging/debian/changelog: the newest entry, of 2000-01-03, is older than CHANGELOG.md's release of $released"
  spec_day "packaging/poscompare.spec: the newest entry, of 2000-01-03, is older than CHANGELOG.md's release of $released"
)
for ((i = 0; i < ${#mismatches[@]}; i += 2)); do
  name=${mismatches[i]} wanted=${mismatches[i + 1]}
  tree=$(copy_tree "mismatch-$name")
  "mismatch_$name" "$tree"
  if bash "$tree/.ci/versions.sh" >/dev/null 2>"$scratch/$name.err"; then
    echo "FAIL $name: the check passed, not saying $wanted" >&2
    exit 1
  fi
  said=$(awk -v tree="$tree/" 'index($0, tree) == 1' "$scratch/$name.err")
  if [[ $said != "$tree/$wanted" ]]; then
    echo "FAIL $name: the check said \"${said//$tree\//}\", not \"$wanted\"" >&2
    exit 1
  fi
  echo "ok   $name: $wanted"
done
echo "the check of the versions: done in ${SECONDS}s"
