#!/bin/bash
# The npm packages: ESLint, esbuild, which minifies the page as it is
# built, and the tools that drive the browsers for the page's tests, at
# the versions package-lock.json pins, installed into the
# project folder without their install scripts, so that no browser is
# downloaded.
source "$(dirname "$0")/lib.sh"
start_stage "the npm packages"
npm ci --ignore-scripts --no-audit --no-fund
