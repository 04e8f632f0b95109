# Run by cmake --install: writes the units with the installed program's full
# path and installs them with the services' user definition.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(MERIDANE_EXECUTABLE "${prefix}/${MERIDANE_BINDIR}/Zentrik")
if(prefix STREQUAL "/usr")
  set(unit_dir "${MERIDANE_SYSTEM_UNIT_DIR}")
  set(sysusers_dir "${MERIDANE_SYSTEM_SYSUSERS_DIR}")
else()
  set(unit_dir "${prefix}/lib/systemd/system")
  set(sysusers_dir "${prefix}/lib/sysusers.d")
endif()

foreach(unit meridane-feed-chrony.service meridane-feed-shm@.service meridane-sync.service)
  configure_file("${MERIDANE_UNITS_SOURCE_DIR}/${unit}.in" "${MERIDANE_UNITS_BINARY_DIR}/${unit}" @ONLY)
  file(INSTALL "${MERIDANE_UNITS_BINARY_DIR}/${unit}" DESTINATION "${unit_dir}")
endforeach()
file(INSTALL "${MERIDANE_UNITS_SOURCE_DIR}/meridane-sync.timer" DESTINATION "${unit_dir}")
file(INSTALL "${MERIDANE_UNITS_SOURCE_DIR}/meridane.sysusers" DESTINATION "${sysusers_dir}"
     RENAME meridane.conf)
