#!/bin/bash
# The Debian package, as root: built by packaging/build-deb with
# dpkg-buildpackage from the source archive, the test suite run by
# dh_auto_test. Then checked: every compile and link line carries Debian's
# flags (blhc), one _FORTIFY_SOURCE level (Debian's) and one optimization
# level; the package's files, those of a staged install with Debian's
# renames and additions (installed_files); a dynamically linked program as
# Debian wants;
# no error or warning from lintian on the .changes and the packages it
# lists; the autopkgtest run on the installed package. Then installed as
# README.md gives it, run, its manual shown by man, and removed again
# without a trace.
source "$(dirname "$0")/lib.sh"
start_stage "Debian package, with dpkg-buildpackage from the source archive (README)"
scratch=$(mktemp -d)
installed=
cleanup() {
  if [[ -n $installed ]]; then dpkg -r poscompare; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
rm -rf build-deb
packaging/build-deb "$(packaging/source-archive build-deb)" build-deb
log=build-deb/build.log
grep -E '^100% tests passed, 0 tests failed out of [0-9]+' "$log"

# A parallel build's progress lines and the compile lines they announce
# come apart, and blhc takes a progress line whose command it cannot pair
# for a build that hides its commands; the compile lines are all checked
# below as well.
blhc --ignore-line '\[ *[0-9]+%\] Building CXX object .*' "$log"
# The project's own hardening makes no second choice over Debian's.
compiles=$(grep -oE '(^|&& )/usr/bin/c\+\+ .* -c /.*' "$log")
if [[ -z $compiles ]]; then
  echo "$log: no compile lines" >&2
  exit 1
fi
while read -r line; do
  levels=$(grep -oE -- ' -(D_FORTIFY_SOURCE|U_FORTIFY_SOURCE|O)[=0-9a-z]*' <<<"$line" | tr -d ' ' | tr '\n' ' ')
  if [[ $levels != "-O2 -D_FORTIFY_SOURCE=2 " ]]; then
    echo "a compile line with \"$levels\", not Debian's -O2 and -D_FORTIFY_SOURCE=2 alone:" >&2
    echo "$line" >&2
    exit 1
  fi
done <<<"$compiles"
echo "$(wc -l <<<"$compiles") compile lines: Debian's flags, one _FORTIFY_SOURCE and -O level"

deb=$(echo build-deb/poscompare_*_amd64.deb)
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
same_files "$deb" "$(installed_files deb)" "$(deb_files "$deb")"
test -f build-deb/poscompare-dbgsym_*_amd64.*deb
dpkg-deb --extract "$deb" "$scratch/deb"
file "$scratch/deb/usr/bin/poscompare" | grep 'dynamically linked' >/dev/null
# README.md says the packages need the GNU C library 2.34 or later.
newest=$(objdump -T "$scratch/deb/usr/bin/poscompare" | grep -o 'GLIBC_[0-9.]*' | sort -uV | tail -n 1)
if [[ $newest != GLIBC_2.34 ]]; then
  echo "the packaged program needs $newest, where README.md says 2.34" >&2
  exit 1
fi
lintian --fail-on error,warning --display-info build-deb/poscompare_*_amd64.changes

# autopkgtest installs the package here, on this machine.
installed=yes
autopkgtest "$deb" build-deb/poscompare-*/ -- null
dpkg -r poscompare
installed=

installed=yes
(cd build-deb && doc README.md dpkg-install)
golden_report /usr/bin/poscompare
# The installed README is for the package's users: no build steps, no
# pictures, and its command gives the golden report.
readme=/usr/share/doc/poscompare/README.md
if grep -n 'cmake\|!\[' "$readme"; then
  echo "$readme: the lines above are not for the package's users" >&2
  exit 1
fi
command=$(doc_command "$readme" report)
echo "+ $command"
(cd / && bash -c "$command") | cmp - "$golden"
man poscompare | grep -F "poscompare - $(summary)"
# Each shell finds its completion where the package put it, by itself.
HOME=$scratch bash -c 'source /usr/share/bash-completion/bash_completion &&
  __load_completion poscompare && complete -p poscompare'
HOME=$scratch zsh -fc 'autoload -Uz compinit && compinit -u -D &&
  print -r -- "poscompare: $_comps[poscompare]" && [[ -n $_comps[poscompare] ]]'
HOME=$scratch fish -c 'complete -C "poscompare " >/dev/null &&
  functions -q __poscompare_position_files && echo "poscompare: fish"'
installed=
dpkg -r poscompare
left=$(deb_paths "$deb" |
  while read -r file; do if [[ -e $file ]]; then echo "$file"; fi; done)
if [[ -n $left || -e /usr/share/doc/poscompare ]] || dpkg -s poscompare >/dev/null 2>&1; then
  echo "removing the package left behind: ${left//$'\n'/ }" >&2
  exit 1
fi
echo "deb: done in ${SECONDS}s"
