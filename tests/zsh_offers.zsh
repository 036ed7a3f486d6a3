# What zsh's completion offers: an interactive zsh on a terminal of its
# own sources SETUP, which puts the completion on fpath as a user's
# ~/.zshrc would, runs compinit, and is typed LINE and a tab; its compadd
# prints each word it is given, between markers, and this prints each as
# a line "completion: WORD", a folder marked by its slash. Run by
# tests/completion_test.sh and .ci/install.sh.
#
# usage: zsh -f tests/zsh_offers.zsh SETUP LINE
if [[ $1 == --rc ]]; then
  # Sourced by the interactive zsh, as its ~/.zshrc.
  source $SETUP
  autoload -Uz compinit && compinit -u -D
  completion-begin() { print -r -- $'\ncompletion-begin' }
  completion-end() {
    print -r -- $'\ncompletion-end'
    compstate[insert]=
    compstate[list]=
  }
  compprefuncs=(completion-begin)
  comppostfuncs=(completion-end)
  compadd() {
    # Calls that only ask which words would match.
    if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then
      builtin compadd "$@"
      return
    fi
    local -a words
    local -A opts
    local word
    builtin compadd -A words "$@"
    zparseopts -E -A opts p: W:
    for word in $words; do
      if [[ -d ${opts[-W]:+$opts[-W]/}$opts[-p]$word ]]; then word+=/; fi
      print -r -- $'\ncompletion: '$opts[-p]$word
    done
  }
  return
fi
zmodload zsh/zpty
zpty shell "SETUP=${(q)1:A} TERM=dumb zsh -f -i"
# The marker is written in two parts, so that the typed line's echo is not
# taken for it.
zpty -w shell "source ${(q)0:A} --rc; print 'rea''dy'"
zpty -r shell out '*ready*' || exit 1
zpty -w -n shell "$2"$'\t'
zpty -r shell out '*completion-end*' || exit 1
zpty -d shell
print -rl -- ${(M)${(f)out//$'\r'}:#completion: *}
