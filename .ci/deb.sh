#!/bin/bash
# The Debian package, as root: built and installed as CONTRIBUTING.md gives
# it, its files listed, checked by lintian, run, and removed again.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh
echo "== Debian package (CONTRIBUTING)"
installed=
cleanup() {
  if [[ -n $installed ]]; then dpkg -r poscompare; fi
}
trap cleanup EXIT
configure build-package -DCMAKE_BUILD_TYPE=Release -DPOSCOMPARE_BUILD_TESTS=OFF
rm -f build-package/*.deb
installed=yes
doc CONTRIBUTING.md "Packages and releases" "cmake -S . -B build-package"
deb=$(ls build-package/poscompare_*.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
dpkg-deb --contents "$deb" | grep ' ./usr/share/man/man1/poscompare.1.gz$' >/dev/null
lintian --fail-on error "$deb"
golden_report /usr/bin/poscompare
installed=
dpkg -r poscompare
