#!/bin/bash
# usage: .ci/linux-target.sh NAME TOOLCHAIN FILE_PATTERN
# One Linux target: cross-built into build-NAME with cmake/TOOLCHAIN.cmake
# and GoogleTest from its sources, warnings as errors; the program is the
# machine's (file(1) output matching FILE_PATTERN) and hardened; then the
# whole suite runs, the shell tests included, under the toolchain's
# qemu-user emulator or, without one (i686, on Debian's i386 C library),
# on this machine with memcheck among its tests.
source "$(dirname "$0")/lib.sh"
name=$1 toolchain=$2 pattern=$3
start_stage "$name Linux"
build=build-$name
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain.cmake" \
  -DPOSCOMPARE_GTEST_SOURCE_DIR=/usr/src/googletest -DPOSCOMPARE_WERROR=ON
cmake --build "$build" -j "$(nproc)"
description=$(file "$build/poscompare")
echo "$description"
grep -E "$pattern" <<<"$description" >/dev/null
bash .ci/hardened.sh "$build"
if ! grep CMAKE_CROSSCOMPILING_EMULATOR "cmake/$toolchain.cmake" >/dev/null; then
  grep ': memcheck$' <<<"$(ctest --test-dir "$build" -N)" >/dev/null
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
echo "$name: done in ${SECONDS}s"
