# Run by CPack on the staged files before it packs them. Debian wants manual
# pages and the changelog compressed; gzip -n leaves the name and time stamp
# out of the header.
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE manual_pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.1")
file(GLOB_RECURSE changelogs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/changelog")
foreach(doc IN LISTS manual_pages changelogs)
  execute_process(COMMAND "${GZIP}" -9n "${doc}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# The staged files and directories carry the times they were installed or
# made at; with SOURCE_DATE_EPOCH set, every one of them gets that time
# instead, so that the package comes out the same from the same sources.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -exec
            touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()
