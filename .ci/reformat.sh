#!/bin/bash
# Reformats in place, with the style in .clang-format, every C++ source
# and header that git tracks, as the quick checks find them.
source "$(dirname "$0")/lib.sh"
start_stage "reformat the C++ sources"
cxx_sources | xargs -0r clang-format -i --style=file:.clang-format --
