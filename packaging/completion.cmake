# Included by packaging/install.cmake: the shell completions, each where its
# shell looks under the prefix. zsh looks in site-functions under its own
# prefix and /usr/local, and, on Debian, in vendor-completions under /usr;
# packaging/poscompare.spec names the directory of RPM systems' zsh. The
# installed README names these folders too.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(zsh_completions vendor-completions)
else()
  set(zsh_completions site-functions)
endif()
set(POSCOMPARE_ZSH_COMPLETION_DIR
  "${CMAKE_INSTALL_DATADIR}/zsh/${zsh_completions}" CACHE STRING
  "Where zsh's completion for poscompare goes, relative to the prefix")
set(POSCOMPARE_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
set(POSCOMPARE_FISH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
set(completion ${PROJECT_SOURCE_DIR}/completion)
poscompare_install(${POSCOMPARE_BASH_COMPLETION_DIR}
  FILES ${completion}/poscompare.bash RENAME poscompare)
poscompare_install(${POSCOMPARE_ZSH_COMPLETION_DIR} FILES ${completion}/_poscompare)
poscompare_install(${POSCOMPARE_FISH_COMPLETION_DIR} FILES ${completion}/poscompare.fish)
