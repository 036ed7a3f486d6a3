#!/bin/bash
# The Debian package, as root: built as CONTRIBUTING.md gives it, then
# checked (its files, a dynamically linked program as Debian wants,
# lintian's errors and warnings), installed as README.md gives it, run, and
# removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh
echo "== Debian package (CONTRIBUTING, README)"
scratch=$(mktemp -d)
installed=
cleanup() {
  if [[ -n $installed ]]; then dpkg -r poscompare; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
configure build-package -DCMAKE_BUILD_TYPE=Release -DPOSCOMPARE_BUILD_TESTS=OFF
rm -f build-package/*.deb
doc CONTRIBUTING.md "Packages and releases" "cmake -S . -B build-package"
deb=$(echo build-package/poscompare_*_amd64.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | tee "$scratch/contents"
for file in /usr/bin/poscompare /usr/share/man/man1/poscompare.1.gz \
  /usr/share/doc/poscompare/copyright /usr/share/doc/poscompare/changelog.gz; do
  if ! grep " \.$file\$" "$scratch/contents" >/dev/null; then
    echo "$deb: no $file" >&2
    exit 1
  fi
done
dpkg-deb --extract "$deb" "$scratch/deb"
file "$scratch/deb/usr/bin/poscompare" | grep 'dynamically linked' >/dev/null
lintian --fail-on error,warning "$deb"

installed=yes
(cd build-package && doc README.md "Getting poscompare" "dpkg -i")
golden_report /usr/bin/poscompare
installed=
dpkg -r poscompare
