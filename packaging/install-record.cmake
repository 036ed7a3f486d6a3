# The record of what the installs from a build folder put in place, which
# the uninstall (packaging/uninstall.cmake) reads: RECORD,
# BUILD/install_record.txt, one entry a line, its fields separated by ";":
#
#   file;PATH;ROOT;REAL;SHA256   a file an install put in place
#   directory;PATH;ROOT;REAL     a directory an install, or CMake, made
#
# PATH is where the install put it, DESTDIR and all; ROOT the install's
# DESTDIR and prefix; REAL the path with every symlink resolved, as it was
# at the install; SHA256 the digest of the file's bytes as installed. Each
# path is absolute and physical, resolved as the kernel resolved it when
# the install wrote there (relative to the folder the install ran in,
# through every symlink, ".." after one included), so PATH and REAL are
# the same; a record of an older install may hold a PATH as given. An
# install adds its entries to those of the installs before it, a file's
# replacing an older one of the same path, a directory's kept as the first
# install that made it wrote it; the uninstall keeps only those it left in
# place. No path holds a ";", a line feed or a backslash: the install
# refuses them first (CMake's lists and this record cannot carry the first
# two, and CMake turns a backslash into a slash in some paths and not in
# others), so neither is a field of its own. The text is taken apart with
# string() alone, never as a list, which would join entries at a bracket.
#
# Run by the install's steps (packaging/install.cmake), with STEP:
#   start        before anything is written: refuses a DESTDIR or prefix
#                it cannot hold, and makes a relative prefix absolute
#   directories  before the files of DIRECTORIES (relative to the prefix,
#                a list) are put in place: makes each of them, and each
#                folder on the way, that is not there yet, as CMake would,
#                and records those it made
#   files        after each file is put in place: records the files that
#                the install put in place since this step last ran
# A step that fails records first what the install put in place so far.
# Included without STEP by the uninstall, for its functions.
cmake_policy(VERSION 3.20)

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

# record_next(TEXT): the next entry of the record text in the variable
# TEXT, taken off it: the line as entry_line (empty when TEXT holds no
# more) and its fields as entry_kind, entry_path, entry_root, entry_real
# and entry_sha256 (empty for a directory). The one walk of the record.
macro(record_next text)
  set(entry_line "")
  while(entry_line STREQUAL "" AND NOT ${text} STREQUAL "")
    record_pop_line(${text} entry_line)
  endwhile()
  set(record_rest "${entry_line}")
  foreach(record_field entry_kind entry_path entry_root entry_real entry_sha256)
    string(FIND "${record_rest}" ";" record_at)
    if(record_at EQUAL -1)
      set(${record_field} "${record_rest}")
      set(record_rest "")
    else()
      string(SUBSTRING "${record_rest}" 0 ${record_at} ${record_field})
      math(EXPR record_at "${record_at} + 1")
      string(SUBSTRING "${record_rest}" ${record_at} -1 record_rest)
    endif()
  endforeach()
endmacro()

# record_physical(PATH VAR): the absolute PATH as the kernel resolves it:
# its longest part that is there with every symlink resolved, and the
# names after that part as they are. (file(REAL_PATH) takes ".." away
# before it resolves a symlink, so realpath does it.)
function(record_physical path var)
  set(rest "")
  while(NOT EXISTS "${path}")
    string(FIND "${path}" "/" at REVERSE)
    string(SUBSTRING "${path}" ${at} -1 name)
    set(rest "${name}${rest}")
    string(SUBSTRING "${path}" 0 ${at} path)
    if(path STREQUAL "")
      set(path "/")
    endif()
  endwhile()
  execute_process(COMMAND realpath -- "${path}" OUTPUT_VARIABLE real
    RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "realpath could not resolve ${path}")
  endif()
  string(REGEX REPLACE "/$" "" real "${real}")
  set(${var} "${real}${rest}" PARENT_SCOPE)
endfunction()

# record_root(DESTDIR ROOT): the install's DESTDIR, absolute (relative to
# the folder the install runs in, as CMake takes it), and ROOT, that and
# the prefix, neither yet resolved.
function(record_root destdir_var root_var)
  set(destdir "$ENV{DESTDIR}")
  if(NOT destdir STREQUAL "" AND NOT IS_ABSOLUTE "${destdir}")
    set(destdir "${CMAKE_CURRENT_SOURCE_DIR}/${destdir}")
  endif()
  string(REGEX REPLACE "/$" "" destdir "${destdir}")
  set(root "${destdir}${CMAKE_INSTALL_PREFIX}")
  if(root STREQUAL "")
    set(root "/")
  endif()
  set(${destdir_var} "${destdir}" PARENT_SCOPE)
  set(${root_var} "${root}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED STEP)
  return()
endif()

if(STEP STREQUAL "start")
  foreach(what DESTDIR "the prefix")
    if(what STREQUAL "DESTDIR")
      set(path "$ENV{DESTDIR}")
    else()
      set(path "${CMAKE_INSTALL_PREFIX}")
    endif()
    # CMake reads the first two as list separators or line ends, and turns
    # a backslash, or a "~" at the start, into something else.
    set(why "")
    if(path MATCHES ";")
      set(why "a \";\"")
    elseif(path MATCHES "\n")
      set(why "a line feed")
    elseif(path MATCHES "[\\]")
      set(why "a backslash")
    elseif(path MATCHES "^~")
      set(why "a \"~\" at its start")
    endif()
    if(NOT why STREQUAL "")
      message(FATAL_ERROR "${what} holds ${why}, which the install cannot "
        "record as CMake writes it; nothing was installed. Choose a path "
        "without \";\", line feeds and backslashes, that does not start "
        "with \"~\".")
    endif()
  endforeach()
  if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_PREFIX}")
    if(NOT "$ENV{DESTDIR}" STREQUAL "")
      message(FATAL_ERROR "the prefix ${CMAKE_INSTALL_PREFIX} is relative, "
        "which CMake does not take with DESTDIR; nothing was installed. "
        "Give an absolute prefix.")
    endif()
    # From the folder the install runs in; so the installed README names
    # it too.
    set(CMAKE_INSTALL_PREFIX "${CMAKE_CURRENT_SOURCE_DIR}/${CMAKE_INSTALL_PREFIX}")
  endif()
  return()
endif()

record_root(destdir root)
if(EXISTS "${RECORD}")
  file(READ "${RECORD}" record)
else()
  set(record "")
endif()

# record_has(KIND PATH VAR): VAR true when the record holds an entry of
# KIND for PATH.
function(record_has kind path var)
  set(${var} FALSE PARENT_SCOPE)
  set(text "${record}")
  record_next(text)
  while(NOT entry_line STREQUAL "")
    if(entry_kind STREQUAL kind AND entry_path STREQUAL path)
      set(${var} TRUE PARENT_SCOPE)
      return()
    endif()
    record_next(text)
  endwhile()
endfunction()

if(STEP STREQUAL "directories")
  foreach(relative IN LISTS DIRECTORIES)
    # Each folder from the root down, as CMake makes them: one for each
    # "/", and the whole path.
    set(path "${root}/${relative}")
    string(LENGTH "${path}" length)
    set(at 1)
    while(at LESS_EQUAL length)
      string(SUBSTRING "${path}" ${at} -1 after)
      string(FIND "${after}" "/" next)
      if(next EQUAL -1)
        set(at ${length})
      else()
        math(EXPR at "${at} + ${next}")
      endif()
      string(SUBSTRING "${path}" 0 ${at} directory)
      math(EXPR at "${at} + 1")
      if(EXISTS "${directory}")
        continue()
      endif()
      execute_process(COMMAND mkdir -- "${directory}" RESULT_VARIABLE status
        ERROR_VARIABLE error)
      if(NOT status EQUAL 0)
        file(WRITE "${RECORD}" "${record}")
        message(FATAL_ERROR "could not make ${directory}: ${error}")
      endif()
      record_physical("${directory}" real)
      record_has(directory "${real}" recorded)
      if(NOT recorded)
        record_physical("${root}" real_root)
        string(APPEND record "directory;${real};${real_root};${real}\n")
      endif()
    endwhile()
  endforeach()
elseif(STEP STREQUAL "files")
  if(NOT DEFINED POSCOMPARE_RECORDED)
    set(POSCOMPARE_RECORDED 0)
  endif()
  # The manifest as lines, never as a list (see above); those the step
  # recorded before skipped.
  string(REPLACE ";" "\n" installed "${CMAKE_INSTALL_MANIFEST_FILES}")
  record_physical("${root}" real_root)
  set(index 0)
  while(NOT installed STREQUAL "")
    record_pop_line(installed file)
    math(EXPR index "${index} + 1")
    if(index LESS_EQUAL POSCOMPARE_RECORDED OR file STREQUAL "")
      continue()
    endif()
    set(path "${destdir}${file}")
    if(NOT IS_ABSOLUTE "${path}")
      set(path "${CMAKE_CURRENT_SOURCE_DIR}/${path}")
    endif()
    record_physical("${path}" real)
    file(SHA256 "${real}" sha256)
    # An older entry of the same path goes: the file now holds these bytes.
    set(text "${record}")
    set(record "")
    record_next(text)
    while(NOT entry_line STREQUAL "")
      if(NOT (entry_kind STREQUAL "file" AND entry_path STREQUAL real))
        string(APPEND record "${entry_line}\n")
      endif()
      record_next(text)
    endwhile()
    string(APPEND record "file;${real};${real_root};${real};${sha256}\n")
  endwhile()
  set(POSCOMPARE_RECORDED ${index})
else()
  message(FATAL_ERROR "install-record.cmake: no step ${STEP}")
endif()
file(WRITE "${RECORD}" "${record}")
