# make install: the game, its data, a menu entry and an icon under one prefix. The installed
# game finds its data beside its own bin folder, so the prefix can be anywhere.
include(GNUInstallDirs)

if(TARGET tolvane)
  install(TARGETS tolvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The pack without what only developers look at (previews, build stamps) and the icon, which
# goes where desktops look for it.
install(DIRECTORY ${TOLVANE_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvane
  PATTERN preview EXCLUDE
  PATTERN desktop EXCLUDE
  PATTERN ".*" EXCLUDE)

set(_icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${TOLVANE_ASSET_DIR}/desktop/tolvane.png DESTINATION ${_icon_dir})

# The entry names the program and icon by full path, taken at install time, so that
# `cmake --install --prefix P` writes P into it and a prefix off the menu's search path still
# starts the game.
install(CODE "
  set(_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  set(TOLVANE_INSTALLED_PROGRAM \"\${_prefix}/${CMAKE_INSTALL_BINDIR}/tolvane\")
  set(TOLVANE_INSTALLED_ICON \"\${_prefix}/${_icon_dir}/tolvane.png\")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/tolvane.desktop.in
    \"\$ENV{DESTDIR}\${_prefix}/${CMAKE_INSTALL_DATADIR}/applications/tolvane.desktop\" @ONLY)
  message(STATUS \"Installing: \$ENV{DESTDIR}\${_prefix}/${CMAKE_INSTALL_DATADIR}/applications/tolvane.desktop\")
")
