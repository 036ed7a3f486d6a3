#!/bin/bash
# cppcheck, as CONTRIBUTING.md gives it.
source "$(dirname "$0")/lib.sh"
start_stage "cppcheck (CONTRIBUTING)"
doc CONTRIBUTING.md cppcheck
