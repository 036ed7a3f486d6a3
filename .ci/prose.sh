#!/bin/bash
# The prose that stands in more than one file, held to its one source:
#   the description, README.md's first paragraph: each download's README
#     (packaging/readme/*.md) has it as its first paragraph, and the Debian
#     package's long description (packaging/debian/control, unfolded) and
#     the RPM's %description (packaging/poscompare.spec) as plain text, its
#     code spans' backticks left out; each may be wrapped as its file needs;
#   the summary, the manual's NAME line after "poscompare \-" (lib.sh's
#     summary, which the packages' checks read too): Debian's synopsis, and
#     the RPM's Summary with a capital first letter;
#   the Debian packages that README.md and CONTRIBUTING.md name, written
#     as "the Debian package(s) `NAME`, `NAME` and `NAME`" or "Debian's
#     `NAME`": each is in .ci/packages.
# Each copy that differs is named by its file and line; the status is 1
# when any does.
#
# usage: .ci/prose.sh   (from anywhere; it checks its own tree)
source "$(dirname "$0")/lib.sh"
start_stage "the prose copies: the description, the summary, the packages named"
failed=0

# words TEXT: TEXT with its spaces and line ends as single spaces.
words() { tr -s ' \n' '  ' <<<"$1" | sed 's/^ //; s/ $//'; }

# first_paragraph FILE: the line that the first paragraph after FILE's
# first heading starts on, a tab, and the paragraph's lines joined.
first_paragraph() {
  awk '
    !heading { heading = /^# /; next }
    !start && /^$/ { next }
    /^$/ { exit }
    !start { start = NR }
    { text = text (text == "" ? "" : " ") $0 }
    END { print start "\t" text }' "$1"
}

# debian_description: the line of control's long description, a tab, its
# first paragraph unfolded: each line's leading space left out, " ." a
# paragraph's end.
debian_description() {
  awk '
    /^Description: / { field = 1; next }
    field && /^ \.$/ { exit }
    field && /^ / { if (!start) start = NR; text = text (text == "" ? "" : " ") substr($0, 2); next }
    field { exit }
    END { print start "\t" text }' packaging/debian/control
}

# spec_description: the line of the .spec's %description, a tab, its lines
# up to the first blank one, joined.
spec_description() {
  awk '
    /^%description$/ { field = 1; next }
    field && /^$/ { exit }
    field { if (!start) start = NR; text = text (text == "" ? "" : " ") $0 }
    END { print start "\t" text }' packaging/poscompare.spec
}

# differs WHAT PLACE SOURCE_PLACE COPY SOURCE: reports COPY, at PLACE, when
# its words are not SOURCE's, with the first word where they part.
differs() {
  local what=$1 place=$2 source_place=$3 copy source
  copy=$(words "$4")
  source=$(words "$5")
  [[ $copy != "$source" ]] || return 0
  local -a copy_words source_words
  read -ra copy_words <<<"$copy"
  read -ra source_words <<<"$source"
  local i=0
  while [[ ${copy_words[i]-} == "${source_words[i]-}" ]]; do i=$((i + 1)); done
  echo "$place: $what is not the one at $source_place: word $((i + 1)) is" \
    "\"${copy_words[i]-(none)}\" where that has \"${source_words[i]-(none)}\"" >&2
  failed=1
}

IFS=$'\t' read -r source_line description < <(first_paragraph README.md)
if [[ -z $description ]]; then
  echo "README.md: no first paragraph under its heading" >&2
  exit 1
fi
plain_description=${description//\`/}
for readme in packaging/readme/*.md; do
  IFS=$'\t' read -r line text < <(first_paragraph "$readme")
  differs "the description" "$readme:$line" "README.md:$source_line" "$text" "$description"
done
IFS=$'\t' read -r line text < <(debian_description)
differs "the description" "packaging/debian/control:$line" "README.md:$source_line" \
  "$text" "$plain_description"
IFS=$'\t' read -r line text < <(spec_description)
differs "the description" "packaging/poscompare.spec:$line" "README.md:$source_line" \
  "$text" "$plain_description"

source=$(summary)
name_line=$(grep -n -m 1 '^poscompare \\- ' man/poscompare.1 | cut -d: -f1)
if [[ -z $source ]]; then
  echo "man/poscompare.1: no summary in its NAME" >&2
  exit 1
fi
line=$(grep -n -m 1 '^Description: ' packaging/debian/control | cut -d: -f1)
differs "the summary" "packaging/debian/control:$line" "man/poscompare.1:$name_line" \
  "$(sed -n "${line}s/^Description: //p" packaging/debian/control)" "$source"
line=$(grep -n -m 1 '^Summary: ' packaging/poscompare.spec | cut -d: -f1)
differs "the summary" "packaging/poscompare.spec:$line" "man/poscompare.1:$name_line" \
  "$(sed -n "${line}s/^Summary: *//p" packaging/poscompare.spec)" "${source^}"

# The names that follow "the Debian package(s)" or "Debian's", one a line
# as FILE:LINE:NAME, outside fenced blocks; a paragraph's lines are read
# as one, so that a list may go on to the next line, and LINE is the line
# that holds the name.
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
    FNR == 1 { scan(); fenced = 0; file = FILENAME }
    /^```/ { fenced = !fenced; scan(); next }
    fenced { next }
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
  echo "the prose copies above differ from their source" >&2
  exit 1
fi
echo "the prose copies are their sources'"
