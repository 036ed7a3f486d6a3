#!/bin/bash
# shellcheck disable=SC2016 # each case's bash -c script expands its own arguments
# The program as a user runs it: arguments, files that are not there or not
# files, devices, pipes, file names and output that cannot be written.
#
# usage: command_line_test.sh POSCOMPARE EXEC_WITHOUT_ARGS HUNG_UP_TERMINAL
#                             WRITE_FIXTURE EXAMPLES GOLDEN [EMULATOR...]
#
# A cross build gives the EMULATOR command that runs its programs (and no
# EXEC_WITHOUT_ARGS or HUNG_UP_TERMINAL); the programs then run through it. A Windows build
# (POSCOMPARE ends in .exe) writes CR LF line ends on its standard output
# and standard error, which are text streams there.
set -u
program=$1
exec_without_args=$2
hung_up_terminal=$3
write_fixture=$4
examples=$5
golden=$6
shift 6
emulator=("$@")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
skipped=0

fail() {
  echo "FAIL: $1: $2"
  failed=$((failed + 1))
}

skip() {
  echo "SKIP: $1: $2"
  skipped=$((skipped + 1))
}

# Whether strace can watch a program here.
strace_runs() {
  command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null
}

# expect_one_write CASE TRACE WANTED: the program made one write to
# standard output in the strace log TRACE (its lines led by a process id
# when strace followed children); WANTED says which.
expect_one_write() {
  local writes
  writes=$(grep -c '^\([0-9]* *\)\{0,1\}write(1,' "$2")
  if [[ $writes == 1 ]]; then
    passed=$((passed + 1))
  else
    fail "$1" "$writes writes, wanted $3"
  fi
}

source "$(dirname "$0")/emulator.sh"
poscompare=$(through_emulator "$tmp" "$program")
write_fixture=$(through_emulator "$tmp" "$write_fixture")
emulated=$((${#emulator[@]} > 0))
windows=0
if [[ $program == *.exe ]]; then windows=1; fi

# What the program is expected to write, with the line ends of the platform,
# and back: expectations made from the program's own output have LF ends.
platform_text() {
  if ((windows)); then sed -z 's/\n/\r\n/g'; else cat; fi
}
lf_text() {
  if ((windows)); then sed -z 's/\r\n/\n/g'; else cat; fi
}

# Every message the program writes here goes into the file that
# POSCOMPARE_MESSAGE_LOG names, when it is set, for the manual's check
# (.ci/man-page.sh); the usage texts go into POSCOMPARE_USAGE_LOG.
for log in "${POSCOMPARE_MESSAGE_LOG-}" "${POSCOMPARE_USAGE_LOG-}"; do
  if [[ -n $log ]]; then : >"$log"; fi
done
record() {  # record LOG FILE: FILE's text, LF line ends, into LOG if set
  if [[ -n $1 && -s $2 ]]; then
    { lf_text <"$2"; echo; } | grep -av '^$' >>"$1"
  fi
}

# expect NAME STATUS STDOUT_FILE STDERR_TEXT COMMAND...
# Runs COMMAND and compares its status, its output with STDOUT_FILE and its
# diagnostics with STDERR_TEXT, all exactly.
expect() {
  local name=$1 status=$2 stdout_file=$3 stderr_text=$4
  shift 4
  platform_text <"$stdout_file" >"$tmp/expected_out"
  printf '%s' "$stderr_text" | platform_text >"$tmp/expected_err"
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  record "${POSCOMPARE_MESSAGE_LOG-}" "$tmp/err"
  if [[ $got == 255 ]]; then record "${POSCOMPARE_USAGE_LOG-}" "$tmp/out"; fi
  local ok=1
  if [[ $got != "$status" ]]; then
    fail "$name" "status $got, wanted $status"
    ok=0
  fi
  if ! cmp -s "$tmp/out" "$tmp/expected_out"; then
    fail "$name" "standard output differs:"
    diff <(od -c "$tmp/expected_out") <(od -c "$tmp/out") | head -20
    ok=0
  fi
  if ! cmp -s "$tmp/err" "$tmp/expected_err"; then
    fail "$name" "standard error is: $(cat "$tmp/err")"
    ok=0
  fi
  if ((ok)); then passed=$((passed + 1)); fi
}

# expect_golden NAME STATUS GOLDEN STDERR_TEXT COMMAND...
# Like expect, with a golden file of the report; with POSCOMPARE_UPDATE_GOLDEN
# set, the run rewrites it first (review the difference before committing).
expect_golden() {
  local name=$1 status=$2 golden_file=$3 stderr_text=$4
  shift 4
  if [[ -n ${POSCOMPARE_UPDATE_GOLDEN-} ]]; then
    "$@" 2>/dev/null | lf_text >"$golden_file"
  fi
  expect "$name" "$status" "$golden_file" "$stderr_text" "$@"
}

text_file() {  # text_file NAME TEXT: a file holding exactly TEXT
  printf '%s' "$2" >"$tmp/$1"
  echo "$tmp/$1"
}

# The system's own reasons for failed writes. Windows words them itself
# (these are Wine's words), where its C library would give "Invalid
# argument" for all of them.
if ((windows)); then
  no_space="Disk full"
  no_reader="Pipe not connected"
  closed_output="Invalid handle"
else
  no_space="No space left on device"
  no_reader="Broken pipe"
  closed_output="Bad file descriptor"
fi

opening=$examples/opening.pos
later=$examples/later.pos
nothing=$(text_file nothing '')
usage_of() { text_file usage "Usage: $1 <filename.pos> <filename.pos>"; }

# The name the program is started by, as it sees it: Wine hands a Windows
# program a Windows path.
program_name=$program
if ((windows)); then
  program_name=$("${emulator[@]}" winepath -w "$program" | tr -d '\r')
fi
expect "no arguments" 255 "$(usage_of "$program_name")" '' "$poscompare"
expect "one argument" 255 "$(usage_of "$program_name")" '' "$poscompare" "$opening"
expect "three arguments" 255 "$(usage_of "$program_name")" '' \
  "$poscompare" "$opening" "$later" "$later"
if ((emulated)); then
  for name in "no program name" "empty program name" "program name not ASCII"; do
    skip "$name" "the emulator, not this script, makes the argument vector"
  done
else
  expect "no program name" 255 "$(usage_of poscompare)" '' \
    "$exec_without_args" "$poscompare"
  expect "empty program name" 255 "$(usage_of poscompare)" '' \
    bash -c 'exec -a "" "$0"' "$poscompare"
  for name in $'p\xc3\xb6s\xff' $'\xe9t\xc3\xa9'; do
    expect "program name not ASCII: $(printf %q "$name")" 255 "$(usage_of "$name")" '' \
      bash -c 'exec -a "$1" "$0"' "$poscompare" "$name"
  done
fi
# The usage text is output like the report: its loss is a failure said so,
# though the status stays that of the usage.
expect "usage to /dev/full" 255 "$nothing" \
  "poscompare: standard output: $no_space"$'\n' \
  bash -c 'exec "$0" >/dev/full' "$poscompare"

expect_golden "the examples" 0 "$golden/examples.out" '' \
  bash -c 'cd "$0" && exec "$1" opening.pos later.pos' "$examples" "$poscompare"

expect "first file missing" 1 "$nothing" \
  "poscompare: $tmp/none.pos: No such file or directory"$'\n' \
  "$poscompare" "$tmp/none.pos" "$later"
expect "both files missing" 1 "$nothing" \
  "poscompare: $tmp/a.pos: No such file or directory"$'\n'"poscompare: $tmp/b.pos: No such file or directory"$'\n' \
  "$poscompare" "$tmp/a.pos" "$tmp/b.pos"
# To a file, a name in a message is written as stored, controls and all.
if ((windows)); then
  skip "missing file named with a tab and ESC" "Windows names no file so"
else
  expect "missing file named with a tab and ESC" 1 "$nothing" \
    "poscompare: $tmp/a"$'\t'"b"$'\e'"[7m.pos: No such file or directory"$'\n' \
    "$poscompare" "$tmp/a"$'\t'"b"$'\e'"[7m.pos" "$later"
fi
expect "output to /dev/full" 1 "$nothing" \
  "poscompare: standard output: $no_space"$'\n' \
  bash -c 'exec "$0" "$1" "$2" >/dev/full' "$poscompare" "$opening" "$later"
# Unbuffered, a write fails at once; line-buffered, the failed flush at a
# line feed leaves fwrite returning success, and only the stream's error
# flag tells.
for buffering in 0 L; do
  name="output to /dev/full, stdbuf -o$buffering"
  if ((emulated)); then
    skip "$name" "stdbuf would set the emulator's buffering, not the program's"
  elif stdbuf -o0 "$poscompare" 2>&1 >/dev/null | grep 'cannot be preloaded' >/dev/null; then
    skip "$name" "stdbuf's library is not for the program's machine"
  else
    expect "$name" 1 "$nothing" \
      "poscompare: standard output: No space left on device"$'\n' \
      bash -c 'exec stdbuf -o"$3" "$0" "$1" "$2" >/dev/full' "$poscompare" "$opening" "$later" "$buffering"
  fi
done
expect "output closed" 1 "$nothing" \
  "poscompare: standard output: $closed_output"$'\n' \
  bash -c 'exec "$0" "$1" "$2" >&-' "$poscompare" "$opening" "$later"

# With standard output closed and no report to write, the messages about
# the files still come, and nothing else: nothing was due on standard
# output, so nothing was lost there.
expect "files missing, output closed" 1 "$nothing" \
  "poscompare: $tmp/a.pos: No such file or directory"$'\n'"poscompare: $tmp/b.pos: No such file or directory"$'\n' \
  bash -c 'exec "$0" "$1" "$2" >&-' "$poscompare" "$tmp/a.pos" "$tmp/b.pos"

# A name longer than a line's room (16 KiB), written as stored to a file:
# whole, in a message and in the usage text alike.
long_name=$tmp/$(printf 'directory-%.0s' $(seq 2000))/none.pos
if ((windows)); then
  skip "a name of 20 KB in a message" "Windows gives such a name other reasons"
else
  expect "a name of 20 KB in a message" 1 "$nothing" \
    "poscompare: $long_name: File name too long"$'\n' \
    "$poscompare" "$long_name" "$later"
fi
if ((emulated)); then
  skip "a program name of 20 KB" "the emulator makes the argument vector"
else
  expect "a program name of 20 KB" 255 "$(usage_of "$long_name")" '' \
    bash -c 'exec -a "$1" "$0"' "$poscompare" "$long_name"
fi

# A terminal that hung up fails every write with EIO. The first failure is
# the last write made, and its reason is the message's, though on a
# line-buffered stream fwrite reports success when the flush fails.
if [[ -z $hung_up_terminal ]]; then
  skip "terminal that hung up" "no pseudo-terminal of the program's own here"
else
  expect "terminal that hung up" 1 "$nothing" \
    "poscompare: standard output: Input/output error"$'\n' \
    "$hung_up_terminal" "$poscompare" "$opening" "$later"
  if strace_runs; then
    strace -f -o "$tmp/trace" -e trace=write "$hung_up_terminal" "$poscompare" "$opening" "$later" 2>/dev/null
    expect_one_write "terminal that hung up" "$tmp/trace" "the one that failed"
  else
    skip "writes to a terminal that hung up" "strace cannot run here"
  fi
fi

# To a file or a pipe the whole report is one write, as it is to a
# terminal that hung up: the stream's buffer holds it all.
if ((windows || emulated)); then
  skip "writes of a report to a file and a pipe" "strace would see the emulator's"
elif strace_runs; then
  strace -o "$tmp/file.trace" -e trace=write "$poscompare" "$opening" "$later" >"$tmp/out"
  strace -o "$tmp/pipe.trace" -e trace=write "$poscompare" "$opening" "$later" | cat >/dev/null
  for target in file pipe; do
    expect_one_write "writes of a report to a $target" "$tmp/$target.trace" 1
  done
else
  skip "writes of a report to a file and a pipe" "strace cannot run here"
fi

# The report body, header line left out, for comparing runs that name the
# same files differently.
body_of() { tail -n +2 "$1" >"$tmp/$2"; echo "$tmp/$2"; }
examples_body=$(body_of "$golden/examples.out" examples_body)

if ((windows)); then
  skip "pipes" "Windows has no /dev/fd names for the shell's pipes"
else
  expect "pipes" 0 "$examples_body" '' \
    bash -c 'set -o pipefail; "$0" <(cat "$1") <(cat "$2") | tail -n +2' "$poscompare" "$opening" "$later"
fi

# No options: every argument names a file, "-" included; standard input is
# /dev/stdin.
expect "a file named -" 0 "$examples_body" '' \
  bash -c 'set -o pipefail; cd "$0" && cp "$1" ./- && "$2" - "$3" | tail -n +2' \
  "$tmp" "$opening" "$poscompare" "$later"
rm -f "$tmp/-"
expect "- and --help are file names" 1 "$nothing" \
  "poscompare: -: No such file or directory"$'\n'"poscompare: --help: No such file or directory"$'\n' \
  bash -c 'cd "$0" && exec "$1" - --help' "$tmp" "$poscompare"
if ((windows)); then
  skip "/dev/stdin" "Windows has no /dev/stdin"
else
  expect "/dev/stdin" 0 "$examples_body" '' \
    bash -c 'set -o pipefail; "$0" /dev/stdin "$2" <"$1" | tail -n +2' "$poscompare" "$opening" "$later"
fi

# Sparse, so it costs no disk; past 4 GiB, so a file offset of 32 bits,
# signed or not, cannot count it.
cp "$later" "$tmp/huge.pos"
truncate -s +5G "$tmp/huge.pos"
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
if ((emulated)); then
  skip "input calls" "strace would see the emulator's calls, not the program's"
elif command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  strace -o "$tmp/trace" -e trace=desc,lseek "$poscompare" "$opening" "$later" >/dev/null
  # Every call on a descriptor from the opening of a .pos file on, and
  # whether each such descriptor was closed.
  calls=$(awk '
    /^openat\(.*\.pos", O_RDONLY(\|O_LARGEFILE)?\) = [0-9]+$/ { open[$NF] = 1; opened++; next }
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
  skip "input calls" "strace cannot run here"
fi

# A directory, said to be one in the same words and with the same status
# everywhere. Elsewhere it opens but cannot be read: the report is whole,
# with every value of that file shown as lacking. Windows does not open
# one, so there is no report.
directory_message="poscompare: examples: Is a directory"$'\n'
directory_run=(bash -c 'cd "$0/.." && exec "$1" examples/opening.pos examples'
  "$examples" "$poscompare")
if ((windows)); then
  expect "a directory" 1 "$nothing" "$directory_message" "${directory_run[@]}"
else
  expect_golden "a directory" 1 "$golden/directory.out" "$directory_message" \
    "${directory_run[@]}"
fi

# Bytes that a text stream would change are data: CR LF as Version, 0x1A
# (an old end-of-file mark) as Use caution, all three inside Player 1.
"$write_fixture" control-bytes >"$tmp/control.pos"
cp "$later" "$tmp/later.pos"
expect_golden "CR, LF and 0x1A in a file" 0 "$golden/control_bytes.out" '' \
  bash -c 'cd "$0" && exec "$1" control.pos later.pos' "$tmp" "$poscompare"

# File names in any script open, and show in UTF-8 as given.
if ((windows)); then
  # Wine takes the arguments' bytes in the locale's character set.
  export LC_ALL=C.UTF-8
fi
mkdir "$tmp/names"
cp "$later" "$tmp/names/later.pos"
for name in 'Zoë.pos' '局面.pos'; do
  cp "$opening" "$tmp/names/$name"
  { printf '\t\t%s\t%s\n' "$name" later.pos; cat "$examples_body"; } >"$tmp/named.out"
  expect "file name $name" 0 "$tmp/named.out" '' \
    bash -c 'cd "$0" && exec "$1" "$2" later.pos' "$tmp/names" "$poscompare" "$name"
  expect "missing file name $name" 1 "$nothing" \
    "poscompare: none-$name: No such file or directory"$'\n' \
    bash -c 'cd "$0" && exec "$1" later.pos "$2"' "$tmp/names" "$poscompare" "none-$name"
done

# The report's lines, the board's rows last, as the examples' golden has them.
report_lines=$(($(wc -l <"$golden/examples.out")))
board_rows=$(($(grep -c '|' "$golden/examples.out")))

# A file of zeros is a complete position of zeros; the program stops at the
# end of the board of an endless file.
expect_golden "endless devices" 0 "$golden/zeros.out" '' "$poscompare" /dev/zero /dev/zero
"$poscompare" /dev/zero /dev/urandom >"$tmp/out" 2>"$tmp/err"
status=$?
# Random texts may hold line feeds, so count board rows, not lines.
if [[ $status != 0 || -s $tmp/err || $(tail -n "$board_rows" "$tmp/out" | grep -c '|') != "$board_rows" ]]; then
  fail "/dev/zero and /dev/urandom" "status $status: $(head -3 "$tmp/out")"
else
  passed=$((passed + 1))
fi

# Same file twice: the two columns of every line agree.
"$poscompare" "$later" "$later" | lf_text >"$tmp/out"
if awk -v fields_end=$((report_lines - board_rows)) 'NR > 1 && NR <= fields_end {
      sub(/^[^:]*:\t+/, ""); split($0, value, "\t\t"); if (value[1] != value[2]) bad = 1
    }
    NR > fields_end { split($0, half, "|"); if (half[1] != substr(half[2], 3) "  ") bad = 1 }
    END { exit bad }' "$tmp/out" && (($(wc -l <"$tmp/out") == report_lines)); then
  passed=$((passed + 1))
else
  fail "same file twice" "the columns differ"
  cat "$tmp/out"
fi

# A reader gone before the report is written, for certain, whatever the
# load: the program ends quietly, killed by SIGPIPE. Its standard output is
# a pipe, as a pipeline makes one, whose reader has exited before the
# program starts (the shell closed its own copy of the reading end as it
# started the reader, and waits for the reader to end), or a FIFO opened
# both ways, a writing end kept and the only reading end closed. Windows
# has no SIGPIPE: there the write fails like any other, said so with the
# system's reason.
mkfifo "$tmp/fifo"
gone_reader='exec 5> >(:); wait $!; exec "$0" "$2" "$3" >&5 5>&-'
readerless='exec 4<>"$1" 5>"$1" 4<&-; exec "$0" "$2" "$3" >&5 5>&-'
for name in "closed pipe" "no reader"; do
  script=$readerless
  if [[ $name == "closed pipe" ]]; then script=$gone_reader; fi
  if ((windows)); then
    expect "$name" 1 "$nothing" \
      "poscompare: standard output: $no_reader"$'\n' \
      bash -c "$script" "$poscompare" "$tmp/fifo" "$opening" "$later"
    skip "$name, SIGPIPE ignored" "Windows has no SIGPIPE"
  else
    expect "$name" 141 "$nothing" '' \
      bash -c "$script" "$poscompare" "$tmp/fifo" "$opening" "$later"
    expect "$name, SIGPIPE ignored" 1 "$nothing" \
      "poscompare: standard output: $no_reader"$'\n' \
      bash -c "trap '' PIPE; $script" "$poscompare" "$tmp/fifo" "$opening" "$later"
  fi
done

# Messages follow the report, wherever the two streams go: into one file,
# the report comes first; to a standard error whose reader is gone, the
# report is written whole before SIGPIPE ends the program.
"$write_fixture" later "Last move" >"$tmp/cut.pos"
cut_message="poscompare: cut.pos: ends after $(($(wc -c <"$tmp/cut.pos"))) bytes, in \"Last move\""$'\n'
expect_golden "cut file" 1 "$golden/cut.out" "$cut_message" \
  bash -c 'cd "$0" && exec "$1" later.pos cut.pos' "$tmp" "$poscompare"
{ cat "$golden/cut.out"; printf %s "$cut_message"; } >"$tmp/report_then_message"
expect "message after the report" 1 "$tmp/report_then_message" '' \
  bash -c 'cd "$0" && exec "$1" later.pos cut.pos 2>&1' "$tmp" "$poscompare"
# Windows has no SIGPIPE: there the report is whole, the message has
# nowhere to go, and the status is 1.
gone_status=141
if ((windows)); then gone_status=1; fi
expect "no reader of messages" "$gone_status" "$golden/cut.out" '' \
  bash -c 'exec 4<>"$1" 5>"$1" 4<&-; cd "$2" && exec "$0" later.pos cut.pos 2>&5 5>&-' \
  "$poscompare" "$tmp/fifo" "$tmp"

# A limit on the size of the files the program writes ends it by SIGXFSZ,
# on standard output and standard error alike; ignored, the write fails and
# says why. The limit is the program's alone: the other stream goes
# through a pipe to a writer without one.
if ((windows || emulated)); then
  skip "file size limit" "SIGXFSZ is the emulator's or there is none"
else
  # The shell that sees the program killed by a signal says so on its
  # standard error: here that of a shell of the case's own, sent nowhere.
  expect "file size limit, standard output" 153 "$nothing" '' \
    bash -c 'exec 2>/dev/null; ulimit -f 0; "$0" "$1" "$2" >"$3"; exit $?' "$poscompare" "$opening" "$later" "$tmp/limited"
  expect "file size limit, SIGXFSZ ignored" 1 "$nothing" \
    "poscompare: standard output: File too large"$'\n' \
    bash -c 'set -o pipefail; trap "" XFSZ; (ulimit -f 0; exec "$0" "$1" "$2" 2>&1 >"$3") | cat >&2' \
    "$poscompare" "$opening" "$later" "$tmp/limited"
  expect "file size limit, standard error" 153 "$golden/cut.out" '' \
    bash -c 'set -o pipefail; exec 2>/dev/null; cd "$2" && (ulimit -f 0; exec "$0" later.pos cut.pos 2>"$1") | cat' \
    "$poscompare" "$tmp/limited" "$tmp"
fi

echo "command line: $passed passed, $failed failed, $skipped skipped"
((failed == 0))
