# The Debian package, built from the install rules by CPack: cpack -G DEB in
# the build folder gives meridane_<version>_amd64.deb.
#
# Every file is installed as by cmake --install, the programs 0755; the
# package's postinst makes the clock-step program 0750, group meridane, and
# grants the right to set the clock to that file alone, so that anyone runs
# Zentrik and only root and the group's members set the clock. It also makes
# the services' user. /etc/default/meridane is a conffile. Nothing enables or
# starts a unit; the prerm stops them on removal, and a purge removes their
# enablement and state. The list of what the package installs, with modes and
# capabilities, is scripts/debian-package's checks and docs/linux.md.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME meridane)
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_CONTACT "Tarnwick <meridane@tarnwick.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keeps the clock right from a GPS receiver")
set(CPACK_PACKAGE_DESCRIPTION
    "Meridane sets the computer's clock from the NMEA 0183 time sentences of a GPS
receiver on a serial port, without a network, and shows the receiver's raw
traffic. It runs as a window in the notification area, as a command, as a
systemd timer that sets the clock every few minutes, or as a service that
feeds the receiver's time to chrony, which disciplines the clock and serves
it to the network.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# /usr/bin/Zentrik, /usr/share/..., and paths in the desktop entry and the
# units that name them, as installed: the install rules run with the prefix
# /usr into a staging DESTDIR.
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
# The libraries the program links (Qt, the C++ runtime) come from
# dpkg-shlibdeps; the postinst's tools from the rest.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, libcap2-bin, passwd")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, xchm")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "chrony, gpsd")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/prerm ${PROJECT_SOURCE_DIR}/packaging/debian/postrm
    ${PROJECT_SOURCE_DIR}/packaging/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(GNUInstallDirs)

# What Debian asks of every package's documentation folder.
set(meridane_doc_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging/doc)
file(MAKE_DIRECTORY ${meridane_doc_dir})
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog ${meridane_doc_dir}/changelog @ONLY)
# gzip writes beside its input rather than over it: the configured changelog
# is this command's input and must outlive it, or the next build has nothing
# to make the .gz from.
add_custom_command(
  OUTPUT ${meridane_doc_dir}/changelog.gz
  COMMAND sh -c "gzip -9nc changelog > changelog.gz"
  WORKING_DIRECTORY ${meridane_doc_dir}
  DEPENDS ${meridane_doc_dir}/changelog
  VERBATIM)
add_custom_target(meridane_package_docs ALL DEPENDS ${meridane_doc_dir}/changelog.gz)
install(FILES ${meridane_doc_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/meridane)

include(CPack)
