#!/bin/bash
# The Debian packages that README.md and CONTRIBUTING.md name, written as
# "the Debian package(s) `NAME`, `NAME` and `NAME`" or "Debian's `NAME`",
# in their prose or their blocks alike: each is in .ci/packages. Each that
# is not is named by its file and line; the status is 1 when any is not.
# (The description and the summary, which stand in the packaging files
# too, are made there by .ci/regenerate.)
#
# usage: .ci/prose.sh   (from anywhere; it checks its own tree)
source "$(dirname "$0")/lib.sh"
start_stage "the Debian packages that the documents name, in .ci/packages"
failed=0

# The names that follow "the Debian package(s)" or "Debian's", one a line
# as FILE:LINE:NAME; the lines between two blank ones are read as one, so
# that a list may go on to the next line, and LINE is the line that holds
# the name.
named_packages() {
  awk '
    function scan(   rest, name, i) {
      rest = paragraph
      while (match(rest, /(the Debian packages?|Debian.s) `/)) {
        rest = substr(rest, RSTART + RLENGTH)
        # A list: code spans joined by ", ", " and " or " or ", with or
        # without a comma before the word.
        while (match(rest, /^[^`]+`/)) {
          name = substr(rest, 1, RLENGTH - 1)
          for (i = from; i < last && index(lines[i], "`" name "`") == 0; i++) {}
          print file ":" i ":" name
          from = i
          rest = substr(rest, RLENGTH + 1)
          if (!match(rest, /^(,? (and|or) |, )`/)) break
          rest = substr(rest, RLENGTH + 1)
        }
      }
      paragraph = ""
    }
    FNR == 1 { scan(); file = FILENAME }
    /^$/ { scan(); next }
    {
      if (paragraph == "") from = FNR
      last = FNR
      lines[FNR] = $0
      paragraph = paragraph (paragraph == "" ? "" : " ") $0
    }
    END { scan() }' README.md CONTRIBUTING.md
}
packages=$(listed_packages | cut -d' ' -f1)
while IFS=: read -r file line name; do
  if ! grep -qxF -- "$name" <<<"$packages"; then
    echo "$file:$line: the Debian package \`$name\` is not in .ci/packages" >&2
    failed=1
  fi
done < <(named_packages)

if ((failed)); then
  echo "the packages above are not in .ci/packages" >&2
  exit 1
fi
echo "every Debian package that the documents name is in .ci/packages"
