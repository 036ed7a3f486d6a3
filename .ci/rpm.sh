#!/bin/bash
# The RPM, built by packaging/build-rpm: rpmbuild from the source
# archive, the test suite run in %check. Then checked: licence MIT, the
# licence marked as one, the files of a staged install with the RPM's
# renames (installed_files), no standard directory owned, a debuginfo package beside it; rpmlint finds no error in
# the source and binary RPM beyond those that the project's rpmlintrc
# filters, each with its reason, and no warning either. Installed into a
# scratch root, it runs there and goes again without a trace.
source "$(dirname "$0")/lib.sh"
start_stage "the RPM, with rpmbuild from the source archive"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf build-rpm
packaging/build-rpm "$(packaging/source-archive build-rpm)" build-rpm
grep -E '^100% tests passed, 0 tests failed out of [0-9]+' build-rpm/build.log
rpm=$(echo build-rpm/poscompare-[0-9]*.x86_64.rpm)
srpm=$(echo build-rpm/poscompare-*.src.rpm)
test -f build-rpm/poscompare-debuginfo-*.x86_64.rpm
rpm -qip "$rpm"
rpm -qlvp "$rpm"
test "$(rpm -qp --qf '%{LICENSE}' "$rpm")" = MIT
# The licence is marked as one.
rpm -qp --licensefiles "$rpm" | grep -x /usr/share/doc/poscompare/LICENSE >/dev/null
same_files "$rpm" "$(installed_files rpm)" \
  "$(rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm" | sed -n 's/^-[^ ]* //p' | LC_ALL=C sort)"
owned=$(rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm" | sed -n 's/^d[^ ]* //p')
if [[ $owned != "$(printf '%s\n' /usr/share/doc/poscompare \
  /usr/share/doc/poscompare/examples)" ]]; then
  echo "the RPM owns these directories: ${owned//$'\n'/ }" >&2
  exit 1
fi
# Its README is the one for the package's users: no build steps, no
# pictures.
rpm2cpio "$rpm" | (cd "$scratch" && cpio -id --quiet ./usr/share/doc/poscompare/README.md)
if grep -n 'cmake\|!\[' "$scratch/usr/share/doc/poscompare/README.md"; then
  echo "$rpm: its README.md is not for the package's users" >&2
  exit 1
fi
rpmlint -r packaging/poscompare.rpmlintrc "$srpm" "$rpm" | tee "$scratch/rpmlint"
grep ' 0 errors, 0 warnings, ' "$scratch/rpmlint" >/dev/null

root_dir=$scratch/rpm-root
rpm_round_trip "$root_dir" rpm --root "$root_dir" -i --nodeps "$rpm"
echo "rpm: done in ${SECONDS}s"
