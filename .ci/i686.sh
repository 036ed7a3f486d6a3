#!/bin/bash
# 32-bit x86 Linux: cross-built with Debian's g++-i686-linux-gnu, the whole
# suite run on this machine with the i386 C library, memcheck included
# (libc6-dbg:i386 gives valgrind the symbols of the 32-bit ld.so). The
# "bytes behind the board" case reads a sparse file of more than 4 GiB.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake \
  -DPOSCOMPARE_GTEST_SOURCE_DIR=/usr/src/googletest -DPOSCOMPARE_WERROR=ON
cmake --build build-i686 -j "$(nproc)"
description=$(file build-i686/poscompare)
echo "$description"
grep -q 'ELF 32-bit LSB .* Intel 80386' <<<"$description"
bash .ci/hardened.sh build-i686
tests=$(ctest --test-dir build-i686 -N)
grep -q ': memcheck$' <<<"$tests"
ctest --test-dir build-i686 --output-on-failure -j "$(nproc)"
echo "i686: done in ${SECONDS}s"
