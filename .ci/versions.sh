#!/bin/bash
# The version where it is written by hand beside project() in
# CMakeLists.txt: the manual's footer, the newest entries of
# packaging/debian/changelog, of the .spec's %changelog and of CHANGELOG.md,
# and the .spec's Version. Each names project()'s upstream version; a
# Debian or RPM revision may be newer than the release in CHANGELOG.md (a
# packaging fix), but not older. The dates are read by dpkg-parsechangelog
# and rpmspec, as the distributions' tools write them. The check's own
# cases are tests/versions_test.sh.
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
