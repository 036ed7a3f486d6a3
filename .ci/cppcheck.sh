#!/bin/bash
# cppcheck, as CONTRIBUTING.md gives it.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh
echo "== cppcheck (CONTRIBUTING)"
doc CONTRIBUTING.md "Checks against bad input" cppcheck
