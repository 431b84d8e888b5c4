# cmake --install and the Debian package (cpack -G DEB in the build folder).
# The layout of a Debian game: the programs in games/, the data in
# share/games/orbitane/, the rest where the desktop looks for it.
set(ORBITANE_DATA_SUBDIR share/games/orbitane)
set(DIST_OUT ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${DIST_OUT})
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The installed game runs on sdl12-compat where Debian 12 keeps it, beside
# classic SDL 1.2, in a folder of its own: a RUNPATH names that folder, so
# that the loader takes libSDL-1.2.so.0 from it when the package
# libsdl1.2-compat (recommended) is installed, and classic's from the
# system's folder when it is not; LD_LIBRARY_PATH still comes first, for a
# player who picks the other one. On Debian 13 the system's SDL 1.2 is
# sdl12-compat itself. A separate link, so the game in the build folder,
# which the tests run on either library by LD_LIBRARY_PATH, has no RUNPATH
# (CMake would pad its RUNPATH with empty entries, the working folder, to
# make room for the one it writes at install time).
set(ORBITANE_SDL12_COMPAT_DIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/sdl12-compat)
add_executable(orbitane_installed ${CMAKE_SOURCE_DIR}/src/app/entry.cpp)
target_link_libraries(orbitane_installed PRIVATE orbitane_app)
set_target_properties(orbitane_installed PROPERTIES OUTPUT_NAME orbitane RUNTIME_OUTPUT_DIRECTORY ${DIST_OUT}/bin
  BUILD_WITH_INSTALL_RPATH TRUE INSTALL_RPATH ${ORBITANE_SDL12_COMPAT_DIR})
install(TARGETS orbitane_installed DESTINATION games)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides RENAME orbitane DESTINATION share/lintian/overrides)
if(TARGET orbitane-sim)
  install(TARGETS orbitane-sim DESTINATION games)
endif()

# Shipped data only: the player's files that a played game folder may hold stay out.
install(DIRECTORY ${GAME_DIR}/images ${GAME_DIR}/sounds DESTINATION ${ORBITANE_DATA_SUBDIR}
  PATTERN ".*" EXCLUDE PATTERN "*.dat" EXCLUDE PATTERN "*.mp3.wav" EXCLUDE)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/maps/ DESTINATION ${ORBITANE_DATA_SUBDIR}/maps
  FILES_MATCHING PATTERN "*.txt")
install(FILES ${CMAKE_SOURCE_DIR}/maps/BALANCE.md DESTINATION ${ORBITANE_DATA_SUBDIR})
# The worked example, listed with the player's maps; a copy of their own shadows it.
install(FILES ${CMAKE_SOURCE_DIR}/docs/maps/Nightfall.txt DESTINATION ${ORBITANE_DATA_SUBDIR}/maps)

# Text files with the version and the data folder filled in.
set(ORBITANE_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${ORBITANE_DATA_SUBDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/net.orbitane.Orbitane.metainfo.xml.in
  ${DIST_OUT}/net.orbitane.Orbitane.metainfo.xml @ONLY)
install(FILES ${DIST_OUT}/net.orbitane.Orbitane.metainfo.xml DESTINATION share/metainfo)

# The menu entry names the program by its full path, so any prefix works;
# the prefix is known only at install time (cpack installs under /usr).
install(CODE "
  set(ORBITANE_EXEC \"\${CMAKE_INSTALL_PREFIX}/games/orbitane\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/orbitane.desktop.in\" \"${DIST_OUT}/orbitane.desktop\" @ONLY)
  file(INSTALL \"${DIST_OUT}/orbitane.desktop\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
")

# Replays are a file type of their own, which the menu entry opens; the
# package's triggers (shared-mime-info, desktop-file-utils) bring the
# system's databases up to date.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/orbitane-mime.xml RENAME orbitane.xml DESTINATION share/mime/packages)

# Manual pages and the package's changelog, compressed the Debian way
# (gzip -n: no time stamp, so the same sources give the same bytes).
set(GZIPPED)
foreach(page orbitane-sim.6 changelog)
  if(page STREQUAL "changelog")
    set(source ${CMAKE_CURRENT_LIST_DIR}/changelog.in)
  else()
    set(source ${CMAKE_CURRENT_LIST_DIR}/${page})
  endif()
  set(ORBITANE_DATA_DIR "/usr/${ORBITANE_DATA_SUBDIR}/")
  configure_file(${source} ${DIST_OUT}/${page} @ONLY)
  add_custom_command(OUTPUT ${DIST_OUT}/${page}.gz
    COMMAND gzip -9nf -k ${DIST_OUT}/${page}
    DEPENDS ${DIST_OUT}/${page} VERBATIM)
  list(APPEND GZIPPED ${DIST_OUT}/${page}.gz)
endforeach()
install(FILES ${DIST_OUT}/orbitane-sim.6.gz DESTINATION share/man/man6)
# orbitane.6 names the data folder, known only at install time, as the menu entry's program is.
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(ORBITANE_DATA_DIR \"\${CMAKE_INSTALL_PREFIX}/${ORBITANE_DATA_SUBDIR}/\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/orbitane.6\" \"${DIST_OUT}/orbitane.6\" @ONLY)
  execute_process(COMMAND gzip -9nf -k \"${DIST_OUT}/orbitane.6\" RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR \"gzip of orbitane.6 failed\")
  endif()
  file(INSTALL \"${DIST_OUT}/orbitane.6.gz\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/man/man6\")
")
install(FILES ${DIST_OUT}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION share/doc/orbitane)

# The desktop's icons, drawn by the asset generator.
set(ICON_OUT ${CMAKE_BINARY_DIR}/icons)
set(ICONS)
foreach(size 48 128 256)
  list(APPEND ICONS ${ICON_OUT}/${size}x${size}/apps/orbitane.png)
  install(FILES ${ICON_OUT}/${size}x${size}/apps/orbitane.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${ICONS}
  COMMAND orbitane-assetgen --icons ${ICON_OUT}
  DEPENDS orbitane-assetgen VERBATIM)
add_custom_target(desktop_files ALL DEPENDS ${ICONS} ${GZIPPED})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbitane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orbitane developers")
set(CPACK_PACKAGE_CONTACT "The Orbitane developers <orbitane@orbitane.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shoot down falling enemies with a mouse-aimed cannon")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_ORBITANE_BINARIES ${DIST_OUT}/bin/orbitane)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libsdl1.2-compat)
if(TARGET orbitane-sim)
  list(APPEND CPACK_ORBITANE_BINARIES ${GAME_DIR}/orbitane-sim)
endif()
set(CPACK_ORBITANE_SHLIBDEPS_DIR ${DIST_OUT}/shlibdeps)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orbitane.net/")
set(CPACK_PACKAGE_DESCRIPTION "Orbitane is a single-player shooting game played with the mouse alone.
A cannon at the bottom of the playfield shoots at enemies of eight kinds
falling from the top; a steady hand earns critical shots, and every kill
teaches the cannon's four skills. It has a tutorial, a campaign of ten
stages, three survival maps with hiscore tables, and custom maps written
as plain text files.")
# dpkg-deb's default, and quick: the images and sounds hardly shrink.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)
