#!/bin/bash
# The formatting check, as CONTRIBUTING.md gives it.
source "$(dirname "$0")/lib.sh"
start_stage "clang-format (CONTRIBUTING)"
doc CONTRIBUTING.md clang-format
