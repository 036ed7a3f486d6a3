#!/bin/bash
# The built program under valgrind's memcheck, over complete, empty, cut and
# long files, a directory, a device and output that cannot be written. Any
# memory error or leak fails.
#
# usage: memcheck.sh POSCOMPARE WRITE_FIXTURE EXAMPLES
set -u
poscompare=$1
write_fixture=$2
examples=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0

: >"$tmp/empty.pos"
head -c 100 "$examples/later.pos" >"$tmp/cut.pos"
"$write_fixture" long-text >"$tmp/long.pos"

# memcheck NAME OUTPUT ARGUMENTS...: runs the program on ARGUMENTS with its
# report going to OUTPUT.
memcheck() {
  local name=$1 output=$2
  shift 2
  valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect,possible \
    --log-file="$tmp/log" "$poscompare" "$@" >"$output" 2>/dev/null
  local status=$?
  if [[ $status == 99 ]] || ! grep -q 'ERROR SUMMARY: 0 errors' "$tmp/log"; then
    echo "FAIL: $name"
    cat "$tmp/log"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
}

memcheck "complete files" /dev/null "$examples/opening.pos" "$examples/later.pos"
memcheck "empty files" /dev/null "$tmp/empty.pos" "$tmp/empty.pos"
memcheck "a file cut short" /dev/null "$examples/opening.pos" "$tmp/cut.pos"
memcheck "a long text" /dev/null "$tmp/long.pos" "$examples/later.pos"
memcheck "a directory" /dev/null "$examples" "$examples/later.pos"
memcheck "a missing file" /dev/null "$tmp/none.pos" "$examples/later.pos"
memcheck "endless devices" /dev/null /dev/zero /dev/urandom
memcheck "usage" /dev/null "$examples/later.pos"
memcheck "output to /dev/full" /dev/full "$examples/opening.pos" "$examples/later.pos"

echo "memcheck: $passed passed, $failed failed"
((failed == 0))
