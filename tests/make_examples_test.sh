#!/bin/bash
# The committed example files are the test suite's description of them,
# byte for byte, as examples/make-examples writes them.
#
# usage: make_examples_test.sh WRITE_FIXTURE EXAMPLES [EMULATOR...]
# A cross build's program runs through its EMULATOR.
set -u
write_fixture=$1
examples=$2
shift 2
emulator=("$@")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/emulator.sh"
write_fixture=$(through_emulator "$tmp" "$write_fixture")
failed=0
for name in opening later; do
  "$write_fixture" "$name" >"$tmp/$name.pos"
  if ! cmp "$tmp/$name.pos" "$examples/$name.pos"; then
    echo "FAIL: examples/$name.pos is not what examples/make-examples writes"
    failed=1
  fi
done
((failed == 0)) && echo "make-examples: passed"
((failed == 0))
