# Run by CPack on the staged files before it packs them: Debian wants manual
# pages and the changelog compressed, without a time stamp in the gzip
# header, so that the package comes out the same every time.
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE manual_pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.1")
foreach(page IN LISTS manual_pages)
  execute_process(COMMAND "${GZIP}" -9n "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB_RECURSE changelogs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/changelog")
foreach(changelog IN LISTS changelogs)
  execute_process(COMMAND "${GZIP}" -9n "${changelog}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
