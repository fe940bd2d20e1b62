# Where `cmake --install` (and `make install`) puts the game: the programs,
# the splash picture made at build time, the desktop entry, the icons, the
# AppStream metainfo and the manual pages. Nothing of the build tree is
# needed afterwards. The Debian package moves the programs to games/ and the
# data to share/games/quorvane, as Debian keeps its games.
# QV_INSTALL_BINDIR, where the programs go, is set in CMakeLists.txt beside
# the window module's place, which is found from it.
include(GNUInstallDirs)
set(QV_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quorvane CACHE STRING "Where the game's data goes, below the prefix")

# The game finds its data from where it runs, so an install moved as a whole
# (or one into a DESTDIR) still has its splash picture.
cmake_path(ABSOLUTE_PATH QV_INSTALL_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE qv_data_full)
file(RELATIVE_PATH QV_DATA_FROM_BIN "${qv_bin_full}" "${qv_data_full}")
target_compile_definitions(quorvane PRIVATE QV_DATA_FROM_BIN="${QV_DATA_FROM_BIN}")

install(TARGETS quorvane dari8-paths RUNTIME DESTINATION ${QV_INSTALL_BINDIR})
install(FILES ${QV_SPLASH} DESTINATION ${QV_INSTALL_DATADIR} PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/org.quorvane.Quorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/org.quorvane.Quorvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${QV_ICONS}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/quorvane.6 ${CMAKE_SOURCE_DIR}/desktop/dari8-paths.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
