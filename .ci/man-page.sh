#!/bin/bash
# The manual page against the program: groff finds nothing to warn about;
# every message and usage text that the test suite saw the program write
# (in BUILD/messages, from the suite's last run in BUILD) has its form in
# the manual's DIAGNOSTICS or EXIT STATUS; and at any width every label that
# BUILD's program prints and every message form appears whole, never broken
# by a hyphen. The messages are matched as bytes (a file name need not be
# UTF-8), and one shown here is shown with cat -v, so that no byte of it
# reaches a terminal as a control character. The format table, the list
# of the field lines and the counts of lines and bytes are made from the
# layout in src/position_file.h, by .ci/regenerate. When the folder build
# holds no messages yet, the suite is built and run there first, by the
# README's test command, with warnings as errors; another BUILD must hold
# them.
#
# usage: .ci/man-page.sh [BUILD]   (default: build)
source "$(dirname "$0")/lib.sh"
page=man/poscompare.1
build=${1:-build}
messages=$build/messages
export LC_ALL=C

start_stage "manual page"
if ! compgen -G "$messages/*.txt" >/dev/null; then
  if [[ $build != build ]]; then
    echo "$messages holds no messages: run the test suite in that build first"
    exit 1
  fi
  echo "$messages holds no messages: the test suite first"
  configure build
  doc README.md test
fi
warnings=$(groff -man -ww -z "$page" 2>&1)
if [[ -n $warnings ]]; then
  echo "$warnings"
  exit 1
fi

# The field labels as the program prints them: a field's line is its label,
# a colon and a tab.
labels=()
while IFS= read -r label; do labels+=("$label"); done \
  < <("$build/poscompare" examples/opening.pos examples/later.pos |
    sed -n 's/^\([^\t:][^\t:]*\):\t.*/\1/p' | sort -u)
if ((${#labels[@]} == 0)); then
  echo "$build/poscompare printed no field labels"
  exit 1
fi
echo "${#labels[@]} field labels from $build/poscompare"

# A regular expression that matches exactly the text `$1`.
# shellcheck disable=SC2001 # each character of a class escaped: beyond ${//}
literal() { sed 's/[][\\.^$*+?(){}|]/\\&/g' <<<"$1"; }
alternatives() {  # alternatives TEXT...: one expression for any of them
  local text joined=
  for text in "$@"; do joined+="${joined:+|}$(literal "$text")"; done
  echo "($joined)"
}

# The system's reasons, as the C library words them (perl's $! is
# strerror), and the program's own for when the system gives none, where
# the manual names them.
reasons=()
while IFS= read -r reason; do reasons+=("$reason"); done \
  < <(perl -e 'for (1 .. 255) { $! = $_; print "$!\n" }' | grep -v '^Unknown error')
while IFS= read -r fallback; do
  if ! grep -qx "\.B $fallback" "$page"; then
    echo "the program's reason \"$fallback\" is not in the manual"
    exit 1
  fi
  reasons+=("$fallback")
done < <(sed -n 's/.*describe([^,]*, "\([^"]*\)").*/\1/p' src/*.cpp)

# Each message form of the manual: a .BI or .B line that heads a tagged
# paragraph of DIAGNOSTICS, its bold parts exact and its italic ones
# placeholders. Printed as the text it shows, a tab, the expression.
forms=$(awk '
  /^\.SH / { section = $0; next }
  section != ".SH DIAGNOSTICS" { next }
  /^\.T[PQ]$/ { tag = 1; next }
  tag && /^\.BI? / {
    macro = $1; rest = substr($0, length(macro) + 2); n = 0
    while (rest != "") {
      if (substr(rest, 1, 1) == "\"") {
        end = index(substr(rest, 2), "\""); part = substr(rest, 2, end - 1)
        rest = substr(rest, end + 2)
      } else {
        end = index(rest, " "); if (end == 0) end = length(rest) + 1
        part = substr(rest, 1, end - 1); rest = substr(rest, end)
      }
      sub(/^ +/, "", rest)
      parts[n++] = part
    }
    shown = ""; expression = ""
    for (i = 0; i < n; i++) {
      part = parts[i]
      gsub(/\\\(dq/, "\"", part); gsub(/\\-/, "-", part); gsub(/\\e/, "\\", part)
      italic = macro == ".BI" && i % 2 == 1
      shown = shown part
      expression = expression (italic ? "@" part "@" : part)
    }
    print shown "\t" expression
  }
  { tag = 0 }
' "$page")
if [[ -z $forms ]]; then
  echo "no message forms found in the manual's DIAGNOSTICS"
  exit 1
fi
form_expressions=()
form_texts=()
while IFS=$'\t' read -r shown expression; do
  form_texts+=("$shown")
  # The exact parts quoted; then each placeholder as what it stands for.
  regex=$(literal "$expression")
  regex=${regex//@name@/.+}
  regex=${regex//@n@/[0-9]+}
  regex=${regex//@label@/"($(alternatives "${labels[@]}")|board point [0-9]+)"}
  regex=${regex//@reason@/"$(alternatives "${reasons[@]}")"}
  if [[ $regex == *@* ]]; then
    echo "a placeholder of \"$shown\" is not known to this check"
    exit 1
  fi
  form_expressions+=("^$regex\$")
done <<<"$forms"
echo "${#form_texts[@]} message forms in the manual"

# The usage text, with the name the program was started by.
usage=$(sed -n 's/^\.RB \\(lq "\(Usage: [^"]*\)".*/\1/p' "$page")
if [[ $usage != "Usage: poscompare "* ]]; then
  echo "no usage text found in the manual's EXIT STATUS"
  exit 1
fi
usage_expression="^Usage: .* $(literal "${usage#Usage: poscompare }")\$"

failed=0
checked=0
unmatched=$build/unmatched-messages.txt
: >"$unmatched"
while IFS= read -r message; do
  checked=$((checked + 1))
  matched=0
  for expression in "${form_expressions[@]}"; do
    if [[ $message =~ $expression ]]; then
      matched=1
      break
    fi
  done
  if ((!matched)); then
    printf '%s\n' "$message" >>"$unmatched"
  fi
done < <(for file in "$messages"/*.txt; do
  [[ $(basename "$file") == usage.txt ]] || cat "$file"
done | LC_ALL=C sort -u)
if [[ -f $messages/usage.txt ]]; then
  while IFS= read -r text; do
    checked=$((checked + 1))
    if [[ ! $text =~ $usage_expression ]]; then
      echo "the usage text is not the manual's: $text" | cat -v | cut -c 1-300
      failed=1
    fi
  done < <(LC_ALL=C sort -u "$messages/usage.txt")
fi
echo "$checked messages and usage texts the tests saw, each against the manual"
# A form that went stale leaves many messages without one: their count and
# one of them are shown.
if [[ -s $unmatched ]]; then
  echo "no form in the manual for $(wc -l <"$unmatched") of them (all in $unmatched), such as: $(head -n 1 "$unmatched")" |
    cat -v | cut -c 1-300
  failed=1
fi

# Whole at every width: the labels, the message forms, the usage text and
# what the manual quotes of the system.
exact=("${labels[@]}" "${form_texts[@]}" "$usage"
  "board point k"
  "poscompare: standard output: Broken pipe"
  "poscompare: standard output: File too large"
  "No such file or directory"
  "Is a directory"
  "/dev/stdin")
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
