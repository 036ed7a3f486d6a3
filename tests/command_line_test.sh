#!/bin/bash
# The program as a user runs it: arguments, files that are not there or not
# files, devices, pipes and output that cannot be written.
#
# usage: command_line_test.sh POSCOMPARE EXEC_WITHOUT_ARGS WRITE_FIXTURE
#                             EXAMPLES GOLDEN
set -u
poscompare=$1
exec_without_args=$2
write_fixture=$3
examples=$4
golden=$5

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0

fail() {
  echo "FAIL: $1: $2"
  failed=$((failed + 1))
}

# expect NAME STATUS STDOUT_FILE STDERR_TEXT COMMAND...
# Runs COMMAND and compares its status, its output with STDOUT_FILE and its
# diagnostics with STDERR_TEXT, all exactly.
expect() {
  local name=$1 status=$2 stdout_file=$3 stderr_text=$4
  shift 4
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  local ok=1
  if [[ $got != "$status" ]]; then
    fail "$name" "status $got, wanted $status"
    ok=0
  fi
  if ! cmp -s "$tmp/out" "$stdout_file"; then
    fail "$name" "standard output differs:"
    diff <(od -c "$stdout_file") <(od -c "$tmp/out") | head -20
    ok=0
  fi
  if ! cmp -s "$tmp/err" <(printf '%s' "$stderr_text"); then
    fail "$name" "standard error is: $(cat "$tmp/err")"
    ok=0
  fi
  if ((ok)); then passed=$((passed + 1)); fi
}

text_file() {  # text_file NAME TEXT: a file holding exactly TEXT
  printf '%s' "$2" >"$tmp/$1"
  echo "$tmp/$1"
}

opening=$examples/opening.pos
later=$examples/later.pos
nothing=$(text_file nothing '')
usage_of() { text_file usage "Usage: $1 <filename.pos> <filename.pos>"; }

expect "no arguments" 255 "$(usage_of "$poscompare")" '' "$poscompare"
expect "one argument" 255 "$(usage_of "$poscompare")" '' "$poscompare" "$opening"
expect "three arguments" 255 "$(usage_of "$poscompare")" '' \
  "$poscompare" "$opening" "$later" "$later"
expect "no program name" 255 "$(usage_of poscompare)" '' \
  "$exec_without_args" "$poscompare"
expect "empty program name" 255 "$(usage_of poscompare)" '' \
  bash -c 'exec -a "" "$0"' "$poscompare"
expect "program name not ASCII" 255 "$(usage_of $'p\xc3\xb6s\xff')" '' \
  bash -c 'exec -a "$1" "$0"' "$poscompare" $'p\xc3\xb6s\xff'

expect "the examples" 0 "$golden/examples.out" '' \
  bash -c 'cd "$0" && exec "$1" opening.pos later.pos' "$examples" "$poscompare"

expect "first file missing" 1 "$nothing" \
  "poscompare: $tmp/none.pos: No such file or directory"$'\n' \
  "$poscompare" "$tmp/none.pos" "$later"
expect "both files missing" 1 "$nothing" \
  "poscompare: $tmp/a.pos: No such file or directory"$'\n'"poscompare: $tmp/b.pos: No such file or directory"$'\n' \
  "$poscompare" "$tmp/a.pos" "$tmp/b.pos"
expect "output to /dev/full" 1 "$nothing" \
  "poscompare: standard output: No space left on device"$'\n' \
  bash -c 'exec "$0" "$1" "$2" >/dev/full' "$poscompare" "$opening" "$later"
expect "output unbuffered to /dev/full" 1 "$nothing" \
  "poscompare: standard output: No space left on device"$'\n' \
  bash -c 'exec stdbuf -o0 "$0" "$1" "$2" >/dev/full' "$poscompare" "$opening" "$later"
expect "output closed" 1 "$nothing" \
  "poscompare: standard output: Bad file descriptor"$'\n' \
  bash -c 'exec "$0" "$1" "$2" >&-' "$poscompare" "$opening" "$later"

# The report body, header line left out, for comparing runs that name the
# same files differently.
body_of() { tail -n +2 "$1" >"$tmp/$2"; echo "$tmp/$2"; }
examples_body=$(body_of "$golden/examples.out" examples_body)

expect "pipes" 0 "$examples_body" '' \
  bash -c 'set -o pipefail; "$0" <(cat "$1") <(cat "$2") | tail -n +2' "$poscompare" "$opening" "$later"

# No options: every argument names a file, "-" included; standard input is
# /dev/stdin.
expect "a file named -" 0 "$examples_body" '' \
  bash -c 'set -o pipefail; cd "$0" && cp "$1" ./- && "$2" - "$3" | tail -n +2' \
  "$tmp" "$opening" "$poscompare" "$later"
rm -f "$tmp/-"
expect "- and --help are file names" 1 "$nothing" \
  "poscompare: -: No such file or directory"$'\n'"poscompare: --help: No such file or directory"$'\n' \
  bash -c 'cd "$0" && exec "$1" - --help' "$tmp" "$poscompare"
expect "/dev/stdin" 0 "$examples_body" '' \
  bash -c 'set -o pipefail; "$0" /dev/stdin "$2" <"$1" | tail -n +2' "$poscompare" "$opening" "$later"

cp "$later" "$tmp/huge.pos"
truncate -s +1G "$tmp/huge.pos"
cp "$opening" "$tmp/opening-tail.pos"
head -c 100000 /dev/urandom >>"$tmp/opening-tail.pos"
expect "bytes behind the board" 0 "$examples_body" '' \
  bash -c 'set -o pipefail; "$0" "$1" "$2" | tail -n +2' "$poscompare" "$tmp/opening-tail.pos" "$tmp/huge.pos"

# Bytes of 0x80 and above, through a pipe, exactly as stored.
"$write_fixture" high-bytes-first >"$tmp/first.pos"
"$write_fixture" high-bytes-second >"$tmp/second.pos"
expect "texts not ASCII through a pipe" 0 "$golden/high_bytes.out" '' \
  bash -c 'set -o pipefail; cd "$0" && "$1" first.pos second.pos | cat' "$tmp" "$poscompare"

# What the program asks of its input files: it opens, reads and closes
# them, and neither asks their size nor seeks in them, at exit included.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  strace -o "$tmp/trace" -e trace=desc,lseek "$poscompare" "$opening" "$later" >/dev/null
  # Every call on a descriptor from the opening of a .pos file on, and
  # whether each such descriptor was closed.
  calls=$(awk '
    /^openat\(.*\.pos", O_RDONLY\) = [0-9]+$/ { open[$NF] = 1; opened++; next }
    {
      if (match($0, /^[a-z_0-9]+\([0-9]+[,)]/)) {
        call = substr($0, 1, RLENGTH - 1); split(call, part, "(")
        if (part[2] in open) {
          print call
          if (part[1] == "close") delete open[part[2]]
        }
      }
    }
    END { if (opened != 2) print "opened " opened; for (fd in open) print "open " fd }
  ' "$tmp/trace" | sort -u | tr '\n' ' ')
  if [[ $calls =~ ^((close|read)\([0-9]+ )+$ ]]; then
    passed=$((passed + 1))
  else
    fail "input calls" "wanted only reads and closes, got: $calls"
  fi
else
  echo "SKIP: input calls: strace cannot run here"
fi

# A directory opens but cannot be read: the report is whole, with every
# value of that file shown as lacking.
"$poscompare" "$opening" "$opening" | sed '1d; s/\t\t[^\t]*$/\t\t-/; s/|.*/|   -   -/' \
  >"$tmp/opening_vs_nothing"
expect "a directory" 1 "$tmp/opening_vs_nothing" \
  "poscompare: $examples: Is a directory"$'\n' \
  bash -c 'set -o pipefail; "$0" "$1" "$2" | tail -n +2' "$poscompare" "$opening" "$examples"

# A file of zeros is a complete position of zeros; the program stops at the
# end of the board of an endless file.
"$poscompare" "$nothing" "$nothing" 2>/dev/null |
  sed '1d; s/-/0/g; /^Player\|^Last move/s/0//g; 27,$s/ 0/-20/g' >"$tmp/zeros"
expect "endless devices" 0 "$tmp/zeros" '' \
  bash -c 'set -o pipefail; "$0" /dev/zero /dev/zero | tail -n +2' "$poscompare"
"$poscompare" /dev/zero /dev/urandom >"$tmp/out" 2>"$tmp/err"
status=$?
# Random texts may hold line feeds, so count board rows, not lines.
if [[ $status != 0 || -s $tmp/err || $(tail -n 26 "$tmp/out" | grep -c '|') != 26 ]]; then
  fail "/dev/zero and /dev/urandom" "status $status: $(head -3 "$tmp/out")"
else
  passed=$((passed + 1))
fi

# Same file twice: the two columns of every line agree.
"$poscompare" "$later" "$later" >"$tmp/out"
if awk 'NR > 1 && NR <= 27 {
      sub(/^[^:]*:\t+/, ""); split($0, value, "\t\t"); if (value[1] != value[2]) bad = 1
    }
    NR > 27 { split($0, half, "|"); if (half[1] != substr(half[2], 3) "  ") bad = 1 }
    END { exit bad }' "$tmp/out" && [[ $(wc -l <"$tmp/out") == 53 ]]; then
  passed=$((passed + 1))
else
  fail "same file twice" "the columns differ"
  cat "$tmp/out"
fi

# A reader that goes away: the program ends quietly, killed by SIGPIPE or
# done before it notices.
(sleep 0.2; exec "$poscompare" "$opening" "$later" 2>"$tmp/err"; ) | true
status=${PIPESTATUS[0]}
if [[ ($status == 141 || $status == 0) && ! -s $tmp/err ]]; then
  passed=$((passed + 1))
else
  fail "closed pipe" "status $status, standard error: $(cat "$tmp/err")"
fi

# A reader gone before the report is written, for certain: a FIFO opened
# both ways, a writing end kept, and the only reading end closed.
mkfifo "$tmp/fifo"
readerless='exec 4<>"$1" 5>"$1" 4<&-; exec "$0" "$2" "$3" >&5 5>&-'
expect "no reader" 141 "$nothing" '' \
  bash -c "$readerless" "$poscompare" "$tmp/fifo" "$opening" "$later"
expect "no reader, SIGPIPE ignored" 1 "$nothing" \
  "poscompare: standard output: Broken pipe"$'\n' \
  bash -c "trap '' PIPE; $readerless" "$poscompare" "$tmp/fifo" "$opening" "$later"

echo "command line: $passed passed, $failed failed"
((failed == 0))
