# Included by packaging/install.cmake: the shell completions, each where its
# shell looks under the prefix. zsh looks in site-functions under its own
# prefix and /usr/local, and, on Debian, in vendor-completions under /usr;
# packaging/poscompare.spec names the directory of RPM systems' zsh.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(zsh_completions vendor-completions)
else()
  set(zsh_completions site-functions)
endif()
set(POSCOMPARE_ZSH_COMPLETION_DIR
  "${CMAKE_INSTALL_DATADIR}/zsh/${zsh_completions}" CACHE STRING
  "Where zsh's completion for poscompare goes, relative to the prefix")
set(completion_dirs ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  ${POSCOMPARE_ZSH_COMPLETION_DIR} ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
poscompare_install_record(directories ${completion_dirs})
set(completion ${PROJECT_SOURCE_DIR}/completion)
install(FILES ${completion}/poscompare.bash RENAME poscompare
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${completion}/_poscompare
  DESTINATION ${POSCOMPARE_ZSH_COMPLETION_DIR})
install(FILES ${completion}/poscompare.fish
  DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
