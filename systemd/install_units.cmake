# Run by cmake --install: writes the units with the installed files' full
# paths and installs them with the services' user definition, their settings
# file and the check that opens chronyd's socket to the feed.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(MERIDANE_EXECUTABLE "${prefix}/${MERIDANE_BINDIR}/Zentrik")
set(MERIDANE_LIBEXEC_DIR "${prefix}/${MERIDANE_LIBEXECDIR}/meridane")
if(prefix STREQUAL "/usr")
  set(unit_dir "${MERIDANE_SYSTEM_UNIT_DIR}")
  set(sysusers_dir "${MERIDANE_SYSTEM_SYSUSERS_DIR}")
  set(defaults_dir "/etc/default")
else()
  set(unit_dir "${prefix}/lib/systemd/system")
  set(sysusers_dir "${prefix}/lib/sysusers.d")
  set(defaults_dir "${prefix}/etc/default")
endif()
set(MERIDANE_DEFAULTS_FILE "${defaults_dir}/meridane")

foreach(unit meridane-feed-chrony.service meridane-feed-shm@.service meridane-sync.service)
  configure_file("${MERIDANE_UNITS_SOURCE_DIR}/${unit}.in" "${MERIDANE_UNITS_BINARY_DIR}/${unit}" @ONLY)
  file(INSTALL "${MERIDANE_UNITS_BINARY_DIR}/${unit}" DESTINATION "${unit_dir}")
endforeach()
file(INSTALL "${MERIDANE_UNITS_SOURCE_DIR}/meridane-sync.timer" DESTINATION "${unit_dir}")
file(INSTALL "${MERIDANE_UNITS_SOURCE_DIR}/meridane.sysusers" DESTINATION "${sysusers_dir}"
     RENAME meridane.conf)
file(INSTALL "${MERIDANE_UNITS_SOURCE_DIR}/meridane-chrony-socket" DESTINATION "${MERIDANE_LIBEXEC_DIR}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The administrator's settings: written once, never over an edited file (the
# package's copy is a conffile, which dpkg keeps the same way).
if(NOT EXISTS "$ENV{DESTDIR}${MERIDANE_DEFAULTS_FILE}")
  file(INSTALL "${MERIDANE_UNITS_SOURCE_DIR}/meridane.default" DESTINATION "${defaults_dir}" RENAME meridane
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
