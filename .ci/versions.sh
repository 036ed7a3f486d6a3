#!/bin/bash
# The version where it is written by hand beside project() in
# CMakeLists.txt: the manual's footer, the newest entries of
# packaging/debian/changelog, of the .spec's %changelog and of CHANGELOG.md,
# and the .spec's Version. Each names project()'s upstream version; a
# Debian or RPM revision may be newer than the release in CHANGELOG.md (a
# packaging fix), but not older. The dates are read by dpkg-parsechangelog
# and rpmspec, as the distributions' tools write them.
#
# Then the check itself, on copies of the tree: a release dated with a
# zero-padded day, as dch and rpmdev-bumpspec write one, and a Debian-only
# revision added by dch pass, and the tree configures; a CHANGELOG.md
# naming another upstream version fails.
source "$(dirname "$0")/lib.sh"
start_stage "the version in every place it is written"

# check_versions DIR: the tree in DIR names one upstream version.
check_versions() {
  local dir=$1 version manual debian debian_day rpm_version rpm rpm_day changes
  version=$(sed -n 's/^project(poscompare VERSION \([0-9.]*\) .*/\1/p' "$dir/CMakeLists.txt")
  manual=$(sed -n 's/^\.TH .*"poscompare \([^"]*\)".*/\1/p' "$dir/man/poscompare.1")
  debian=$(dpkg-parsechangelog -l "$dir/packaging/debian/changelog" -S Version)
  debian_day=$(date -u -d "@$(dpkg-parsechangelog -l "$dir/packaging/debian/changelog" -S Timestamp)" +%F)
  rpm_version=$(rpmspec -q --srpm --qf '%{VERSION}' "$dir/packaging/poscompare.spec")
  rpm=$(rpmspec -q --srpm --qf '%{CHANGELOGTIME} %{CHANGELOGNAME}' "$dir/packaging/poscompare.spec")
  rpm_day=$(date -u -d "@${rpm%% *}" +%F)
  rpm=${rpm##* }
  changes=$(sed -n 's/^## \[\([^]]*\)\] - \([0-9-]*\)$/\1 \2/p' "$dir/CHANGELOG.md" | head -n 1)
  local failed=0 place named
  # Each place, the upstream version it names: a revision (-N) and an epoch
  # (N:) are the distribution's.
  for place in "man/poscompare.1 $manual" "packaging/debian/changelog ${debian%-*}" \
    "packaging/poscompare.spec:Version $rpm_version" "packaging/poscompare.spec:%changelog ${rpm%-*}" \
    "CHANGELOG.md ${changes% *}"; do
    named=${place#* }
    named=${named#*:}
    if [[ $named != "$version" ]]; then
      echo "$dir/${place%% *} names \"$named\", not project()'s $version" >&2
      failed=1
    fi
  done
  for place in "packaging/debian/changelog $debian_day" "packaging/poscompare.spec $rpm_day"; do
    if [[ ${place#* } < ${changes#* } ]]; then
      echo "$dir/${place% *}: the newest entry, of ${place#* }, is older than CHANGELOG.md's release of ${changes#* }" >&2
      failed=1
    fi
  done
  ((failed == 0)) && echo "$dir: version $version (Debian $debian, RPM $rpm), released ${changes#* }"
}

check_versions "$project_dir"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export DEBFULLNAME="poscompare developers" DEBEMAIL=no-address@poscompare.invalid
# copy_tree NAME: the tree's files that git tracks, in scratch/NAME
copy_tree() {
  mkdir "$scratch/$1"
  (cd "$project_dir" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$scratch/$1"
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
check_versions "$tree"
configure -s "$tree" "$tree/build" -DPOSCOMPARE_BUILD_TESTS=OFF

# A Debian-only revision and an RPM-only release, newer than CHANGELOG.md.
tree=$(copy_tree revision)
(cd "$tree/packaging" && dch --newversion "$(dpkg-parsechangelog -S Version | sed 's/-.*//')-2" \
  --distribution unstable "A packaging fix.")
sed -i 's/^Release: .*/Release:        2%{?dist}/' "$tree/packaging/poscompare.spec"
rpm_entry "$tree" now "$(rpmspec -q --srpm --qf '%{VERSION}' "$tree/packaging/poscompare.spec")-2"
check_versions "$tree"
configure -s "$tree" "$tree/build" -DPOSCOMPARE_BUILD_TESTS=OFF

# CHANGELOG.md a release ahead of everything else.
tree=$(copy_tree mismatch)
sed -i '0,/^## \[/s//## [9.9.9] - 2027-01-04\n\n- Made by the check of the versions.\n\n&/' "$tree/CHANGELOG.md"
if check_versions "$tree" 2>"$scratch/mismatch.err"; then
  echo "a CHANGELOG.md of 9.9.9 passed the check" >&2
  exit 1
fi
grep -F 'CHANGELOG.md names "9.9.9"' "$scratch/mismatch.err"
echo "versions: done in ${SECONDS}s"
