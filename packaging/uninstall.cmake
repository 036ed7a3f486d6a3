# The uninstall target (cmake --build BUILD --target uninstall): removes
# each file that the build folder's last install put in place, as CMake
# listed them in MANIFEST, one path a line, then each directory it went
# up from that the install made (RECORD, from
# packaging/record-directories.cmake) and that is empty now. A directory
# that was there before the install stays. The paths are read line by line
# and never put in a CMake list, which would split or join them at a
# semicolon or a bracket.
if(NOT EXISTS "${MANIFEST}" OR NOT EXISTS "${RECORD}")
  message(FATAL_ERROR "nothing to uninstall: no install from this build "
    "folder (${MANIFEST})")
endif()
file(READ "${RECORD}" made)
string(FIND "${made}" "\n" end)
string(SUBSTRING "${made}" 0 ${end} destdir)
file(READ "${MANIFEST}" lines)
string(APPEND lines "\n")
while(NOT lines STREQUAL "")
  string(FIND "${lines}" "\n" end)
  string(SUBSTRING "${lines}" 0 ${end} path)
  math(EXPR next "${end} + 1")
  string(SUBSTRING "${lines}" ${next} -1 lines)
  if(path STREQUAL "")
    continue()
  endif()
  if(EXISTS "${destdir}${path}" OR IS_SYMLINK "${destdir}${path}")
    message(STATUS "Removing: ${destdir}${path}")
    file(REMOVE "${destdir}${path}")
  else()
    message(STATUS "Not there: ${destdir}${path}")
  endif()
  # Up from the file: each directory the install made, while it is empty.
  get_filename_component(path "${path}" DIRECTORY)
  get_filename_component(path "${path}" ABSOLUTE)
  while(IS_DIRECTORY "${destdir}${path}")
    string(FIND "${made}" "\n${path}\n" at)
    if(at EQUAL -1)
      break()
    endif()
    # Its name as a pattern that matches only itself.
    string(REPLACE "[" "[[]" pattern "${destdir}${path}")
    string(REPLACE "*" "[*]" pattern "${pattern}")
    string(REPLACE "?" "[?]" pattern "${pattern}")
    file(GLOB left LIST_DIRECTORIES true "${pattern}/*")
    if(NOT left STREQUAL "")
      break()
    endif()
    message(STATUS "Removing: ${destdir}${path}")
    file(REMOVE_RECURSE "${destdir}${path}")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
endwhile()
