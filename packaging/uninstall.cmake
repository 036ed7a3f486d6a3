# The uninstall target (cmake --build BUILD --target uninstall): removes
# what the installs from the build folder put in place since its last
# uninstall, as RECORD (packaging/install-record.cmake) names it, and only
# that, as a package manager would: a file only when it is a regular file,
# inside the DESTDIR and prefix its install wrote to, reached by the same
# path with every symlink resolved as at the install, and still holding the
# bytes installed; then a directory an install made, only when it is
# empty, so never one that was there before. Anything else stays, named on
# a line of its own, and stays in the record; then the status is 1, and
# the message says, for each reason, what the user can do. With nothing
# recorded it says so; the status is 0. It rests on what every package
# manager rests on: the record and the build folder are the user's own,
# and nobody else writes into the prefix while it runs.
include("${CMAKE_CURRENT_LIST_DIR}/install-record.cmake")
cmake_policy(VERSION 3.20)
if(EXISTS "${RECORD}")
  file(READ "${RECORD}" record)
else()
  set(record "")
endif()
if(record STREQUAL "")
  message(NOTICE "Nothing to uninstall: no install from this build folder "
    "has put anything in place since its last uninstall.")
  file(REMOVE "${RECORD}")
  return()
endif()

# inside(PATH ROOT VAR): VAR true when PATH is ROOT or under it.
function(inside path root var)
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
  record_physical("${path}" now)
  if(now STREQUAL real)
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(kept "")
set(directories "")
set(left 0)
set(reasons "")
# left_in_place(REASON): the entry's path is named, and its line stays in
# the record.
macro(left_in_place reason)
  message(NOTICE "Left in place (${reason}): ${entry_path}")
  string(APPEND kept "${entry_line}\n")
  math(EXPR left "${left} + 1")
  string(FIND "\n${reasons}" "\n${reason}\n" known)
  if(known EQUAL -1)
    string(APPEND reasons "${reason}\n")
  endif()
endmacro()

# The files; the directories are kept for after them.
record_next(record)
while(NOT entry_line STREQUAL "")
  if(entry_kind STREQUAL "directory")
    string(APPEND directories "${entry_line}\n")
  elseif(NOT entry_kind STREQUAL "file")
    message(FATAL_ERROR "${RECORD}: not an entry of an install: ${entry_line}")
  else()
    inside("${entry_path}" "${entry_root}" in_root)
    # Not a symlink, a directory, a device or a pipe (whose reading would
    # never end).
    execute_process(COMMAND test -f "${entry_path}" RESULT_VARIABLE status)
    if(NOT in_root)
      left_in_place("outside the prefix it was installed into")
    elseif(NOT EXISTS "${entry_path}" AND NOT IS_SYMLINK "${entry_path}")
      message(STATUS "Not there: ${entry_path}")
    elseif(IS_SYMLINK "${entry_path}" OR NOT status EQUAL 0)
      left_in_place("not a regular file")
    else()
      same_place("${entry_path}" "${entry_real}" same)
      if(same)
        file(SHA256 "${entry_path}" sha256)
      endif()
      if(NOT same)
        left_in_place("reached through a symlink made since the install")
      elseif(NOT sha256 STREQUAL entry_sha256)
        left_in_place("changed since the install")
      else()
        message(STATUS "Removing: ${entry_path}")
        file(REMOVE "${entry_path}")
      endif()
    endif()
  endif()
  record_next(record)
endwhile()

# The directories, deepest first: each pass removes those that are empty
# by then, until one removes none; those left are not empty.
set(removed TRUE)
set(last FALSE)
while(NOT last)
  if(NOT removed)
    set(last TRUE)
  endif()
  set(removed FALSE)
  set(pending "${directories}")
  set(directories "")
  record_next(pending)
  while(NOT entry_line STREQUAL "")
    same_place("${entry_path}" "${entry_real}" same)
    if(NOT EXISTS "${entry_path}" AND NOT IS_SYMLINK "${entry_path}")
      # Gone, or removed by an earlier pass.
    elseif(IS_SYMLINK "${entry_path}" OR NOT IS_DIRECTORY "${entry_path}")
      left_in_place("not a directory")
    elseif(NOT same)
      left_in_place("reached through a symlink made since the install")
    elseif(last)
      left_in_place("not empty")
    else()
      # rmdir removes a directory only when it is empty.
      execute_process(COMMAND rmdir -- "${entry_path}" RESULT_VARIABLE status
        OUTPUT_QUIET ERROR_QUIET)
      if(status EQUAL 0)
        message(STATUS "Removing: ${entry_path}")
        set(removed TRUE)
      else()
        string(APPEND directories "${entry_line}\n")
      endif()
    endif()
    record_next(pending)
  endwhile()
endwhile()

if(left EQUAL 0)
  file(REMOVE "${RECORD}")
  return()
endif()
file(WRITE "${RECORD}" "${kept}")
# What the user can do, for each reason a path was left.
set(advice "")
record_pop_line(reasons reason)
while(NOT reason STREQUAL "")
  if(reason STREQUAL "not empty")
    set(what "it holds what the uninstall left, or files of your own: move "
      "out what you keep, remove the rest")
  elseif(reason STREQUAL "changed since the install")
    set(what "your changes are in it: remove it once you no longer need "
      "them")
  elseif(reason MATCHES "^not a ")
    set(what "something else has taken its place: remove that if it is not "
      "yours")
  elseif(reason MATCHES "symlink")
    set(what "a folder above it is now a symlink: put the folder back, or "
      "remove the file through the folder's new place")
  else()
    set(what "the record was changed since the install; it is yours, and "
      "nothing else writes it: check it")
  endif()
  string(APPEND advice "\n  ${reason}: " ${what} ".")
  record_pop_line(reasons reason)
endwhile()
message(FATAL_ERROR "the uninstall left ${left} paths in place, each named "
  "above; they stay in ${RECORD} for the next uninstall, which takes off "
  "those no longer there. What you can do, then run the uninstall again:"
  "${advice}")
