# The record of what the installs from a build folder put in place, which
# the uninstall (packaging/uninstall.cmake) reads: RECORD,
# BUILD/install_record.txt, one entry a line, its fields separated by ";":
#
#   file;PATH;ROOT;REAL;SHA256   a file an install put in place
#   directory;PATH;ROOT;REAL     a directory an install had to make
#
# PATH is where the install put it, DESTDIR and all; ROOT the install's
# DESTDIR and prefix; REAL the path with every symlink resolved, as it was
# at the install; SHA256 the digest of the file's bytes as installed. An
# install adds its entries to those of the installs before it, a file's
# replacing an older one of the same path, a directory's kept as the first
# install that made it wrote it; the uninstall keeps only those it left in
# place. No path holds a ";" or a line feed: the install refuses them first
# (CMake's lists and this record, one entry a line, cannot carry them),
# so neither is a field of its own. The text is taken apart with string()
# alone, never as a list, which would join entries at a bracket.
#
# Run by the install's steps (packaging/install.cmake), with STEP:
#   start        before anything is written: refuses a DESTDIR or prefix
#                it cannot hold
#   directories  before the files of DIRECTORIES (relative to the prefix,
#                a list) are put in place: records those of them, and of
#                their parents, that are not there yet
#   files        the install's last step: records each file it put in place
# Included without STEP by the uninstall, for its functions.

# record_pop_line(TEXT LINE): the first line of the variable TEXT into LINE,
# taken off TEXT.
macro(record_pop_line text line)
  string(FIND "${${text}}" "\n" record_at)
  if(record_at EQUAL -1)
    set(${line} "${${text}}")
    set(${text} "")
  else()
    string(SUBSTRING "${${text}}" 0 ${record_at} ${line})
    math(EXPR record_at "${record_at} + 1")
    string(SUBSTRING "${${text}}" ${record_at} -1 ${text})
  endif()
endmacro()

# record_read_entry(LINE): the fields of an entry as entry_kind, entry_path,
# entry_root, entry_real and entry_sha256 (empty for a directory).
function(record_read_entry line)
  foreach(name entry_kind entry_path entry_root entry_real entry_sha256)
    string(FIND "${line}" ";" at)
    if(at EQUAL -1)
      set(${name} "${line}" PARENT_SCOPE)
      set(line "")
    else()
      string(SUBSTRING "${line}" 0 ${at} field)
      set(${name} "${field}" PARENT_SCOPE)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${line}" ${at} -1 line)
    endif()
  endforeach()
endfunction()

# record_root(DESTDIR ROOT): the install's DESTDIR, made absolute, and
# ROOT, that and the prefix.
function(record_root destdir_var root_var)
  set(destdir "$ENV{DESTDIR}")
  if(NOT destdir STREQUAL "")
    get_filename_component(destdir "${destdir}" ABSOLUTE)
    string(REGEX REPLACE "/$" "" destdir "${destdir}")
  endif()
  set(root "${destdir}${CMAKE_INSTALL_PREFIX}")
  if(root STREQUAL "")
    set(root "/")
  endif()
  set(${destdir_var} "${destdir}" PARENT_SCOPE)
  set(${root_var} "${root}" PARENT_SCOPE)
endfunction()

# record_real_path(PATH VAR): PATH with every symlink resolved, for a path
# that is not there yet too (its nearest existing parent resolved).
function(record_real_path path var)
  set(rest "")
  while(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
    get_filename_component(name "${path}" NAME)
    set(rest "/${name}${rest}")
    get_filename_component(parent "${path}" DIRECTORY)
    if(parent STREQUAL path)
      break()
    endif()
    set(path "${parent}")
  endwhile()
  file(REAL_PATH "${path}" real)
  string(REGEX REPLACE "/$" "" real "${real}")
  set(${var} "${real}${rest}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED STEP)
  return()
endif()

if(STEP STREQUAL "start")
  set(destdir "$ENV{DESTDIR}")
  foreach(name destdir CMAKE_INSTALL_PREFIX)
    if("${${name}}" MATCHES "[;\n]")
      if(name STREQUAL "destdir")
        set(what "DESTDIR")
      else()
        set(what "the prefix")
      endif()
      message(FATAL_ERROR "${what} holds a \";\" or a line feed, which the "
        "install cannot record whole; nothing was installed. Choose a "
        "path without them.")
    endif()
  endforeach()
  return()
endif()

record_root(destdir root)
if(EXISTS "${RECORD}")
  file(READ "${RECORD}" record)
else()
  set(record "")
endif()

if(STEP STREQUAL "directories")
  string(REGEX REPLACE "/$" "" base "${root}")
  foreach(relative IN LISTS DIRECTORIES)
    get_filename_component(directory "${base}/${relative}" ABSOLUTE)
    # The directory, and each parent of it that is not there either.
    while(NOT EXISTS "${directory}" AND NOT IS_SYMLINK "${directory}")
      string(FIND "\n${record}" "\ndirectory;${directory};" at)
      if(at EQUAL -1)
        record_real_path("${directory}" real)
        string(APPEND record "directory;${directory};${root};${real}\n")
      endif()
      get_filename_component(parent "${directory}" DIRECTORY)
      if(parent STREQUAL directory)
        break()
      endif()
      set(directory "${parent}")
    endwhile()
  endforeach()
elseif(STEP STREQUAL "files")
  string(REPLACE ";" "\n" installed "${CMAKE_INSTALL_MANIFEST_FILES}")
  while(NOT installed STREQUAL "")
    record_pop_line(installed file)
    if(file STREQUAL "")
      continue()
    endif()
    set(path "${destdir}${file}")
    file(REAL_PATH "${path}" real)
    file(SHA256 "${path}" sha256)
    # An older entry of the same path goes: the file now holds these bytes.
    string(FIND "\n${record}" "\nfile;${path};" at)
    if(NOT at EQUAL -1)
      string(SUBSTRING "${record}" ${at} -1 after)
      string(FIND "${after}" "\n" end)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${after}" ${end} -1 after)
      string(SUBSTRING "${record}" 0 ${at} record)
      string(APPEND record "${after}")
    endif()
    string(APPEND record "file;${path};${root};${real};${sha256}\n")
  endwhile()
else()
  message(FATAL_ERROR "install-record.cmake: no step ${STEP}")
endif()
file(WRITE "${RECORD}" "${record}")
