#!/bin/bash
# examples/make-examples writes lengths in bytes whatever the locale, and
# makes the committed example files again byte for byte.
#
# usage: make_examples_test.sh POSCOMPARE EXAMPLES [EMULATOR...]
# A cross build's program runs through its EMULATOR.
set -u
poscompare=$1
examples=$2
shift 2
emulator=("$@")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/emulator.sh"
poscompare=$(through_emulator "$tmp" "$poscompare")
failed=0
fail() {
  echo "FAIL: $1"
  failed=1
}

# In this locale bash counts characters, so the test can catch a count of
# characters where bytes are meant.
export LC_ALL=C.UTF-8
if [[ $(bash -c 'text=Zoë; echo ${#text}') != 3 ]]; then
  fail "no UTF-8 locale C.UTF-8 here: the test would prove nothing"
fi

# text, length byte expected
cases=(
  "Alice" 05
  "" 00
  "Zoë" 04
  "日本" 06
  "ñ/ñ ü" 08
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  text=${cases[i]} want=${cases[i + 1]}
  got=$(bash -c 'source "$1" && text "$2"' bash "$examples/make-examples" "$text" |
    od -An -N1 -tx1 | tr -d ' ')
  [[ $got == "$want" ]] || fail "text \"$text\": length byte $got, wanted $want"
done

# A whole position with non-ASCII names is complete, as the program reads it.
bash -c 'source "$1"
  short 1 1 0 1 1 1 1 0 1 0 0 0 0 2 5 0 0 0
  text "Zoë"; text "Łukasz 日本"; short 0 0 0; text "8/5 6/5"; short 3 1
  board 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 \
        0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0' \
  bash "$examples/make-examples" >"$tmp/names.pos"
"$poscompare" "$tmp/names.pos" "$tmp/names.pos" >"$tmp/out" 2>"$tmp/err"
status=$?
# Lines end in CR LF on Windows.
sed -i 's/\r$//' "$tmp/out"
if [[ $status != 0 || -s $tmp/err ]]; then
  fail "non-ASCII names: status $status: $(cat "$tmp/err")"
fi
grep -qx $'Player 2:\tŁukasz 日本\t\tŁukasz 日本' "$tmp/out" ||
  fail "non-ASCII names: $(grep '^Player' "$tmp/out")"

# The script writes beside itself; a copy makes the examples afresh.
cp "$examples/make-examples" "$tmp/"
if ! "$tmp/make-examples"; then
  fail "make-examples failed"
fi
for file in opening.pos later.pos; do
  cmp "$tmp/$file" "$examples/$file" || fail "$file is not what make-examples writes"
done

((failed == 0)) && echo "make-examples: passed"
