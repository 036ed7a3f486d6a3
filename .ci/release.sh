#!/bin/bash
# The test suite on the static build, then the release, made twice from two
# fresh clones in two directories: the files must come out byte for byte the
# same, and SHA256SUMS lists every file. Then each Linux archive's static
# binary gives the golden report (the ARM ones under qemu-user), each
# download's README runs as written in it (.ci/downloads.sh), and the
# RPM, installed into a scratch root as README.md gives it, runs there and
# goes again without a trace. The source archive, the Debian package and
# the RPM, made by the same scripts, are checked by .ci/source.sh,
# .ci/deb.sh and .ci/rpm.sh.
source "$(dirname "$0")/lib.sh"
start_stage "static build and the release, made twice"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

configure build-static -DPOSCOMPARE_STATIC=ON
cmake --build build-static -j "$(nproc)"
ctest --test-dir build-static --output-on-failure
bash .ci/hardened.sh build-static

made_twice "$scratch" SHA256SUMS packaging/release
out=$scratch/one/out
if ! diff <(find "$out" -mindepth 1 -maxdepth 1 ! -name SHA256SUMS -printf '%f\n' | sort) <(awk '{ print $2 }' "$out/SHA256SUMS" | sort); then
  echo "SHA256SUMS does not list every file of the release" >&2
  exit 1
fi
# The release's source archive is the commit's.
archive=$(packaging/source-archive "$scratch/source")
cmp "$archive" "$out/$(basename "$archive")"
# A user's first steps with the download, as README.md gives them: check
# the files, unpack the x86-64 archive.
(cd "$out" && doc README.md check-download)
mkdir "$scratch/download"
cp "$out"/poscompare-*-linux-x86_64.tar.gz "$scratch/download/"
(cd "$scratch/download" && doc README.md unpack)
test -x "$scratch/download"/poscompare-*-linux-x86_64/poscompare

for archive in "$out"/*.tar.gz; do tar -tzvf "$archive"; done
for archive in "$out"/*.zip; do unzip -l "$archive"; done
# Each Linux archive holds the files of an install but the shell
# completions (installed_files), and its static binary gives the golden
# report on its own machine, under qemu-user for the ARM ones.
# file(1) names a static PIE "static-pie linked"; Debian's armhf C library
# has none, so that one is plainly "statically linked".
linux_files=$(installed_files linux)
for arch in x86_64 aarch64 armhf; do
  case $arch in
    x86_64) run=() linked='static-pie linked' ;;
    aarch64) run=(qemu-aarch64) linked='static-pie linked' ;;
    armhf) run=(qemu-arm) linked='statically linked' ;;
  esac
  mkdir "$scratch/linux-$arch"
  tar -xzf "$out"/poscompare-*-linux-$arch.tar.gz -C "$scratch/linux-$arch"
  linux=$(echo "$scratch/linux-$arch"/poscompare-*-linux-$arch)
  same_files "linux-$arch" "$linux_files" \
    "$(cd "$linux" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
  file "$linux/poscompare" | tee "$scratch/file"
  grep "$linked" "$scratch/file" >/dev/null
  golden_report ${run[@]+"${run[@]}"} "$linux/poscompare"
done
same_files windows "$(installed_files windows)" \
  "$(unzip -Z1 "$out"/poscompare-*-windows-x86_64.zip | sed 's|^[^/]*/||' | LC_ALL=C sort)"
unzip -p "$out"/poscompare-*-windows-x86_64.zip '*/poscompare.txt' >"$scratch/zip-manual"
grep -q '^DIAGNOSTICS' "$scratch/zip-manual"
# It opens with the page's header, NAME(SECTION), as man shows it.
head -n 1 "$scratch/zip-manual" |
  grep -q "^$(sed -n 's/^\.TH \([^ ]*\) \([^ ]*\) .*/\1(\2)/p' man/poscompare.1) "
# Each download's README, its commands run in the unpacked download.
bash .ci/downloads.sh "$out"

# The Debian package's synopsis and the RPM's summary are the same, each in
# its distribution's case.
rpm=$(echo "$out"/poscompare-*.x86_64.rpm)
deb=$(echo "$out"/poscompare_*.deb)
summary=$(rpm -qp --qf '%{SUMMARY}' "$rpm")
description=$(dpkg-deb --field "$deb" Description | head -n 1)
test "${summary,}" = "$description"

# Installed into a scratch root, it runs, and removed, it leaves nothing
# but the root's own directories and its package database.
root_dir=$scratch/rpm-root
install=$(doc_command README.md rpm-install)
install="rpm --root $root_dir --nodeps -i ${install#rpm -i }"
# shellcheck disable=SC2016 # a script for the shell it starts, which expands its variables
rpm_round_trip "$root_dir" bash -c 'cd "$1" && echo "+ $2" && bash -c "$2"' \
  - "$out" "$install"
echo "release: done in ${SECONDS}s"
