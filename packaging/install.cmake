# Included by CMakeLists.txt: the install (the program, its manual page, the
# licence and the changelog). The packages are made from the source archive
# by packaging/build-deb and packaging/build-rpm.

include(GNUInstallDirs)
# A source install lists the directories it makes in
# install_directories.txt, beside install_manifest.txt, for the uninstall.
install(CODE "
  set(RECORD \"${PROJECT_BINARY_DIR}/install_directories.txt\")
  set(DIRECTORIES \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_DOCDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/record-directories.cmake\")")
install(TARGETS poscompare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${PROJECT_SOURCE_DIR}/man/poscompare.1 poscompare.1 COPYONLY)
set(debian_changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
install(FILES ${PROJECT_BINARY_DIR}/poscompare.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
  ${debian_changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
