#!/bin/bash
# Big-endian s390x Linux: cross-built with Debian's g++-s390x-linux-gnu and
# GoogleTest from its sources, the whole suite run under qemu-user through
# CMAKE_CROSSCOMPILING_EMULATOR, the shell tests included.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake \
  -DPOSCOMPARE_GTEST_SOURCE_DIR=/usr/src/googletest -DPOSCOMPARE_WERROR=ON
cmake --build build-s390x -j "$(nproc)"
description=$(file build-s390x/poscompare)
echo "$description"
grep -q 'ELF 64-bit MSB .* IBM S/390' <<<"$description"
bash .ci/hardened.sh build-s390x
ctest --test-dir build-s390x --output-on-failure -j "$(nproc)"
echo "s390x: done in ${SECONDS}s"
