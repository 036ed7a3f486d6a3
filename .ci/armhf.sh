#!/bin/bash
# 32-bit ARM Linux (armhf): cross-built with Debian's g++-arm-linux-gnueabihf
# and GoogleTest from its sources, the whole suite run under qemu-user
# through CMAKE_CROSSCOMPILING_EMULATOR, the shell tests included. The
# "bytes behind the board" case reads a sparse file of more than 4 GiB.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake \
  -DPOSCOMPARE_GTEST_SOURCE_DIR=/usr/src/googletest -DPOSCOMPARE_WERROR=ON
cmake --build build-armhf -j "$(nproc)"
description=$(file build-armhf/poscompare)
echo "$description"
grep -q 'ELF 32-bit LSB .* ARM, EABI5 .*armhf' <<<"$description"
bash .ci/hardened.sh build-armhf
ctest --test-dir build-armhf --output-on-failure -j "$(nproc)"
echo "armhf: done in ${SECONDS}s"
