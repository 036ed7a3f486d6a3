#!/bin/bash
# Windows x86-64: the program and the unit tests cross-built with MinGW-w64,
# the whole suite run under Wine, and the program's imports checked: it may
# need only DLLs that Windows itself ships.
set -euo pipefail
cd "$(dirname "$0")/.."
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k || true; rm -rf "$WINEPREFIX"' EXIT
# Wine's first start makes its prefix and takes a while: once, up front.
wine wineboot --init

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DPOSCOMPARE_GTEST_SOURCE_DIR=/usr/src/googletest -DPOSCOMPARE_WERROR=ON
cmake --build build-windows -j "$(nproc)"

imports=$(x86_64-w64-mingw32-objdump -p build-windows/poscompare.exe |
  sed -n 's/^\tDLL Name: //p')
echo "poscompare.exe imports:" $imports
for dll in $imports; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | advapi32.dll | shell32.dll | user32.dll) ;;
    *)
      echo "poscompare.exe needs $dll, which Windows does not ship" >&2
      exit 1
      ;;
  esac
done

ctest --test-dir build-windows --output-on-failure -j "$(nproc)"
echo "windows: done in ${SECONDS}s"
