# Run by the install (packaging/install.cmake): writes OUTPUT, the README
# of an install, from packaging/readme/package.md with the install's own
# paths under its prefix, each command's paths quoted for the shell; under
# a prefix the shell and man do not search by themselves (any but /usr and
# /usr/local), with how to reach the program and its manual first. Set by
# the caller: OUTPUT, BINDIR, MANDIR and DOCDIR (relative to the prefix).

# shell_word(TEXT VAR): TEXT as one word of a POSIX shell: as it is when
# it holds nothing the shell reads, else in single quotes.
function(shell_word text var)
  if(text MATCHES "^[A-Za-z0-9_./+,:@%=-]+$")
    set(${var} "${text}" PARENT_SCOPE)
  else()
    string(REPLACE "'" "'\\''" text "${text}")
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
  shell_word("${CMAKE_INSTALL_FULL_BINDIR}" bin)
  shell_word("${CMAKE_INSTALL_FULL_MANDIR}" man)
  set(POSCOMPARE_FINDING_IT "## Finding it

The shell and `man` do not look under `${CMAKE_INSTALL_PREFIX}` by
themselves. This puts its programs on `PATH` and its manuals on `MANPATH`
in the shell it runs in, for the commands below; put the same line in
`~/.profile` to keep them in your next sessions (where `MANPATH` was not
set, the empty part its new value ends in keeps the manuals that `man`
finds by itself):

<!-- ci: path -->
```sh
export PATH=${bin}:\"$PATH\" MANPATH=${man}:\"$MANPATH\"
```

")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/readme/package.md" "${OUTPUT}" @ONLY)
