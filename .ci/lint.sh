#!/bin/bash
# Every shell script through shellcheck, and the JavaScript through ESLint, as
# CONTRIBUTING.md gives them; any finding fails.
source "$(dirname "$0")/lib.sh"
start_stage "shellcheck and ESLint (CONTRIBUTING)"
doc CONTRIBUTING.md shellcheck
doc CONTRIBUTING.md npm
doc CONTRIBUTING.md eslint
