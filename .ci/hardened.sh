#!/bin/bash
# usage: .ci/hardened.sh BUILD_DIR...
# The program in each build folder was built with the stack hardening that
# distributions use: its compile commands carry the flags, and the binary
# references __stack_chk_fail. On x86-64 the program's own objects carry the
# IBT and SHSTK properties in their GNU property note; the linked binary
# carries them as well whenever the C library's start files do (the linker
# keeps a property only when every input has it, and Debian 12's glibc has
# none, while Fedora's and Ubuntu's have both).
set -euo pipefail
cd "$(dirname "$0")/.."
for dir in "$@"; do
  program=$dir/poscompare
  machine=$(readelf -h "$program" | sed -n 's/^ *Machine: *//p')
  flags=(-fstack-protector-strong -fstack-clash-protection)
  x86_64=0
  if [[ $machine == *X86-64* ]]; then
    x86_64=1
    flags+=(-fcf-protection)
  fi
  for flag in "${flags[@]}"; do
    if ! grep -q -- "$flag " "$dir/compile_commands.json"; then
      echo "$dir: built without $flag" >&2
      exit 1
    fi
  done
  if ! readelf -sW "$program" | grep ' __stack_chk_fail\b' >/dev/null; then
    echo "$program ($machine): no __stack_chk_fail, so no stack protector" >&2
    exit 1
  fi
  if ((x86_64)); then
    # The objects of the top folder's targets: the program and its library.
    objects=$(find "$dir/CMakeFiles" -path '*.dir/*' -name '*.o' | sort)
    if [[ -z $objects ]]; then
      echo "$dir: no objects of the program found" >&2
      exit 1
    fi
    for object in $objects; do
      if ! readelf -nW "$object" | grep 'x86 feature: IBT, SHSTK' >/dev/null; then
        echo "$object: no IBT and SHSTK in its GNU property note" >&2
        exit 1
      fi
    done
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")
    start=$(realpath "$("$compiler" -print-file-name=Scrt1.o)")
    if readelf -nW "$start" | grep 'x86 feature: IBT, SHSTK' >/dev/null; then
      readelf -nW "$program" | grep 'x86 feature: IBT, SHSTK' >/dev/null || {
        echo "$program: no IBT and SHSTK in its GNU property note" >&2
        exit 1
      }
      echo "$program: IBT and SHSTK in its GNU property note"
    else
      echo "$program: IBT and SHSTK in its objects; not in the binary, since $start has none"
    fi
  fi
  echo "$program ($machine): stack protector and stack clash protection"
done
