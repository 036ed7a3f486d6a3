# Included by CMakeLists.txt: the install (the program, its manual page, the
# licence and the changelog), and the checks that the version is the same in
# project(), the manual's footer, packaging/debian/changelog,
# packaging/poscompare.spec and CHANGELOG.md. The packages are made from the source archive by
# packaging/build-deb and packaging/build-rpm.

include(GNUInstallDirs)
# A source install lists the directories it makes in
# install_directories.txt, beside install_manifest.txt, for the uninstall.
install(CODE "
  set(RECORD \"${PROJECT_BINARY_DIR}/install_directories.txt\")
  set(DIRECTORIES \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1;${CMAKE_INSTALL_DOCDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/packaging/record-directories.cmake\")")
install(TARGETS poscompare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The manual page names the version in its footer itself, so that it reads
# right from the source too.
file(STRINGS ${PROJECT_SOURCE_DIR}/man/poscompare.1 manual_title
  REGEX "^\\.TH " LIMIT_COUNT 1)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
if(NOT manual_title MATCHES "\"poscompare ${version_pattern}\"")
  message(FATAL_ERROR "man/poscompare.1 has \"${manual_title}\"; its footer "
    "must name \"poscompare ${PROJECT_VERSION}\"")
endif()
configure_file(${PROJECT_SOURCE_DIR}/man/poscompare.1 poscompare.1 COPYONLY)
set(debian_changelog ${PROJECT_SOURCE_DIR}/packaging/debian/changelog)
file(STRINGS ${debian_changelog} changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^poscompare \\(${PROJECT_VERSION}-[0-9]+\\) ")
  message(FATAL_ERROR "packaging/debian/changelog begins "
    "\"${changelog_top}\"; its newest entry must be for version "
    "${PROJECT_VERSION}, with a Debian revision")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/poscompare.spec rpm_version
  REGEX "^Version:")
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/poscompare.spec rpm_changes_top
  REGEX "^\\* " LIMIT_COUNT 1)
if(NOT rpm_version MATCHES "^Version: +${PROJECT_VERSION}$"
   OR NOT rpm_changes_top MATCHES " - ${PROJECT_VERSION}-[0-9]+$")
  message(FATAL_ERROR "packaging/poscompare.spec has \"${rpm_version}\" "
    "and its newest %changelog entry is \"${rpm_changes_top}\"; both must "
    "be for version ${PROJECT_VERSION}")
endif()
# CHANGELOG.md's newest entry, for users, is the same version on the same
# day as the Debian changelog's.
file(STRINGS ${debian_changelog} changelog_signoff REGEX "^ -- ")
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
    "packaging/debian/changelog")
endif()
install(FILES ${PROJECT_BINARY_DIR}/poscompare.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
  ${debian_changelog}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
