# Included by CMakeLists.txt: the install (the program, its manual page, the
# licence and the changelog), the checks that the version is the same in
# project(), packaging/changelog and CHANGELOG.md, and CPack's .deb and RPM
# of that install (cpack -G DEB, cpack -G RPM).
set(POSCOMPARE_MAINTAINER "poscompare developers <poscompare@example.org>"
  CACHE STRING "The Debian package's maintainer, as NAME <ADDRESS>")

include(GNUInstallDirs)
# A source install lists the directories it makes in
# install_directories.txt, beside install_manifest.txt, for the uninstall.
install(CODE "
  set(RECORD \"${PROJECT_BINARY_DIR}/install_directories.txt\")
  set(DIRECTORIES \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_DOCDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/record-directories.cmake\")")
install(TARGETS poscompare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manual page's footer and the changelog's sign-off take the version and
# the maintainer from here.
configure_file(${PROJECT_SOURCE_DIR}/man/poscompare.1 poscompare.1 @ONLY)
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_top
  LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^poscompare \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins \"${changelog_top}\"; "
    "its newest entry must be for version ${PROJECT_VERSION}")
endif()
# CHANGELOG.md's newest entry, for users, is the same version on the same
# day as the Debian changelog's.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_signoff
  REGEX "^ -- ")
list(GET changelog_signoff 0 changelog_signoff)
string(REGEX MATCH "([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])"
  changelog_day "${changelog_signoff}")
set(changelog_day_of_month "${CMAKE_MATCH_1}")
set(changelog_year "${CMAKE_MATCH_3}")
set(changelog_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND changelog_months "${CMAKE_MATCH_2}" changelog_month)
math(EXPR changelog_month "${changelog_month} + 1")
set(changelog_date "${changelog_year}")
foreach(part IN ITEMS ${changelog_month} ${changelog_day_of_month})
  if(part LESS 10)
    set(part "0${part}")
  endif()
  string(APPEND changelog_date "-${part}")
endforeach()
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md changes_top
  REGEX "^## \\[" LIMIT_COUNT 1)
if(NOT changes_top STREQUAL "## [${PROJECT_VERSION}] - ${changelog_date}")
  message(FATAL_ERROR "CHANGELOG.md's newest entry is \"${changes_top}\"; it "
    "must be \"## [${PROJECT_VERSION}] - ${changelog_date}\", as in "
    "packaging/changelog")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog changelog @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/poscompare.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright
  ${PROJECT_BINARY_DIR}/changelog
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME poscompare)
set(CPACK_PACKAGE_VENDOR "the poscompare developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "show two saved backgammon positions side by side")
set(CPACK_PACKAGE_DESCRIPTION
  "poscompare reads two backgammon position files and prints one report: a
header with the two file names, one line per field (settings, cube and match
state, player names, last move, dice) with the first file's value on the left
and the second file's on the right, and one row per board point.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS
  ${PROJECT_SOURCE_DIR}/packaging/compress-docs.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${POSCOMPARE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The RPM (cpack -G RPM): the same summary, description and maintainer (as
# its packager) as the .deb, and it owns only its own files and its doc
# directory, none of the standard directories they go in. With
# SOURCE_DATE_EPOCH set, that is its build time and no file time is later;
# the build host is a fixed name, and there are no build-id links.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Text")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  /usr/share/man /usr/share/man/man1)
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${POSCOMPARE_MAINTAINER}
%define _build_id_links none
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost poscompare")
include(CPack)
