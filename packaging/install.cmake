# Included by CMakeLists.txt: what cmake --install puts in place, which the
# packages are made of too (packaging/build-deb, packaging/build-rpm): the
# program, its manual page, the shell completions, and in the doc folder the
# licence, CHANGELOG.md, a README for those who install the program rather
# than build it, and the examples that the manual's EXAMPLES use.

include(GNUInstallDirs)
# Every install from this build folder is recorded, so that the uninstall
# target removes what they put in place and the directories they made,
# and nothing else: packaging/install-record.cmake. Its first step, before
# anything is written, refuses a path the record cannot hold; the others
# record the directories still missing before the files of each go in,
# and, last, the files as installed.
set(POSCOMPARE_INSTALL_RECORD "${PROJECT_BINARY_DIR}/install_record.txt")
# poscompare_install_record(STEP [DIRECTORIES...]): one of those steps, run
# by the install where this is called.
function(poscompare_install_record step)
  install(CODE "
  set(RECORD \"${POSCOMPARE_INSTALL_RECORD}\")
  set(STEP ${step})
  set(DIRECTORIES \"${ARGN}\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/install-record.cmake\")")
endfunction()
poscompare_install_record(start)
poscompare_install_record(directories ${CMAKE_INSTALL_BINDIR}
  ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR}/examples)
add_custom_target(uninstall
  COMMAND "${CMAKE_COMMAND}" "-DRECORD=${POSCOMPARE_INSTALL_RECORD}"
    -P "${PROJECT_SOURCE_DIR}/packaging/uninstall.cmake"
  COMMENT "Removing what the installs from this build folder put in place"
  VERBATIM)
install(TARGETS poscompare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/poscompare.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/opening.pos
  ${PROJECT_SOURCE_DIR}/examples/later.pos
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The README names where the install puts things, under the prefix that the
# install is given, so it is written when the install runs.
install(CODE "
  set(OUTPUT \"${PROJECT_BINARY_DIR}/README.md\")
  set(BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/install-readme.cmake\")")
install(FILES ${PROJECT_BINARY_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(${PROJECT_SOURCE_DIR}/packaging/completion.cmake)
# The last step: what the install put in place, as CMake lists it.
poscompare_install_record(files)
