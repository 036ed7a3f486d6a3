# Run by an install (cmake --install) before it installs anything: adds
# each directory that the install is about to make, because it does not
# exist yet, to RECORD, one a line, so that the uninstall
# (packaging/uninstall.cmake) can remove those directories again, and only
# those. Set by the caller: RECORD, the file, and DIRECTORIES, the
# install's directories relative to the prefix; with DIRECTORIES empty, the
# install's first step, it starts RECORD anew with the line that names the
# install's DESTDIR (empty for most), which CMake's manifest leaves out
# and the paths in RECORD do too. The paths are kept out of CMake's lists,
# which would split or join them at a semicolon or a bracket.
if(DIRECTORIES STREQUAL "")
  set(destdir "$ENV{DESTDIR}")
  if(NOT destdir STREQUAL "")
    get_filename_component(destdir "${destdir}" ABSOLUTE)
  endif()
  file(WRITE "${RECORD}" "${destdir}\n")
  return()
endif()
file(READ "${RECORD}" made)
string(FIND "${made}" "\n" end)
string(SUBSTRING "${made}" 0 ${end} destdir)
foreach(relative IN LISTS DIRECTORIES)
  get_filename_component(directory "${CMAKE_INSTALL_PREFIX}/${relative}"
    ABSOLUTE)
  # The directory, and each parent of it that does not exist either.
  while(NOT IS_DIRECTORY "${destdir}${directory}")
    string(FIND "${made}" "\n${directory}\n" at)
    if(at EQUAL -1)
      string(APPEND made "${directory}\n")
    endif()
    get_filename_component(parent "${directory}" DIRECTORY)
    if(parent STREQUAL directory)
      break()
    endif()
    set(directory "${parent}")
  endwhile()
endforeach()
file(WRITE "${RECORD}" "${made}")
