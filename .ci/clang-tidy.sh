#!/bin/bash
# clang-tidy over src/ (the Windows platform file aside, which the Windows
# build builds with warnings as errors) and the fuzz target, with the
# checks in .clang-tidy, on the compile commands of the fuzzer's build
# folder, configured here as .ci/fuzz.sh configures it. It says nothing
# when it finds nothing: its count of the warnings it found and suppressed
# in system headers is left out.
source "$(dirname "$0")/lib.sh"
start_stage "clang-tidy"
configure_fuzz
sources=()
for file in src/*.cpp; do
  [[ $file == src/platform_windows.cpp ]] || sources+=("$file")
done
clang-tidy --quiet -p build-fuzz "${sources[@]}" tests/fuzz/fuzz_report.cpp \
  2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
