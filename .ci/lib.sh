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

# doc_command FILE NAME: prints a command exactly as the document FILE (a
# README, from the project folder; or a path from /) gives it, so that CI
# runs the document's own text: the fenced block right after the line
# "<!-- ci: NAME -->", as fenced_blocks reads it. Fails unless there is
# exactly one such line, right before a fenced block.
doc_command() {
  local file blocks number marker found=()
  file=$([[ $1 == /* ]] || printf '%s/' "$project_dir")$1
  blocks=$(mktemp -d)
  while read -r number _ marker; do
    if [[ $marker == "$2" ]]; then found+=("$number"); fi
  done < <(fenced_blocks "$file" "$blocks" 2>/dev/null)
  if ((${#found[@]} == 1)) && [[ $(grep -cxF "<!-- ci: $2 -->" "$file") == 1 ]]; then
    cat "$blocks/${found[0]}"
    rm -rf "$blocks"
    return 0
  fi
  rm -rf "$blocks"
  echo "$1 has no command marked \"<!-- ci: $2 -->\" right before a fenced block, or more than one" >&2
  return 1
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

# tracked_files [PATHSPEC...]: the files that git tracks in the current
# tree (all, or those that PATHSPEC matches), NUL-separated, each as
# ./PATH, so that no tool takes one for an option or for its standard
# input; gitlinks (submodules) are left out.
tracked_files() {
  local entry
  while IFS= read -r -d '' entry; do
    [[ ${entry%% *} == 160000 ]] || printf './%s\0' "${entry#* }"
  done < <(git ls-files -z --format='%(objectmode) %(path)' -- "$@")
}

# cxx_sources: the C++ sources and headers that git tracks, whatever their
# folder, as tracked_files gives them.
cxx_sources() {
  tracked_files '*.cpp' '*.cc' '*.cxx' '*.h' '*.hh' '*.hpp' '*.hxx'
}

# shell_scripts: the shell scripts that git tracks, as tracked_files gives
# them: a file named .sh or .bash; one whose first line is a #! line that
# runs sh, bash or dash, directly or by env (with -S and options too,
# spaces allowed after #!); and one that says "# shellcheck shell=", as a
# sourced one does. A file's content is read as it is, whatever
# .gitattributes says of it; Markdown is prose, not a script.
shell_scripts() {
  local file first by_content=()
  local shebang='^#![[:space:]]*(/usr)?/bin/(env[[:space:]]+(-S[[:space:]]*)?([^[:space:]]+[[:space:]]+)*)?(ba|da)?sh([[:space:]]|$)'
  while IFS= read -r -d '' file; do
    case $file in
      *.sh | *.bash) printf '%s\0' "$file" ;;
      *.md) ;;
      *)
        [[ -f $file && ! -L $file ]] || continue
        first=
        IFS= read -r first <"$file" || true
        if [[ $first =~ $shebang ]]; then
          printf '%s\0' "$file"
        else
          by_content+=("$file")
        fi
        ;;
    esac
  done < <(tracked_files)
  if ((${#by_content[@]})); then
    printf '%s\0' "${by_content[@]}" | xargs -0r grep -laZ '^# shellcheck shell=' -- || true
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

# build_page [-s SOURCE] BUILD_DIR: the page, BUILD_DIR/poscompare.html,
# built from SOURCE (the project folder by default) by emscripten, as a
# Release, with warnings as errors, its scripts minified by the project
# folder's esbuild (the npm packages, installed first), a clone's too.
build_page() {
  (
    use_emscripten
    configure "$@" -DCMAKE_BUILD_TYPE=Release \
      -DPOSCOMPARE_ESBUILD="$project_dir/node_modules/esbuild"
    cmake --build "${@: -1}" -j "$(nproc)"
  )
}

# listed FILE: the entries of a list such as .ci/packages or
# bench/expected, one a line as NAME or NAME VALUE, "#" to the end of a
# line a comment: each entry's words with one space between them, comments
# and blank lines left out.
listed() {
  sed 's/#.*//; s/[[:space:]]\{1,\}/ /g; s/^ //; s/ $//; /^$/d' "$1"
}

# listed_packages: the packages in .ci/packages, as NAME or NAME COMMAND.
listed_packages() {
  listed "$project_dir/.ci/packages"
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

# readme_commands README BLOCKS LANGUAGES [OTHERS]: the fenced blocks of
# the Markdown README, written into BLOCKS by fenced_blocks, and in
# BLOCKS/commands a line "NUMBER MARKER" for each block fenced as one of
# LANGUAGES (separated by spaces), the commands, in order. A text block is
# output and left out, and so is one fenced as one of OTHERS (commands
# for other shells); any other fails.
readme_commands() {
  local listing number language marker
  listing=$(fenced_blocks "$1" "$2")
  : >"$2/commands"
  while read -r number language marker; do
    if [[ " $3 " == *" $language "* ]]; then
      echo "$number $marker" >>"$2/commands"
    elif [[ $language != text && " ${4-} " != *" $language "* ]]; then
      echo "$1: block $number is fenced as \"$language\";" \
        "commands are ${3// / or }${4:+ (or ${4// / or })}, output is text" >&2
      return 1
    fi
  done <<<"$listing"
}

# readme_shell_script BLOCKS [SHELL]: BLOCKS/run, a script of the blocks
# that readme_commands listed in BLOCKS/commands for SHELL (bash, zsh or
# fish; default bash), one after another, stopping at the first that
# fails (under set -e in bash and zsh), each naming itself on standard
# error and writing its output to BLOCKS/NUMBER.out; prints the NUMBER of
# the block marked <!-- ci: report -->, and fails when none is.
readme_shell_script() {
  local number marker report='' stop=''
  if [[ ${2-bash} == fish ]]; then
    : >"$1/run"
    stop='; or exit 1'
  else
    echo 'set -e' >"$1/run"
  fi
  while read -r number marker; do
    if [[ $marker == report ]]; then
      report=$number
    fi
    printf 'echo "+ block %s" >&2\nsource %q >%q%s\n' "$number" \
      "$1/$number" "$1/$number.out" "$stop" >>"$1/run"
  done <"$1/commands"
  if [[ -z $report ]]; then
    echo "no block is marked <!-- ci: report --> ($1/commands)" >&2
    return 1
  fi
  echo "$report"
}

# installed_as PLACE: the paths on standard input, one a line, of files that
# an install puts in place, relative to its prefix, as PLACE holds them:
# prefix, as they are; deb and rpm, a package's, under /usr, with the
# distribution's renames; linux and windows, a release archive's folder,
# which holds the program, its manual (as text on Windows) and the doc
# folder, but no shell completion. What is left out prints nothing. Debian
# compresses a file of the doc folder by its name and size: its names there
# are given without .gz, and deb_files leaves that out too.
installed_as() {
  local table
  case $1 in
    prefix) table='p' ;;
    deb) table='s|^|/usr/|; s|/share/man/man[1-9]/.*|&.gz|
      s|/share/zsh/site-functions/|/share/zsh/vendor-completions/|
      s|/share/doc/poscompare/CHANGELOG\.md$|/share/doc/poscompare/changelog|; p' ;;
    rpm) table='s|^|/usr/|; s|/share/man/man[1-9]/.*|&.gz|; p' ;;
    linux) table='s|^bin/||p; s|^share/man/man1/||p; s|^share/doc/poscompare/||p' ;;
    windows) table='s|^bin/\([^/.]*\)$|\1.exe|p; s|^bin/||p
      s|^share/man/man1/\(.*\)\.1$|\1.txt|p; s|^share/doc/poscompare/||p' ;;
    *)
      echo "installed_as: no place $1" >&2
      return 1
      ;;
  esac
  sed -n "$table"
}

# installed_files [PLACE]: the files that an install puts in place, one a
# line, sorted, as the install's own manifest of a staged install (DESTDIR,
# into a scratch folder, with the prefix /usr) lists them, where PLACE
# (default: prefix) holds them, with what a Debian package adds. The
# install is from build-release, configured and built for it, whose last
# install is then this one.
installed_files() {
  local stage status=0
  configure "$project_dir/build-release" -DCMAKE_BUILD_TYPE=Release -DPOSCOMPARE_BUILD_TESTS=OFF
  stage=$(mktemp -d)
  {
    cmake --build "$project_dir/build-release" -j "$(nproc)" &&
      DESTDIR=$stage/root cmake --install "$project_dir/build-release" --prefix /usr
  } >"$stage/log" 2>&1 || status=$?
  if ((status != 0)); then cat "$stage/log" >&2; fi
  rm -rf "$stage"
  ((status == 0)) || return 1
  {
    { cat "$project_dir/build-release/install_manifest.txt" && echo; } | sed '/^$/d; s|^/usr/||' |
      installed_as "${1-prefix}"
    if [[ ${1-} == deb ]]; then
      printf '%s\n' /usr/share/doc/poscompare/copyright \
        /usr/share/doc/poscompare/changelog.Debian \
        /usr/share/lintian/overrides/poscompare
    fi
  } | LC_ALL=C sort
}

# same_files WHAT EXPECTED ACTUAL: the two lists of files are the same;
# else the difference, and a failure.
same_files() {
  if ! diff <(echo "$2") <(echo "$3") >&2; then
    echo "$1: not the files that the install puts in place (< missing, > more)" >&2
    return 1
  fi
}

# deb_paths DEB: the paths of the files of the Debian package DEB, one a
# line, as it installs them.
deb_paths() {
  dpkg-deb --contents "$1" | awk '/^-/ { sub(/^\./, "", $NF); print $NF }'
}

# deb_files DEB: those files sorted, with .gz left out in the doc folder,
# as installed_files deb gives them.
deb_files() {
  deb_paths "$1" | sed 's|^\(/usr/share/doc/.*\)\.gz$|\1|' | LC_ALL=C sort
}

# summary: the program's one-line summary, as the manual's NAME line gives
# it after "poscompare \-"; the packages' checks read it here, and
# .ci/regenerate writes it into the packages' files.
summary() {
  sed -n '/^\.SH NAME$/{n;s/^poscompare \\- //p;q;}' "$project_dir/man/poscompare.1"
}
