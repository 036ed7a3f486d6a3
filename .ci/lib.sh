# shellcheck shell=bash
# Sourced by .ci/run, the CI stages (.ci/*.sh) and packaging/release: what
# they all do, written once. It defines functions and project_dir, the
# project folder, and changes nothing else.
project_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# start_stage TITLE: a stage's start: strict mode, the project folder, and
# the title in the log.
start_stage() {
  set -euo pipefail
  cd "$project_dir"
  echo "== $1"
}

# doc_command FILE NAME: prints a command exactly as the document FILE
# (README.md, CONTRIBUTING.md, from the project folder; or a path from /)
# gives it, so that CI runs the document's own text: the fenced block right
# after the line "<!-- ci: NAME -->". Fails unless there is exactly one.
doc_command() {
  awk -v mark="<!-- ci: $2 -->" '
    $0 == mark { marks++; wanted = 1; next }
    wanted == 1 { wanted = /^```/ ? 2 : 0; next }
    wanted == 2 && /^```$/ { wanted = 0; found++; next }
    wanted == 2 { block = block $0 "\n" }
    END { if (marks != 1 || found != 1) exit 1; printf "%s", block }' \
    "$([[ $1 == /* ]] || printf '%s/' "$project_dir")$1" || {
    echo "$1 has no command marked \"<!-- ci: $2 -->\" right before a fenced block, or more than one" >&2
    return 1
  }
}

# doc FILE NAME: runs that command, as written, in the current folder.
doc() {
  local command
  command=$(doc_command "$@") || return 1
  echo "+ $command"
  bash -c "$command"
}

# configure [-s SOURCE] BUILD_DIR CMAKE_ARGS...: configures SOURCE (the
# project folder by default) into BUILD_DIR with warnings as errors (an
# argument -DPOSCOMPARE_WERROR=OFF after it wins), by emcmake after
# use_emscripten. Its output goes to BUILD_DIR/configure.log, and to
# standard error when it fails. A documented command that configures the
# same folder afterwards keeps the cached options.
configure() {
  local source=$project_dir dir
  if [[ $1 == -s ]]; then
    source=$2
    shift 2
  fi
  dir=$1
  shift
  mkdir -p "$dir"
  if ! ${configure_wrapper[@]+"${configure_wrapper[@]}"} cmake -S "$source" -B "$dir" \
    -DPOSCOMPARE_WERROR=ON "$@" >"$dir/configure.log" 2>&1; then
    cat "$dir/configure.log" >&2
    return 1
  fi
}

# configure_fuzz: the fuzzer's build folder, build-fuzz, which clang-tidy
# reads its compile commands from too.
configure_fuzz() {
  configure build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DPOSCOMPARE_FUZZ=ON \
    -DPOSCOMPARE_BUILD_TESTS=OFF
}

# made_twice SCRATCH FILE COMMAND...: the commit cloned twice, into
# SCRATCH/one/poscompare and SCRATCH/two/elsewhere, and COMMAND run in each
# clone with an output folder as its last argument (SCRATCH/one/out and
# SCRATCH/two/out), where FILE, a name or a pattern, must come out the same
# bytes from both. Both clones are made first, of the same commit.
made_twice() {
  local scratch=$1 file=$2 clone
  shift 2
  git clone --quiet "$project_dir" "$scratch/one/poscompare"
  git clone --quiet "$scratch/one/poscompare" "$scratch/two/elsewhere"
  for clone in "$scratch/one/poscompare" "$scratch/two/elsewhere"; do
    (cd "$clone" && "$@" "$(dirname "$clone")/out")
  done
  local one two
  one=$(compgen -G "$scratch/one/out/$file" | head -n 1)
  two=$(compgen -G "$scratch/two/out/$file" | head -n 1)
  if [[ -z $one || -z $two ]] || ! cmp "$one" "$two"; then
    echo "$*, run in two clones in two folders: $file not the same" >&2
    diff "$one" "$two" | head -n 20 >&2 || true
    return 1
  fi
}

golden=$project_dir/tests/golden/examples.out

# golden_report COMMAND...: COMMAND (a program, or an emulator and its
# program) run in examples/ on the two examples exits with status 0 and
# writes the golden report, byte for byte. A relative path to a file is
# taken from the current folder.
golden_report() {
  local args=() arg report status=0
  for arg in "$@"; do
    if [[ $arg != /* && -e $arg ]]; then arg=$PWD/$arg; fi
    args+=("$arg")
  done
  report=$(mktemp)
  (cd "$project_dir/examples" && "${args[@]}" opening.pos later.pos) \
    >"$report" || status=$?
  if ((status != 0)) || ! cmp -s "$report" "$golden"; then
    echo "$*: status $status, and not the golden report:" >&2
    diff "$report" "$golden" >&2 || true
    rm -f "$report"
    return 1
  fi
  rm -f "$report"
  echo "$*: the golden report"
}

# ends_in_golden_report FILE: FILE, what README.md's run command printed,
# ends in the golden report; only its header differs, naming examples/.
ends_in_golden_report() {
  local lines
  lines=$(($(wc -l <"$golden") - 1))
  if ! tail -n "$lines" "$1" | cmp -s - <(tail -n +2 "$golden"); then
    echo "$1 does not end in the golden report:" >&2
    diff <(tail -n "$lines" "$1") <(tail -n +2 "$golden") >&2 || true
    return 1
  fi
}

# use_emscripten: the environment that has emscripten use Debian's prebuilt
# libraries as they are, and find the modules its tools need; configure
# then configures for the page, by emcmake.
use_emscripten() {
  export EM_CACHE=/usr/share/emscripten/cache EM_FROZEN_CACHE=1 \
    NODE_PATH=/usr/share/nodejs
  configure_wrapper=(emcmake)
}

# listed_packages: the packages in .ci/packages, one a line, as NAME or
# NAME COMMAND, comments and blank lines left out.
listed_packages() {
  sed 's/#.*//; s/[[:space:]]\{1,\}/ /g; s/^ //; s/ $//; /^$/d' \
    "$project_dir/.ci/packages"
}

# rpm_round_trip ROOT COMMAND...: with a new package database in ROOT,
# COMMAND installs the RPM there; then it is known, gives the golden report,
# and removed, leaves nothing but the root's own directories and its
# database.
rpm_round_trip() {
  local root_dir=$1 database left
  shift
  rpm --root "$root_dir" --initdb
  "$@"
  rpm --root "$root_dir" -q poscompare
  golden_report "$root_dir/usr/bin/poscompare"
  rpm --root "$root_dir" -e poscompare
  database=$(rpm --root "$root_dir" --eval '%{_dbpath}')
  left=$(find "$root_dir" ! -type d ! -path "$root_dir$database/*")
  if [[ -n $left || -e $root_dir/usr/share/doc/poscompare ]]; then
    echo "removing the RPM left behind: ${left//$'\n'/ }" >&2
    return 1
  fi
}

# fenced_blocks FILE DIR: writes each fenced block of the Markdown FILE into
# DIR, as DIR/1, DIR/2 and so on, and prints a line for each: its number,
# the language its fence names (or -) and the NAME of a marker
# <!-- ci: NAME --> on the line right before its fence (or -).
fenced_blocks() {
  mkdir -p "$2"
  awk -v dir="$2" '
    fenced && /^```/ { fenced = 0; close(file); next }
    fenced { print > file; next }
    /^```/ {
      language = substr($0, 4)
      n++
      file = dir "/" n
      printf "" > file
      print n, (language == "" ? "-" : language), (previous ? previous : "-")
      previous = ""
      fenced = 1
      next
    }
    {
      previous = ""
      if (match($0, /^<!-- ci: [^ ]+ -->$/)) previous = substr($0, 10, length($0) - 13)
    }' "$1"
}
