# The uninstall target (cmake --build BUILD --target uninstall): removes
# what the installs from the build folder put in place since its last
# uninstall, as RECORD (packaging/install-record.cmake) names it, and only
# that, as a package manager would: a file only when it is a regular file,
# inside the DESTDIR and prefix its install wrote to, reached by the same
# path with every symlink resolved as at the install, and still holding the
# bytes installed; then a directory an install made, only when it is
# empty, so never one that was there before. Anything else stays, named on
# a line of its own, and stays in the record; then the status is 1.
include("${CMAKE_CURRENT_LIST_DIR}/install-record.cmake")
if(NOT EXISTS "${RECORD}")
  message(FATAL_ERROR "nothing to uninstall: no install from this build "
    "folder since its last uninstall (${RECORD})")
endif()
file(READ "${RECORD}" record)

# inside(PATH ROOT VAR): VAR true when PATH, made absolute (no "..") is
# ROOT or under it.
function(inside path root var)
  get_filename_component(path "${path}" ABSOLUTE)
  get_filename_component(root "${root}" ABSOLUTE)
  string(REGEX REPLACE "/$" "" root "${root}")
  string(LENGTH "${root}/" length)
  string(SUBSTRING "${path}/" 0 ${length} start)
  if(start STREQUAL "${root}/")
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# same_place(PATH REAL VAR): VAR true when PATH, with every symlink
# resolved, is still REAL: no symlink made since leads it elsewhere.
function(same_place path real var)
  record_real_path("${path}" now)
  if(now STREQUAL real)
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(kept "")
set(directories "")
set(left 0)
# left_in_place(LINE REASON): LINE's path is named, and LINE stays in the
# record.
macro(left_in_place line reason)
  message(NOTICE "Left in place (${reason}): ${entry_path}")
  string(APPEND kept "${line}\n")
  math(EXPR left "${left} + 1")
endmacro()

while(NOT record STREQUAL "")
  record_pop_line(record line)
  if(line STREQUAL "")
    continue()
  endif()
  record_read_entry("${line}")
  if(entry_kind STREQUAL "directory")
    string(APPEND directories "${line}\n")
    continue()
  elseif(NOT entry_kind STREQUAL "file")
    message(FATAL_ERROR "${RECORD}: not an entry of an install: ${line}")
  endif()
  inside("${entry_path}" "${entry_root}" in_root)
  if(NOT in_root)
    left_in_place("${line}" "outside the prefix it was installed into")
    continue()
  endif()
  if(NOT EXISTS "${entry_path}" AND NOT IS_SYMLINK "${entry_path}")
    message(STATUS "Not there: ${entry_path}")
    continue()
  endif()
  # Not a symlink, a directory, a device or a pipe (whose reading would
  # never end).
  execute_process(COMMAND test -f "${entry_path}" RESULT_VARIABLE status)
  if(IS_SYMLINK "${entry_path}" OR NOT status EQUAL 0)
    left_in_place("${line}" "not a regular file")
    continue()
  endif()
  same_place("${entry_path}" "${entry_real}" same)
  if(NOT same)
    left_in_place("${line}" "reached through a symlink made since the install")
    continue()
  endif()
  file(SHA256 "${entry_path}" sha256)
  if(NOT sha256 STREQUAL entry_sha256)
    left_in_place("${line}" "changed since the install")
    continue()
  endif()
  message(STATUS "Removing: ${entry_path}")
  file(REMOVE "${entry_path}")
endwhile()

# The directories, deepest first: each pass removes those that are empty
# by then, until one removes none.
set(removed TRUE)
while(removed)
  set(removed FALSE)
  set(pending "${directories}")
  set(directories "")
  while(NOT pending STREQUAL "")
    record_pop_line(pending line)
    if(line STREQUAL "")
      continue()
    endif()
    record_read_entry("${line}")
    if(NOT EXISTS "${entry_path}" AND NOT IS_SYMLINK "${entry_path}")
      continue()
    endif()
    # The install's root, a directory in it, or one it made above it.
    inside("${entry_path}" "${entry_root}" in_root)
    inside("${entry_root}" "${entry_path}" above_root)
    same_place("${entry_path}" "${entry_real}" same)
    if(NOT in_root AND NOT above_root)
      left_in_place("${line}" "outside the prefix it was installed into")
    elseif(IS_SYMLINK "${entry_path}" OR NOT IS_DIRECTORY "${entry_path}")
      left_in_place("${line}" "not a directory")
    elseif(NOT same)
      left_in_place("${line}" "reached through a symlink made since the install")
    else()
      # rmdir removes a directory only when it is empty.
      execute_process(COMMAND rmdir "${entry_path}" RESULT_VARIABLE status
        OUTPUT_QUIET ERROR_QUIET)
      if(status EQUAL 0)
        message(STATUS "Removing: ${entry_path}")
        set(removed TRUE)
      else()
        string(APPEND directories "${line}\n")
      endif()
    endif()
  endwhile()
endwhile()
while(NOT directories STREQUAL "")
  record_pop_line(directories line)
  if(NOT line STREQUAL "")
    record_read_entry("${line}")
    left_in_place("${line}" "not empty")
  endif()
endwhile()

if(left EQUAL 0)
  file(REMOVE "${RECORD}")
else()
  file(WRITE "${RECORD}" "${kept}")
  message(FATAL_ERROR "the uninstall left ${left} paths in place, each named "
    "above; they stay in ${RECORD}")
endif()
