# cmake --install: the executable in a private folder, the data beside it
# under share/, a launcher on PATH that runs the game from a per-user working
# folder, desktop integration, and a Debian package made with CPack.
include(GNUInstallDirs)

set(QS_APP_ID org.quarrystone.Quarrystone)
set(QS_DIST ${CMAKE_SOURCE_DIR}/dist)
set(QS_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
set(QS_GAME_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quarrystone)
set(QS_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/quarrystone)
# A package's own files are never under another name in share/doc.
set(QS_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/quarrystone)
# The packaged tree must not depend on the umask of whoever builds it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS quarrystone RUNTIME DESTINATION ${QS_GAME_INSTALL_DIR})
install(FILES ${GAME_DIR}/resources.zip DESTINATION ${QS_DATA_INSTALL_DIR})
install(FILES ${GAME_DIR}/sound/music.mp3 DESTINATION ${QS_DATA_INSTALL_DIR}/sound)

# The launcher finds the game and its data relative to itself, so the same
# script works from any prefix, a DESTDIR or an unpacked package.
file(RELATIVE_PATH QS_BIN_TO_GAME ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/quarrystone)
file(RELATIVE_PATH QS_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/quarrystone)
configure_file(${QS_DIST}/quarrystone.in ${QS_DIST_OUT}/quarrystone @ONLY)
install(PROGRAMS ${QS_DIST_OUT}/quarrystone DESTINATION ${CMAKE_INSTALL_BINDIR})

# Desktop integration.
install(FILES ${QS_DIST}/${QS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QS_DIST}/${QS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(QS_ICON_DIR ${QS_DIST_OUT}/icons)
set(QS_ICONS
  ${QS_ICON_DIR}/48x48/apps/${QS_APP_ID}.png
  ${QS_ICON_DIR}/128x128/apps/${QS_APP_ID}.png
  ${QS_ICON_DIR}/scalable/apps/${QS_APP_ID}.svg)
add_custom_command(OUTPUT ${QS_ICONS}
  COMMAND ${PYTHON3} ${TOOLS}/make_app_icon.py --out ${QS_ICON_DIR} --name ${QS_APP_ID}
  DEPENDS ${TOOLS}/make_app_icon.py ${TOOLS}/game_sources.py
  COMMENT "Drawing the application icon")

# Manual page (with this version and the release date of dist/changelog)
# and changelog, compressed reproducibly (no name, no time).
set(QS_MAN_PAGE ${QS_DIST_OUT}/man/quarrystone.6)
configure_file(${QS_DIST}/quarrystone.6.in ${QS_MAN_PAGE} @ONLY)
set(QS_MAN_GZ ${QS_DIST_OUT}/quarrystone.6.gz)
set(QS_CHANGELOG_GZ ${QS_DIST_OUT}/changelog.gz)
foreach(pair "${QS_MAN_PAGE};${QS_MAN_GZ}" "${QS_CHANGELOG};${QS_CHANGELOG_GZ}")
  list(GET pair 0 source)
  list(GET pair 1 output)
  string(REGEX REPLACE "\\.gz$" "" plain ${output})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND gzip -9nf ${plain}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${QS_ICONS} ${QS_MAN_GZ} ${QS_CHANGELOG_GZ})

foreach(size 48x48 128x128 scalable)
  install(DIRECTORY ${QS_ICON_DIR}/${size} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
endforeach()
install(FILES ${QS_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${QS_DIST}/copyright ${QS_CHANGELOG_GZ} DESTINATION ${QS_DOC_INSTALL_DIR})
install(FILES ${QS_DIST}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME quarrystone)

# The Debian package: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarrystone)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quarrystone developers")
set(CPACK_PACKAGE_CONTACT "The Quarrystone developers <dev@quarrystone.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small single-player game set in an old stone quarry")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quarrystone opens one window and leads from a splash screen to a title
screen, a main menu, an options panel and the character sheet of a stone
cutter, with looping background music that can be switched off. It runs
full-screen or in a window, with software or OpenGL rendering.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://quarrystone.org/)
# Library dependencies come from dpkg-shlibdeps; the launcher needs only
# the shell and coreutils, which every system has.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Every file in the package carries the release's time, not the build's.
set(QS_CPACK_PROJECT_CONFIG ${CMAKE_BINARY_DIR}/CPackProjectConfig.cmake)
file(WRITE ${QS_CPACK_PROJECT_CONFIG} "set(ENV{SOURCE_DATE_EPOCH} ${QS_SOURCE_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${QS_CPACK_PROJECT_CONFIG})
include(CPack)
