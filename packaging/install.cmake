# Included by CMakeLists.txt: what cmake --install puts in place, which the
# packages are made of too (packaging/build-deb, packaging/build-rpm): the
# program, its manual page, and the licence, README.md and CHANGELOG.md in
# the doc folder.

include(GNUInstallDirs)
# CMake lists the files an install puts in place (install_manifest.txt), but
# not the directories it has to make for them. README.md's uninstall removes
# those and leaves every directory that was there before, so this, first of
# the install's steps, lists the ones still missing.
install(CODE "
  set(RECORD \"${PROJECT_BINARY_DIR}/install_directories.txt\")
  set(DIRECTORIES \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_DOCDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/record-directories.cmake\")")
install(TARGETS poscompare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/poscompare.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(${PROJECT_SOURCE_DIR}/packaging/completion.cmake)
