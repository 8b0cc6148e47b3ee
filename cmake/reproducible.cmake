# The same tree builds the same bytes in any folder, on any day.
#
# The release's date is the last entry's in dist/changelog: it is the time
# stamped on every file of the Debian package (SOURCE_DATE_EPOCH, set for
# CPack when it runs) and the date the manual page shows.
set(QS_CHANGELOG ${CMAKE_SOURCE_DIR}/dist/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QS_CHANGELOG})
file(STRINGS ${QS_CHANGELOG} QS_CHANGELOG_TRAILER REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" QS_CHANGELOG_DATE "${QS_CHANGELOG_TRAILER}")
execute_process(
  COMMAND ${PYTHON3} -c "import email.utils, sys; d = email.utils.parsedate_to_datetime(sys.argv[1]); print('%d;%s' % (d.timestamp(), d.date()), end='')" "${QS_CHANGELOG_DATE}"
  OUTPUT_VARIABLE QS_RELEASE RESULT_VARIABLE failed)
if(failed OR NOT QS_RELEASE MATCHES "^[0-9]+;")
  message(FATAL_ERROR "dist/changelog: no date in its last entry's trailer line (\"${QS_CHANGELOG_TRAILER}\")")
endif()
list(GET QS_RELEASE 0 QS_SOURCE_DATE_EPOCH)
list(GET QS_RELEASE 1 QS_RELEASE_DATE)

# No build or source path in what the compiler writes (debug information,
# __FILE__), and so none in the linker's build ID either. The build folder
# may lie inside the source tree, so its map must win there: gcc takes the
# last that matches, clang the longest.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=. -Wdate-time)
