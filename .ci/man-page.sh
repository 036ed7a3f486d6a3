#!/bin/bash
# The manual page: groff finds nothing to warn about, and at any width every
# label and message appears whole, never broken by a hyphen.
set -euo pipefail
cd "$(dirname "$0")/.."
page=man/poscompare.1

echo "== manual page"
warnings=$(groff -man -ww -z "$page" 2>&1)
if [[ -n $warnings ]]; then
  echo "$warnings"
  exit 1
fi

# The field labels as the program prints them, and the fixed parts of its
# messages and usage text.
exact=()
while IFS= read -r label; do exact+=("$label"); done \
  < <(sed -n '2,27s/:.*//p' tests/golden/examples.out | sort -u)
exact+=(
  "Usage: poscompare <filename.pos> <filename.pos>"
  "poscompare: name: reason"
  "poscompare: name: ends after n bytes, before \"label\""
  "poscompare: name: ends after n bytes, in \"label\""
  "board point k"
  "poscompare: standard output: reason"
  "poscompare: standard output: Broken pipe"
  "No such file or directory"
  "Is a directory"
  "/dev/stdin"
)

failed=0
for width in 40 50 60 72 80; do
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -l "$page" 2>&1)
  # In UTF-8 groff marks a hyphenation with U+2010; a hyphen in the page
  # itself comes out as ASCII.
  if grep -n '‐$' <<<"$rendered"; then
    echo "width $width: the lines above end in a hyphenation"
    failed=1
  fi
  # Lines joined, so that a string broken only at a space still matches.
  joined=$(tr -s ' \n' '  ' <<<"$rendered")
  for string in "${exact[@]}"; do
    if [[ $joined != *"$string"* ]]; then
      echo "width $width: \"$string\" does not appear whole"
      failed=1
    fi
  done
done
((failed == 0))
