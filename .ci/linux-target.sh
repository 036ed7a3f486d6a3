#!/bin/bash
# usage: .ci/linux-target.sh TARGET FILE_PATTERN
# One Linux target, named by its GNU triple: cross-built into build-TARGET
# with cmake/linux-cross.cmake and GoogleTest from its sources, warnings as
# errors; the program is the machine's (file(1) output matching
# FILE_PATTERN) and hardened; then the whole suite runs, the shell tests
# included, under qemu-user or, without it (i686, on Debian's i386 C
# library), on this machine with memcheck among its tests.
source "$(dirname "$0")/lib.sh"
target=$1 pattern=$2
start_stage "$target"
build=build-$target
configure "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/linux-cross.cmake \
  -DPOSCOMPARE_TARGET="$target" -DPOSCOMPARE_GTEST_SOURCE_DIR=/usr/src/googletest
cmake --build "$build" -j "$(nproc)"
description=$(file "$build/poscompare")
echo "$description"
grep -E "$pattern" <<<"$description" >/dev/null
bash .ci/hardened.sh "$build"
if ! grep '^POSCOMPARE_QEMU:FILEPATH=/' "$build/CMakeCache.txt" >/dev/null; then
  grep ': memcheck$' <<<"$(ctest --test-dir "$build" -N)" >/dev/null
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
echo "$target: done in ${SECONDS}s"
