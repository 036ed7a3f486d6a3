#!/bin/bash
# A distribution's compiler flags win: with CXXFLAGS that already set
# _FORTIFY_SOURCE, as current Ubuntu and Fedora compilers do at -O2, the
# plain build and the one with warnings as errors both build, the user's
# level is the only one given, and the program gives the golden report.
set -euo pipefail
cd "$(dirname "$0")/.."
for werror in OFF ON; do
  dir=build-flags-$werror
  rm -rf "$dir"
  CXXFLAGS="-O2 -D_FORTIFY_SOURCE=3" cmake -S . -B "$dir" -DPOSCOMPARE_WERROR=$werror
  cmake --build "$dir" -j "$(nproc)"
  if grep -q -- '-D_FORTIFY_SOURCE=2' "$dir/compile_commands.json"; then
    echo "$dir: the project set _FORTIFY_SOURCE over the user's" >&2
    exit 1
  fi
  (cd examples && "../$dir/poscompare" opening.pos later.pos) | cmp - tests/golden/examples.out
done
# Without such flags the project adds a level of its own.
rm -rf build-flags-none
cmake -S . -B build-flags-none >/dev/null
grep -- '-D_FORTIFY_SOURCE=2' build-flags-none/compile_commands.json >/dev/null
echo "flags: done in ${SECONDS}s"
