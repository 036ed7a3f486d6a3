#!/bin/bash
# The page poscompare.html: built with emscripten from Debian's prebuilt
# cache, with warnings as errors, its scripts minified by esbuild from the
# npm packages; at most 50 KB; the same bytes from
# two clones in two directories; then tested in Chromium, Firefox ESR and
# WebKitGTK against the command line built from the same sources
# (tests/web), every engine required. That the README's picture was made
# from the page's files as they are is one of the quick checks.
source "$(dirname "$0")/lib.sh"
start_stage "the page, poscompare.html, in Chromium, Firefox and WebKit"
root=$PWD
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The npm packages first: the build minifies with their esbuild, the
# clones that made_twice makes too.
bash .ci/npm.sh
build_page build-web
page=build-web/poscompare.html
bytes=$(wc -c <"$page")
gzipped=$(gzip -9n <"$page" | wc -c)
echo "$page: $bytes bytes, $gzipped gzipped"
if ((bytes > 50 * 1024)); then
  echo "$page is more than 50 KB" >&2
  exit 1
fi

made_twice "$scratch" poscompare.html build_page -s . >/dev/null

# The program, and the tests' writer of position files for the page's cases.
configure build-web-native
cmake --build build-web-native -j "$(nproc)" --target poscompare write_fixture
POSCOMPARE=$root/build-web-native/poscompare POSCOMPARE_PAGE=$root/$page POSCOMPARE_ALL_ENGINES=1 \
  POSCOMPARE_WRITE_FIXTURE=$root/build-web-native/tests/write_fixture node --test tests/web/verdict_test.mjs \
  tests/web/chromium_test.mjs tests/web/firefox_test.mjs tests/web/webkit_test.mjs
echo "web: done in ${SECONDS}s"
