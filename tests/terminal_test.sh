#!/bin/bash
# The program on a terminal: a pseudo-terminal that script(1) opens, set to
# pass every byte through unchanged, shows the texts and file names of
# crafted files escaped, as the golden report has them, and the messages
# about a file escaped too. Through a pipe the same files show as stored.
#
# usage: terminal_test.sh POSCOMPARE WRITE_FIXTURE GOLDEN [EMULATOR...]
# A cross build's programs run through its EMULATOR.
set -u
poscompare=$1
write_fixture=$2
golden=$3
shift 3
emulator=("$@")

if [[ $poscompare == *.exe ]]; then
  echo "SKIP: a Windows program's console is not a pseudo-terminal, and its file names hold no control characters"
  exit 77
fi

if ! command -v script >/dev/null; then
  echo "SKIP: script(1) is not installed, so no pseudo-terminal"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/emulator.sh"
poscompare=$(through_emulator "$tmp" "$poscompare")
write_fixture=$(through_emulator "$tmp" "$write_fixture")
failed=0
cd "$tmp" || exit 1

first=$'zo\xc3\xab\x1b[7m.pos'
second=$'second\tname.pos'
"$write_fixture" crafted-first >"$first" || exit 1
"$write_fixture" crafted-second >"$second" || exit 1

# script(1) of util-linux takes the command as one string, which it runs
# with $SHELL (often dash, which has no exec -a); the arguments travel in
# the environment instead.
export SHELL=$BASH
PROGRAM=$poscompare FIRST=$first SECOND=$second \
  script -qec 'stty -onlcr; exec "$PROGRAM" "$FIRST" "$SECOND"' /dev/null \
  >terminal.out 2>&1
status=$?
# With POSCOMPARE_UPDATE_GOLDEN set, the run rewrites the golden report
# (review the difference before committing).
if [[ -n ${POSCOMPARE_UPDATE_GOLDEN-} ]]; then cp terminal.out "$golden/terminal.out"; fi
if [[ $status != 0 ]] || ! cmp -s terminal.out "$golden/terminal.out"; then
  echo "FAIL: crafted files on a terminal (status $status):"
  diff <(od -c "$golden/terminal.out") <(od -c terminal.out) | head -40
  failed=1
fi

PROGRAM=$poscompare FIRST=$first \
  script -qec 'stty -onlcr; exec "$PROGRAM" "$FIRST" "no$(printf "\033]0;x\007")ne.pos"' \
  /dev/null >missing.out 2>&1
status=$?
expected=$'poscompare: no\\e]0;x\\x07ne.pos: No such file or directory\n'
if [[ $status != 1 || $(cat missing.out; echo .) != "$expected." ]]; then
  echo "FAIL: a missing file named with escapes, on a terminal (status $status):"
  od -c missing.out | head
  failed=1
fi

# The name the program was started by is shown escaped in the usage text.
if ((${#emulator[@]})); then
  echo "SKIP: the usage text's program name: the emulator makes the argument vector"
else
  PROGRAM=$poscompare script -qec 'stty -onlcr; exec -a "$(printf "\033]0;owned\007")" "$PROGRAM"' \
    /dev/null >usage.out 2>&1
  status=$?
  expected='Usage: \e]0;owned\x07 <filename.pos> <filename.pos>'
  if [[ $status != 255 || $(cat usage.out; echo .) != "$expected." ]]; then
    echo "FAIL: the usage text with a program name of escapes, on a terminal (status $status):"
    od -c usage.out | head
    failed=1
  fi
fi

# Not a terminal: every byte as stored, the header included.
"$poscompare" "$first" "$second" | head -n 1 >pipe.out
if [[ $(cat pipe.out) != $'\t\t'"$first"$'\t'"$second" ]]; then
  echo "FAIL: file names through a pipe are not as given:"
  od -c pipe.out
  failed=1
fi

((failed == 0)) && echo "terminal: passed"
((failed == 0))
