# Included by CMakeLists.txt: what cmake --install puts in place, which the
# packages are made of too (packaging/build-deb, packaging/build-rpm): the
# program, its manual page, the shell completions, and in the doc folder the
# licence, CHANGELOG.md, a README for those who install the program rather
# than build it, and the examples that the manual's EXAMPLES use.

include(GNUInstallDirs)
# CMake lists the files an install puts in place (install_manifest.txt), but
# not the directories it has to make for them. The uninstall target removes
# those too and leaves every directory that was there before, so the
# install's first steps list the ones still missing, anew for each install:
# the first, with DIRECTORIES empty, starts the record.
set(POSCOMPARE_DIRECTORY_RECORD "${PROJECT_BINARY_DIR}/install_directories.txt")
install(CODE "
  set(RECORD \"${POSCOMPARE_DIRECTORY_RECORD}\")
  set(DIRECTORIES \"\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/record-directories.cmake\")")
install(CODE "
  set(RECORD \"${POSCOMPARE_DIRECTORY_RECORD}\")
  set(DIRECTORIES \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_DOCDIR}/examples\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/record-directories.cmake\")")
add_custom_target(uninstall
  COMMAND "${CMAKE_COMMAND}" "-DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt"
    "-DRECORD=${POSCOMPARE_DIRECTORY_RECORD}"
    -P "${PROJECT_SOURCE_DIR}/packaging/uninstall.cmake"
  COMMENT "Removing what the last install from this build folder put in place"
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
  set(CMAKE_INSTALL_FULL_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(CMAKE_INSTALL_FULL_DOCDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/readme/package.md\"
    \"${PROJECT_BINARY_DIR}/README.md\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(${PROJECT_SOURCE_DIR}/packaging/completion.cmake)
