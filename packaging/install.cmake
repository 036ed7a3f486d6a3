# Included by CMakeLists.txt: what cmake --install puts in place, which the
# packages are made of too (packaging/build-deb, packaging/build-rpm): the
# program, its manual page, the shell completions, and in the doc folder the
# licence, CHANGELOG.md, a README for those who install the program rather
# than build it, and the examples that the manual's EXAMPLES use.

include(GNUInstallDirs)
# Every install from this build folder is recorded, so that the uninstall
# target removes what they put in place and the directories they made,
# and nothing else: packaging/install-record.cmake. Its first step, before
# anything is written, refuses a path the record cannot hold; then each
# file's folders are made and recorded before it goes in, and the file
# recorded right after, so that an install that fails part way has
# recorded what it put in place.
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
# poscompare_install(DIRECTORY TARGETS|FILES WHAT...): install(TARGETS|FILES
# WHAT... DESTINATION DIRECTORY) for one file, with the record's steps
# around it.
function(poscompare_install directory)
  poscompare_install_record(directories ${directory})
  install(${ARGN} DESTINATION ${directory})
  poscompare_install_record(files)
endfunction()
poscompare_install_record(start)
add_custom_target(uninstall
  COMMAND "${CMAKE_COMMAND}" "-DRECORD=${POSCOMPARE_INSTALL_RECORD}"
    -P "${PROJECT_SOURCE_DIR}/packaging/uninstall.cmake"
  COMMENT "Removing what the installs from this build folder put in place"
  VERBATIM)
poscompare_install(${CMAKE_INSTALL_BINDIR} TARGETS poscompare RUNTIME)
poscompare_install(${CMAKE_INSTALL_MANDIR}/man1
  FILES ${PROJECT_SOURCE_DIR}/man/poscompare.1)
foreach(file LICENSE CHANGELOG.md)
  poscompare_install(${CMAKE_INSTALL_DOCDIR} FILES ${PROJECT_SOURCE_DIR}/${file})
endforeach()
foreach(file opening.pos later.pos)
  poscompare_install(${CMAKE_INSTALL_DOCDIR}/examples
    FILES ${PROJECT_SOURCE_DIR}/examples/${file})
endforeach()
include(${PROJECT_SOURCE_DIR}/packaging/completion.cmake)
# The README names where the install puts things, under the prefix that the
# install is given, so it is written when the install runs.
install(CODE "
  set(OUTPUT \"${PROJECT_BINARY_DIR}/README.md\")
  set(BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(MANDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  set(DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  set(ZSHDIR \"${POSCOMPARE_ZSH_COMPLETION_DIR}\")
  set(FISHDIR \"${POSCOMPARE_FISH_COMPLETION_DIR}\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/install-readme.cmake\")")
poscompare_install(${CMAKE_INSTALL_DOCDIR} FILES ${PROJECT_BINARY_DIR}/README.md)
