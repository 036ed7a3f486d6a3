#!/bin/bash
# The shell completions in COMPLETION_DIR (completion/ when not given), as
# each shell itself offers them: bash with bash-completion, zsh from a
# terminal of its own, fish by its complete -C. In a scratch folder holding
# a folder, position files with the extension in three cases and files that
# are not position files, each of poscompare's two arguments is offered the
# position files and folders, and nothing follows the second. Names with a
# tab or line feeds, at their end too, fish offers whole or not at all,
# and every name it offers is there.
#
# Needs bash-completion, zsh and fish.
#
# usage: tests/completion_test.sh [COMPLETION_DIR]
# shellcheck disable=SC2317 # The shells' functions are called by name.
set -euo pipefail
tests=$(cd "$(dirname "$0")" && pwd)
completion=$(cd "${1:-$tests/../completion}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# No user's settings, and the same order of names for everyone.
export HOME=$scratch/home LC_ALL=C
mkdir "$HOME" "$scratch/work" "$scratch/work/examples"
touch "$scratch"/work/{a.pos,B.POS,c.Pos,README.md,repos} \
  "$scratch"/work/examples/{later.pos,notes.txt}

# The command line up to the cursor, and what every shell offers there, in
# sorted order, a folder marked by its slash.
cases=(
  'poscompare e' 'examples/'
  'poscompare ' 'B.POS a.pos c.Pos examples/'
  'poscompare a.pos ' 'B.POS a.pos c.Pos examples/'
  'poscompare a.pos examples/' 'examples/later.pos'
  'poscompare R' ''
  'poscompare a.pos b.pos ' ''
)

# bash_offers LINE: bash-completion and the script loaded, the function
# that the script names for poscompare called as bash calls it.
bash_offers() (
  set +euo pipefail
  filenames=
  # bash's own compopt works only while bash completes a line; this one
  # notes whether the function asks for its words to be taken as file
  # names, as readline then marks each folder with a slash.
  compopt() {
    local IFS=' '
    if [[ $* == *'-o filenames'* ]]; then filenames=yes; fi
  }
  # shellcheck source=/dev/null
  source /usr/share/bash-completion/bash_completion
  # shellcheck source=completion/poscompare.bash
  source "$completion/poscompare.bash"
  read -ra COMP_WORDS <<<"$1"
  if [[ $1 == *' ' ]]; then COMP_WORDS+=(''); fi
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  export COMP_LINE=$1 COMP_POINT=${#1}
  registered=$(complete -p poscompare) || return
  if [[ $registered == *'-o filenames'* ]]; then filenames=yes; fi
  function=${registered#*-F }
  "${function%% *}" poscompare "${COMP_WORDS[COMP_CWORD]}" \
    "${COMP_WORDS[COMP_CWORD - 1]}"
  for word in ${COMPREPLY[@]+"${COMPREPLY[@]}"}; do
    if [[ -n $filenames && -d $word ]]; then word+=/; fi
    echo "$word"
  done
)

# zsh_offers LINE: an interactive zsh with the folder on its fpath, typed
# LINE and a tab (tests/zsh_offers.zsh).
# shellcheck disable=SC2016 # zsh expands $fpath.
printf 'fpath=(%q $fpath)\n' "$completion" >"$scratch/setup.zsh"
zsh_offers() {
  local out
  # A shell that never answers fails the test instead of hanging it.
  out=$(timeout 60 zsh -f "$tests/zsh_offers.zsh" "$scratch/setup.zsh" \
    "$1") || return
  sed -n 's/^completion: //p' <<<"$out"
}

# fish_offers LINE: fish with the script loaded lists what it offers, each
# word with its description, if any, behind a tab.
fish_offers() {
  # shellcheck disable=SC2016 # fish expands $argv.
  fish --no-config -c 'source $argv[1]; and complete -C $argv[2]' \
    "$completion/poscompare.fish" "$1" | cut -f 1
}

# fish_names_offered LINE: what fish offers, escaped as fish escapes a
# name, one a line, each marked when no file has that name: the name taken
# whole, with every line feed at its end.
fish_names_offered() {
  local escaped name
  # shellcheck disable=SC2016 # fish expands $argv and $line.
  fish --no-config -c 'source $argv[1]; or exit 1
    for line in (complete --escape -C $argv[2])
      set -l escaped (string split -f 1 \t -- $line)
      # Each escaped name, then the name and the line feed that string
      # unescape adds, each ended by a NUL.
      printf "%s\0" $escaped
      string unescape -- $escaped
      printf "\0"
    end' "$completion/poscompare.fish" "$1" |
    while IFS= read -r -d '' escaped && IFS= read -r -d '' name; do
      name=${name%$'\n'}
      if [[ -e $name ]]; then echo "$escaped"; else echo "$escaped (no such file)"; fi
    done
}

failed=0
# verdict WHAT OFFERED WANTED: an ok line for WHAT when the shell offered
# what was wanted, else a FAIL line, and the test fails.
verdict() {
  if [[ $2 == "$3" ]]; then
    echo "ok   $1: ${2:-nothing}"
  else
    echo "FAIL $1: offers \"${2//$'\n'/ }\", not \"$3\"" >&2
    failed=1
  fi
}
# Names that fish must offer whole or not at all, each alone in a folder of
# its own, typed up to its first character when that is a letter: a name,
# a folder when it ends in a slash, and what fish offers, escaped as fish
# escapes it. A tab cannot be in a fish candidate, and fish's file
# completion cuts a name at one: neither the name nor what is before its
# tab is offered. A name that ends in line feeds does not end in .pos, and
# must not be offered as one that does.
names=(
  plain.pos 'plain.pos'
  $'nl\nname.pos' 'nl\nname.pos'
  $'tab\tname.pos' ''
  $'tab-end.pos\t' ''
  $'a.pos\tb.pos' ''
  $'a.pos\n' ''
  $'a.pos\n\n' ''
  $'\n.pos\n' ''
  $'folder\n/' 'folder\n/'
  $'folder\n\n/' 'folder\n\n/'
)
for ((i = 0; i < ${#names[@]}; i += 2)); do
  name=${names[i]} wanted=${names[i + 1]}
  shown=$(printf '%q' "$name")
  folder=$scratch/names-$i
  mkdir "$folder"
  if [[ $name == */ ]]; then mkdir "$folder/${name%/}"; else touch "$folder/$name"; fi
  typed=${name%%[!a-z]*}
  if ! offers=$(cd "$folder" && fish_names_offered "poscompare ${typed:0:1}"); then
    echo "FAIL fish, the name $shown: the shell failed" >&2
    failed=1
  else
    verdict "fish, the name $shown" "$offers" "$wanted"
  fi
done

cd "$scratch/work"
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  line=${cases[i]} expected=${cases[i + 1]}
  for shell in bash zsh fish; do
    if ! offers=$("${shell}_offers" "$line" | sort); then
      echo "FAIL $shell, \"$line\": the shell failed" >&2
      failed=1
      continue
    fi
    verdict "$shell, \"$line\"" "$(paste -s -d ' ' <<<"$offers")" "$expected"
  done
done
exit "$failed"
