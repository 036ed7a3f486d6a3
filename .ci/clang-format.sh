#!/bin/bash
# The formatting check, as CONTRIBUTING.md gives it.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/lib.sh
echo "== clang-format (CONTRIBUTING)"
doc CONTRIBUTING.md "Checks against bad input" clang-format
