# Run by a source install (cmake --install) before it installs anything:
# adds each directory that the install is about to make, because it does not
# exist yet, to RECORD, deepest first, so that the uninstall in README.md can
# remove those directories again, and only those:
#   xargs -r rmdir --ignore-fail-on-non-empty < BUILD/install_directories.txt
# Set by the caller: RECORD, the file, and DIRECTORIES, the install's
# directories relative to the prefix. A directory recorded by an earlier
# install stays recorded. A staged install (DESTDIR, as debhelper's and
# rpmbuild's are) is for a package to be made from, not for uninstalling: it
# records nothing.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(made "")
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" made)
endif()
foreach(relative IN LISTS DIRECTORIES)
  get_filename_component(directory "${CMAKE_INSTALL_PREFIX}/${relative}"
    ABSOLUTE)
  # The directory, and each parent of it that does not exist either.
  while(NOT IS_DIRECTORY "${directory}")
    list(APPEND made "${directory}")
    get_filename_component(parent "${directory}" DIRECTORY)
    if(parent STREQUAL directory)
      break()
    endif()
    set(directory "${parent}")
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
# Any path sorts after its parent; reversed, a directory comes before the
# directory it is in.
list(SORT made ORDER DESCENDING)
list(JOIN made "\n" lines)
if(lines)
  string(APPEND lines "\n")
endif()
file(WRITE "${RECORD}" "${lines}")
