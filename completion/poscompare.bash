# shellcheck shell=bash
# bash completion for poscompare, loaded by bash-completion: each of the two
# arguments is a position file (a name ending in .pos, in any case) or a
# folder on the way to one, and nothing follows the second. A name with a
# line feed is offered in pieces, one a line: bash-completion's _filedir,
# which its own completions share, splits the names it finds at line feeds,
# and bash-completion has no plain way around it.
_poscompare() {
  # shellcheck disable=SC2034 # _init_completion sets all four.
  local cur prev words cword
  _init_completion || return
  ((cword <= 2)) || return
  _filedir '[pP][oO][sS]'
}
complete -F _poscompare poscompare
