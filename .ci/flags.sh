#!/bin/bash
# A distribution's compiler flags win: with CXXFLAGS that already set
# _FORTIFY_SOURCE, as current Ubuntu and Fedora compilers do at -O2, the
# plain build and the one with warnings as errors both build, the user's
# level is the only one given, and the program gives the golden report.
# The same goes for the stack hardening flags.
source "$(dirname "$0")/lib.sh"
start_stage "distribution flags: CXXFLAGS=\"-O2 -D_FORTIFY_SOURCE=3\", and hardening turned off"
for werror in OFF ON; do
  dir=build-flags-$werror
  rm -rf "$dir"
  CXXFLAGS="-O2 -D_FORTIFY_SOURCE=3" configure "$dir" -DPOSCOMPARE_WERROR=$werror
  cmake --build "$dir" -j "$(nproc)"
  if grep -q -- '-D_FORTIFY_SOURCE=2' "$dir/compile_commands.json"; then
    echo "$dir: the project set _FORTIFY_SOURCE over the user's" >&2
    exit 1
  fi
  golden_report "$dir/poscompare"
done
# Without such flags the project adds a level of its own.
rm -rf build-flags-none
configure build-flags-none
grep -- '-D_FORTIFY_SOURCE=2' build-flags-none/compile_commands.json >/dev/null

# Hardening the user turned off stays off: the project adds none of its own
# flags over the user's choice, and the program has no stack protector.
dir=build-flags-unhardened
rm -rf "$dir"
CXXFLAGS="-O2 -fno-stack-protector -fno-stack-clash-protection -fcf-protection=none" \
  configure "$dir" -DPOSCOMPARE_BUILD_TESTS=OFF
cmake --build "$dir" -j "$(nproc)"
for flag in -fstack-protector-strong -fstack-clash-protection '-fcf-protection '; do
  if grep -q -- "$flag" "$dir/compile_commands.json"; then
    echo "$dir: the project set $flag over the user's choice" >&2
    exit 1
  fi
done
if readelf -sW "$dir/poscompare" | grep __stack_chk_fail >/dev/null; then
  echo "$dir: a stack protector the user turned off" >&2
  exit 1
fi
golden_report "$dir/poscompare"
echo "flags: done in ${SECONDS}s"
