#!/bin/bash
# The page's verdict's cases (in Node.js alone), then its cases (tests/web)
# in the browser engines named (chromium,
# firefox, webkit; all three by default): the page built by emscripten
# into build-web, and the program and the tests' writer of position files
# built into build, which the cases hold the page to. An engine whose
# browser is missing is skipped; POSCOMPARE_ALL_ENGINES=1 fails it
# instead. Needs the npm packages (.ci/npm.sh).
#
# usage: .ci/page.sh [ENGINE...]   (from anywhere; it tests its own tree)
source "$(dirname "$0")/lib.sh"
engines=("$@")
((${#engines[@]})) || engines=(chromium firefox webkit)
start_stage "the page's cases in ${engines[*]}"
build_page build-web
configure build
cmake --build build -j "$(nproc)" --target poscompare write_fixture
tests=(tests/web/verdict_test.mjs)
for engine in "${engines[@]}"; do
  tests+=("tests/web/${engine}_test.mjs")
done
node --test "${tests[@]}"
