#!/bin/bash
# README.md's install from source and its uninstall, with the prefix moved
# into a scratch folder, from one build folder three times: into
# "opt/my tools", beside a file opt/my; into "opt/my tools/-it's", a name
# with a quote and a leading dash, where "opt/my tools" is there before;
# into usr/local, where share/man is there before, as on Debian. Each
# install puts in place exactly the files of a staged install's manifest
# (installed_files), its program gives the golden report, and the commands
# of the README it installs run as written in bash, zsh and fish, after
# which each finds the program, its manual and its completion, which
# offers position files and folders; each uninstall exits with
# status 0 and takes away what its install made, and nothing that was
# there before. Then tests/install_test.sh: install, change and uninstall
# sequences, and what each must leave.
source "$(dirname "$0")/lib.sh"
start_stage "install and uninstall from source (README), into scratch prefixes"
scratch=$(mktemp -d)
blocks=$(mktemp -d)
trap 'rm -rf "$scratch" "$blocks"' EXIT
install=$(doc_command README.md install)
uninstall=$(doc_command README.md uninstall)
expected=$(installed_files prefix)

# completion_probe SHELL SETUP: what SHELL's completion offers for
# "poscompare " in the folder it runs in, a line "completion: WORD" for
# each, sorted: bash-completion's loader and the function it finds called
# as bash calls it; an interactive zsh with SETUP, the README's zsh block,
# for its ~/.zshrc (tests/zsh_offers.zsh); fish's complete -C.
completion_probe() {
  case $1 in
    bash) cat <<'BASH' ;;
set +e
source /usr/share/bash-completion/bash_completion
compopt() { :; }
_completion_loader poscompare
COMP_WORDS=(poscompare '') COMP_CWORD=1 COMP_LINE='poscompare ' COMP_POINT=11
registered=$(complete -p poscompare)
function=${registered#*-F }
"${function%% *}" poscompare '' poscompare
printf 'completion: %s\n' "${COMPREPLY[@]}" | sort
BASH
    zsh) printf "timeout 60 zsh -f %q %q 'poscompare ' | sort\n" \
      "$project_dir/tests/zsh_offers.zsh" "$2" ;;
    fish) echo "complete -C 'poscompare ' | sed 's/^/completion: /' | sort" ;;
  esac
}

# run_installed_readme PREFIX: the README that the install put in PREFIX,
# in each of bash, zsh and fish: its sh blocks and that shell's, as
# written, in order, in one shell with a plain environment and a home
# folder of its own; the one marked report gives the golden report. After
# them the program and its manual are found by name, under PREFIX, and in
# a folder holding a.pos, notes.txt and a folder, the shell's completion
# offers a.pos and the folder.
run_installed_readme() {
  local prefix=$1 readme=$1/share/doc/poscompare/README.md shell report setup
  for shell in bash zsh fish; do
    rm -rf "${blocks:?}"/*
    mkdir -p "$blocks/home" "$blocks/work/folder"
    touch "$blocks/work/a.pos" "$blocks/work/notes.txt"
    readme_commands "$readme" "$blocks" "sh $shell" "bash zsh fish"
    report=$(readme_shell_script "$blocks" "$shell")
    setup=$(fenced_blocks "$readme" "$blocks" | awk '$2 == "zsh" { print $1 }')
    {
      printf 'cd %q\n' "$blocks/work"
      echo 'command -v poscompare && man -w poscompare'
      completion_probe "$shell" "$blocks/$setup"
    } >>"$blocks/run"
    (cd "$blocks/home" && env -i HOME="$blocks/home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
      "$shell" "$blocks/run") >"$blocks/found"
    cmp "$blocks/$report.out" "$golden"
    {
      printf '%s\n' "$prefix/bin/poscompare" "$prefix/share/man/man1/poscompare.1"
      case $shell in
        bash) printf 'completion: %s\n' a.pos folder ;;
        zsh | fish) printf 'completion: %s\n' a.pos folder/ ;;
      esac
    } | diff - "$blocks/found"
    echo "$prefix: its README's commands ran as written in $shell, whose completion then offers a.pos and a folder"
  done
}

# install_and_uninstall PREFIX: README's install into PREFIX, checked, its
# README's commands run, then its uninstall, after which the folders above
# PREFIX hold what they held before.
install_and_uninstall() {
  local prefix=$1 before left command
  before=$(find "$scratch" | sort)
  command=${install//\/usr\/local/$(printf %q "$prefix")}
  echo "+ $command"
  bash -c "$command"
  find "$prefix" | sort
  same_files "$prefix" "$expected" \
    "$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
  golden_report "$prefix/bin/poscompare"
  run_installed_readme "$prefix"
  echo "+ $uninstall"
  bash -c "$uninstall"
  left=$(find "$scratch" | sort)
  if [[ $left != "$before" ]]; then
    echo "the uninstall from $prefix did not leave what was there before:" >&2
    diff <(echo "$before") <(echo "$left") >&2 || true
    return 1
  fi
}

mkdir "$scratch/opt"
echo "not the install's" >"$scratch/opt/my"
install_and_uninstall "$scratch/opt/my tools"
grep -x "not the install's" "$scratch/opt/my"
# The first install made "opt/my tools"; now it is there before the next
# one, which must leave it.
mkdir "$scratch/opt/my tools"
install_and_uninstall "$scratch/opt/my tools/-it's"
mkdir -p "$scratch/usr/local/share/man"
install_and_uninstall "$scratch/usr/local"

bash tests/install_test.sh
