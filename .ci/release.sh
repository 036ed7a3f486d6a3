#!/bin/bash
# The test suite on the static build, then the release, made twice from two fresh clones in two directories: the
# files must come out byte for byte the same. Then the package passes
# lintian, and the static binary is static and gives the golden report.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake -S . -B build-static -DPOSCOMPARE_STATIC=ON -DPOSCOMPARE_WERROR=ON
cmake --build build-static -j "$(nproc)"
ctest --test-dir build-static --output-on-failure
bash .ci/hardened.sh build-static

git clone --quiet "$root" "$scratch/one/poscompare"
git clone --quiet "$root" "$scratch/two/elsewhere"
"$scratch/one/poscompare/packaging/release" "$scratch/out-one"
"$scratch/two/elsewhere/packaging/release" "$scratch/out-two"
if ! cmp "$scratch/out-one/SHA256SUMS" "$scratch/out-two/SHA256SUMS"; then
  diff "$scratch/out-one/SHA256SUMS" "$scratch/out-two/SHA256SUMS" || true
  echo "two releases of one commit differ" >&2
  exit 1
fi
out=$scratch/out-one
(cd "$out" && sha256sum -c SHA256SUMS)

for archive in "$out"/*.tar.gz; do tar -tzvf "$archive"; done
for archive in "$out"/*.zip; do unzip -l "$archive"; done
mkdir "$scratch/linux"
tar -xzf "$out"/poscompare-*-linux-x86_64.tar.gz -C "$scratch/linux"
linux=$(echo "$scratch"/linux/poscompare-*-linux-x86_64)
for f in poscompare poscompare.1 README.md LICENSE; do test -f "$linux/$f"; done
unzip -l "$out"/poscompare-*-windows-x86_64.zip >"$scratch/zip-list"
for f in poscompare.exe README.md LICENSE; do
  grep -q "/$f\$" "$scratch/zip-list"
done

# file(1) names a static PIE "static-pie linked".
file "$linux/poscompare" | tee "$scratch/file"
grep -Eq 'static-pie linked|statically linked' "$scratch/file"
(cd examples && "$linux/poscompare" opening.pos later.pos) >"$scratch/report"
cmp "$scratch/report" tests/golden/examples.out

deb=$(echo "$out"/poscompare_*.deb)
dpkg-deb --contents "$deb" | grep ' ./usr/share/doc/poscompare/copyright$' >/dev/null
# Debian wants its packages' programs linked dynamically.
dpkg-deb --extract "$deb" "$scratch/deb"
file "$scratch/deb/usr/bin/poscompare" | grep 'dynamically linked' >/dev/null
lintian --fail-on error,warning "$deb"
