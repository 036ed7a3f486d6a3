#!/bin/bash
# 64-bit ARM Linux: cross-built with Debian's g++-aarch64-linux-gnu and
# GoogleTest from its sources, the whole suite run under qemu-user through
# CMAKE_CROSSCOMPILING_EMULATOR, the shell tests included.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DPOSCOMPARE_GTEST_SOURCE_DIR=/usr/src/googletest -DPOSCOMPARE_WERROR=ON
cmake --build build-aarch64 -j "$(nproc)"
description=$(file build-aarch64/poscompare)
echo "$description"
grep -q 'ELF 64-bit LSB .* ARM aarch64' <<<"$description"
bash .ci/hardened.sh build-aarch64
ctest --test-dir build-aarch64 --output-on-failure -j "$(nproc)"
echo "aarch64: done in ${SECONDS}s"
