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
# on_terminal LOCALE OUT FIRST SECOND: runs the program on a terminal with
# only the locale variables in LOCALE ("LC_ALL=C LANG=C.UTF-8", or none),
# its output and messages in OUT.
on_terminal() {
  # shellcheck disable=SC2016
  LOCALE=$1 PROGRAM=$poscompare FIRST=$3 SECOND=$4 script -qec \
    'stty -onlcr; exec env -u LC_ALL -u LC_CTYPE -u LANG $LOCALE "$PROGRAM" "$FIRST" "$SECOND"' \
    /dev/null </dev/null >"$2" 2>&1
}

# The crafted files, their bytes of 0x80 and above shown as they are on a
# UTF-8 terminal and escaped on any other. With POSCOMPARE_UPDATE_GOLDEN
# set, the runs rewrite the golden reports (review the difference before
# committing).
for golden_case in "terminal LC_ALL=C.UTF-8" "terminal_ascii LC_ALL=C"; do
  read -r name locale <<<"$golden_case"
  on_terminal "$locale" "$name.out" "$first" "$second"
  status=$?
  if [[ -n ${POSCOMPARE_UPDATE_GOLDEN-} ]]; then cp "$name.out" "$golden/$name.out"; fi
  if [[ $status != 0 ]] || ! cmp -s "$name.out" "$golden/$name.out"; then
    echo "FAIL: crafted files on a terminal, $locale (status $status):"
    diff <(od -c "$golden/$name.out") <(od -c "$name.out") | head -40
    failed=1
  fi
done

# What decides is the locale that the environment names, as terminal
# programs read it: LC_ALL, else LC_CTYPE, else LANG, the first that is set
# and not empty; none is the C locale, ASCII. A locale names UTF-8 by its
# character set, after a dot or on its own (macOS sets LC_CTYPE=UTF-8).
# Player 1 holds U+00DB, whose second byte is CSI in Latin-1: "\xc3\x9b2J"
# would clear such a screen; the first file is named Zoë.pos.
"$write_fixture" csi-letters >Zoë.pos || exit 1
"$write_fixture" later >later.pos || exit 1
as_stored=$'Player 1:\t\xc3\x9b2J\xc3\x9b31m\t\tCarol Ann'
escaped=$'Player 1:\t\\xc3\\x9b2J\\xc3\\x9b31m\t\tCarol Ann'
while read -r shows locale; do
  on_terminal "$locale" locale.out Zoë.pos later.pos
  status=$?
  wanted=$as_stored
  wanted_header=$'\t\tZoë.pos\tlater.pos'
  if [[ $shows == escaped ]]; then
    wanted=$escaped
    wanted_header=$'\t\tZo\\xc3\\xab.pos\tlater.pos'
  fi
  # Found by its label and its tabs: a bash that runs the program through
  # an emulator warns first of a locale it does not have.
  line=$(grep -a '^Player 1:' locale.out)
  header=$(grep -a $'^\t\t' locale.out)
  if [[ $status != 0 || $line != "$wanted" || $header != "$wanted_header" ]]; then
    echo "FAIL: locale \"$locale\": Player 1 shows as $(printf %q "$line"), the header as $(printf %q "$header") (status $status)"
    failed=1
  fi
  # The program's output, without that warning, which names the locale.
  LC_ALL=C grep -av '^[^ ]*bash: warning: setlocale: ' locale.out >program.out
  if [[ $shows == escaped ]] && LC_ALL=C grep -q $'[\x80-\xff]' program.out; then
    echo "FAIL: locale \"$locale\": bytes of 0x80 and above reached the terminal:"
    LC_ALL=C grep $'[\x80-\xff]' program.out | od -c | head
    failed=1
  fi
done <<'CASES'
as-stored LC_ALL=C.UTF-8
as-stored LANG=en_US.UTF-8
as-stored LANG=de_DE.utf8@euro
as-stored LC_CTYPE=C.UTF-8 LANG=C
as-stored LC_ALL= LC_CTYPE= LANG=C.UTF-8
as-stored LC_CTYPE=UTF-8
as-stored LANG=utf8
escaped
escaped LC_ALL=C
escaped LC_ALL=POSIX LANG=C.UTF-8
escaped LC_ALL=C LC_CTYPE=C.UTF-8
escaped LC_ALL=en_US.ISO-8859-1
escaped LANG=en_US
escaped LC_CTYPE=C LANG=C.UTF-8
escaped LC_ALL=é LANG=C.UTF-8
escaped LC_CTYPE=UTF-16
CASES
# A pipe shows every byte as stored, whatever the locale.
LC_ALL=C "$poscompare" Zoë.pos later.pos | grep -a '^Player 1:' >pipe.out
if [[ $(cat pipe.out) != "$as_stored" ]]; then
  echo "FAIL: a text through a pipe in the C locale is not as stored:"
  od -c pipe.out
  failed=1
fi

# The writes to the terminal, as strace sees them. A header longer than the
# terminal stream's buffer (1 KiB on Linux) is one write all the same, like
# every other line of the report. A line longer than a line's room (16384
# bytes), which only a name of kilobytes makes, goes out in pieces of at
# most that much, each as long as the next escape or character lets it be
# and each ending on a whole one: neither the line's room nor the stream's
# buffer may cut one in two.
if ((${#emulator[@]})); then
  echo "SKIP: the writes to a terminal: strace would see the emulator's"
elif ! command -v strace >/dev/null || ! strace -o /dev/null true 2>/dev/null; then
  echo "SKIP: the writes to a terminal: strace cannot run here"
else
  # terminal_writes NAME ARGUMENT...: the program, started by NAME, on a
  # UTF-8 terminal; each write it makes to standard output goes into a file
  # of its own, write.1, write.2, ..., and their count into $writes.
  # shellcheck disable=SC2016 # a script written out, expanded when it runs
  printf '#!/bin/bash\nname=$1\nshift\nexec -a "$name" "$@"\n' >started_as
  chmod +x started_as
  terminal_writes() {
    local name=$1 hex
    shift
    rm -f trace write.*
    # shellcheck disable=SC2016 # a script for the shell that script starts
    COMMAND=$(printf '%q ' ./started_as "$name" "$poscompare" "$@") script -qec \
      'stty -onlcr; eval "exec env -u LC_ALL -u LC_CTYPE -u LANG LC_ALL=C.UTF-8 strace -o trace -xx -s 65536 -e trace=write -e signal=none $COMMAND"' \
      /dev/null </dev/null >/dev/null 2>&1
    writes=0
    while IFS= read -r hex; do
      writes=$((writes + 1))
      printf '%b' "$hex" >"write.$writes"
    done < <(sed -n 's/^write(1, "\(.*\)", [0-9]*) *= [0-9]*$/\1/p' trace)
  }
  repeat() {  # repeat TEXT COUNT: TEXT, COUNT times over
    local text=$1 count=$2 result=
    while ((count > 0)); do
      if ((count & 1)); then result+=$text; fi
      text+=$text
      count=$((count >> 1))
    done
    printf '%s' "$result"
  }
  # Whether the file ends on a whole escape and a whole UTF-8 character.
  ends_whole() {
    # shellcheck disable=SC1003 # a backslash for grep, not a quote escaped
    iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1 &&
      ! LC_ALL=C sed 's/\\\(x[0-9a-f][0-9a-f]\|[\\tnre]\)//g' "$1" | LC_ALL=C grep -q '\\'
  }
  # check_pieces CASE TEXT SIZE...: the first writes are TEXT in pieces of
  # SIZE bytes each, every one ending on a whole escape and character.
  check_pieces() {
    local case=$1 text=$2 got=() i
    shift 2
    printf '%s' "$text" >wanted
    : >written
    for ((i = 1; i <= $#; i++)); do
      if [[ ! -f write.$i ]]; then break; fi
      got+=("$(wc -c <"write.$i")")
      cat "write.$i" >>written
      if ((i < $#)) && ! ends_whole "write.$i"; then
        echo "FAIL: $case: write $i ends inside an escape or a character: $(tail -c 8 "write.$i" | od -An -c)"
        failed=1
      fi
    done
    if [[ ${got[*]} != "$*" ]] || ! cmp -s written wanted; then
      echo "FAIL: $case: writes of ${got[*]} bytes, wanted $*"
      cmp written wanted
      failed=1
    fi
  }

  # The report's rows, one write each on a terminal, as the golden report
  # of the examples has them behind its header.
  rows=$(($(wc -l <"$golden/examples.out") - 1))
  long_first=$(printf './%.0s' $(seq 700))later.pos
  terminal_writes "$poscompare" "$long_first" later.pos
  if [[ $writes != $((rows + 1)) || $(wc -c <write.1) != $((${#long_first} + 13)) ]]; then
    echo "FAIL: a header of $((${#long_first} + 13)) bytes on a terminal: $writes writes, the first of $(wc -c <write.1) bytes"
    failed=1
  fi

  # The usage text, started by a name of K letters and N characters, each
  # shown as UNIT: "Usage: ", the name and " <filename.pos> <filename.pos>",
  # 37 + K + N * length(UNIT) bytes.
  while read -r k unit n sizes; do
    case $unit in
      control) stored=$'\x01' shown='\x01' ;;
      *) stored=$unit shown=$unit ;;
    esac
    name=$(repeat a "$k")$(repeat "$stored" "$n")
    terminal_writes "$name"
    read -ra pieces <<<"$sizes"
    check_pieces "a usage text with $k letters and $n of $unit" \
      "Usage: $(repeat a "$k")$(repeat "$shown" "$n") <filename.pos> <filename.pos>" "${pieces[@]}"
  done <<'CASES'
2 control 4086 16383
3 control 4086 16384
0 control 4087 16384 1
1 control 4100 16384 54
0 control 4100 16383 54
2 control 4100 16381 58
3 control 4100 16382 58
2 control 8182 16381 16384 2
3 control 8182 16382 16384 2
0 control 8183 16383 16384 2
1 control 8200 16384 16384 70
0 control 8200 16383 16384 70
1 局 5500 16382 156
2 局 5500 16383 156
3 局 5500 16384 156
CASES

  # A header of two names that hold escapes. A name is a path whose folders
  # are named by 255 control characters, shown as 1020 bytes; the first
  # is "." and S slashes, U1 times "C/../" and "x.pos", the second U2 times
  # "C/../" and "x.pos", so that a header is 15 + S + 1024 * (U1 + U2)
  # bytes. A path has at most 4095 bytes.
  controls=$(repeat $'\x01' 255)
  mkdir "$controls" && cp later.pos x.pos || exit 1
  shown_unit=$(repeat '\x01' 255)/../
  while read -r s u1 u2 sizes; do
    slashes=$(repeat / "$s")
    first_name=.$slashes$(repeat "$controls/../" "$u1")x.pos
    second_name=$(repeat "$controls/../" "$u2")x.pos
    header=$'\t\t'.$slashes$(repeat "$shown_unit" "$u1")x.pos$'\t'
    header+=$(repeat "$shown_unit" "$u2")$'x.pos\n'
    terminal_writes "$poscompare" "$first_name" "$second_name"
    read -ra pieces <<<"$sizes"
    check_pieces "a header with $s slashes, $u1 and $u2 folders" "$header" "${pieces[@]}"
    if [[ $writes != $((${#pieces[@]} + rows)) ]]; then
      echo "FAIL: a header with $s slashes, $u1 and $u2 folders: $writes writes in all, wanted $((${#pieces[@]} + rows))"
      failed=1
    fi
  done <<'CASES'
1008 0 15 16383
1009 0 15 16384
1010 0 15 16384 1
3 1 15 16384 18
4 1 15 16381 22
5 1 15 16382 22
6 1 15 16383 22
CASES
fi

on_terminal LC_ALL=C.UTF-8 missing.out "$first" \
  "no$(printf '\033]0;x\007')ne.pos"
status=$?
expected=$'poscompare: no\\e]0;x\\x07ne.pos: No such file or directory\n'
# For the manual's check (.ci/man-page.sh), as command_line_test.sh does.
if [[ -n ${POSCOMPARE_MESSAGE_LOG-} ]]; then cp missing.out "$POSCOMPARE_MESSAGE_LOG"; fi
if [[ $status != 1 || $(cat missing.out; echo .) != "$expected." ]]; then
  echo "FAIL: a missing file named with escapes, on a terminal (status $status):"
  od -c missing.out | head
  failed=1
fi

# The name the program was started by is shown escaped in the usage text.
if ((${#emulator[@]})); then
  echo "SKIP: the usage text's program name: the emulator makes the argument vector"
else
  # shellcheck disable=SC2016 # a script for the shell that script starts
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
