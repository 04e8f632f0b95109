# Run by cmake --install: writes the desktop entry and the autostart command
# with the installed program's full path and installs them.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(MERIDANE_EXECUTABLE "${prefix}/${MERIDANE_BINDIR}/Zentrik")
# The desktop entry starts the program here, where the Help button finds
# Zentrik.chm.
set(MERIDANE_HELP_DIR "${prefix}/${MERIDANE_DATADIR}/meridane")

configure_file("${MERIDANE_DESKTOP_SOURCE_DIR}/meridane.desktop.in" "${MERIDANE_DESKTOP_BINARY_DIR}/meridane.desktop"
               @ONLY)
configure_file("${MERIDANE_DESKTOP_SOURCE_DIR}/meridane-autostart.in"
               "${MERIDANE_DESKTOP_BINARY_DIR}/meridane-autostart" @ONLY)
file(INSTALL "${MERIDANE_DESKTOP_BINARY_DIR}/meridane.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${MERIDANE_DATADIR}/applications")
file(INSTALL "${MERIDANE_DESKTOP_BINARY_DIR}/meridane-autostart"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${MERIDANE_BINDIR}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
