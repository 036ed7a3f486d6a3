# Run by the install (packaging/install.cmake): writes OUTPUT, the README
# of an install, from packaging/readme/package.md with the install's own
# paths under its prefix, each command's paths quoted for the shell; under
# a prefix the shell and man do not search by themselves (any but /usr and
# /usr/local), with how to reach the program, its manual and its
# completion first, in bash, zsh and fish. Set by the caller: OUTPUT, and
# relative to the prefix BINDIR, MANDIR, DOCDIR, DATADIR, and ZSHDIR and
# FISHDIR, where zsh's and fish's completions go.

# shell_word(TEXT VAR [QUOTE]): TEXT as one word of a shell: as it
# is when it holds nothing the shell reads, else in single quotes, each
# quote in it written as QUOTE: '\'' (the default), or \' for fish (the
# install refuses a backslash, so only a quote is escaped).
function(shell_word text var)
  set(quote "'\\''")
  if(ARGC GREATER 2)
    set(quote "${ARGV2}")
  endif()
  if(text MATCHES "^[A-Za-z0-9_./+,:@%=-]+$")
    set(${var} "${text}" PARENT_SCOPE)
  else()
    string(REPLACE "'" "${quote}" text "${text}")
    set(${var} "'${text}'" PARENT_SCOPE)
  endif()
endfunction()

set(CMAKE_INSTALL_FULL_BINDIR "${CMAKE_INSTALL_PREFIX}/${BINDIR}")
set(CMAKE_INSTALL_FULL_MANDIR "${CMAKE_INSTALL_PREFIX}/${MANDIR}")
set(CMAKE_INSTALL_FULL_DOCDIR "${CMAKE_INSTALL_PREFIX}/${DOCDIR}")
shell_word("${CMAKE_INSTALL_FULL_DOCDIR}/examples" POSCOMPARE_EXAMPLES_WORD)
set(POSCOMPARE_FINDING_IT "")
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr"
    AND NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
  foreach(dir BINDIR MANDIR DATADIR ZSHDIR FISHDIR)
    shell_word("${CMAKE_INSTALL_PREFIX}/${${dir}}" sh_${dir})
    shell_word("${CMAKE_INSTALL_PREFIX}/${${dir}}" fish_${dir} "\\'")
  endforeach()
  set(POSCOMPARE_FINDING_IT "## Finding it

The shell, `man` and the shell's completion of `poscompare`'s arguments
(position files and folders) do not look under `${CMAKE_INSTALL_PREFIX}`
by themselves. In the shell you use, these lines put its programs on
`PATH`, its manuals on `MANPATH` and its completion where the shell looks,
for the commands below; put them in the file named to keep them in your
next sessions (where `MANPATH` was not set, the empty part its new value
ends in keeps the manuals that `man` finds by itself).

bash, in `~/.bashrc` (the completion is bash-completion's):

```bash
export PATH=${sh_BINDIR}:\"$PATH\" MANPATH=${sh_MANDIR}:\"$MANPATH\" XDG_DATA_DIRS=${sh_DATADIR}:\"\${XDG_DATA_DIRS:-/usr/local/share:/usr/share}\"
```

zsh, in `~/.zshrc`, before `compinit` runs:

```zsh
export PATH=${sh_BINDIR}:\"$PATH\" MANPATH=${sh_MANDIR}:\"$MANPATH\"
fpath=(${sh_ZSHDIR} $fpath)
```

fish, in `~/.config/fish/config.fish`:

```fish
set -gx PATH ${fish_BINDIR} $PATH
if not set -q MANPATH; set -gx MANPATH ''; end
set -gx MANPATH ${fish_MANDIR} $MANPATH
set -gp fish_complete_path ${fish_FISHDIR}
```

")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/readme/package.md" "${OUTPUT}" @ONLY)
