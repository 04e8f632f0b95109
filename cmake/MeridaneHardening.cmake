# Debian's hardening flags for every target, as dpkg-buildflags gives them to
# each package's build (hardening=+all: stack protector, _FORTIFY_SOURCE,
# format checks, full RELRO with BIND_NOW; GCC makes PIE itself), so that the
# Debian package built from this build folder (cpack -G DEB) and the programs
# the tests run are the same hardened programs. Only the hardening: the
# optimisation and debugging flags stay the build type's, and Debian's
# reproducibility flags are for its own build paths. dpkg-buildflags also
# takes a packager's DEB_*FLAGS_* from the environment. Builds with
# sanitizers or for fuzzing keep their own instrumentation; a Debug build
# keeps _FORTIFY_SOURCE out, which needs optimisation.
option(MERIDANE_HARDENING "Build with dpkg-buildflags' hardening flags where it is installed" ON)
find_program(MERIDANE_DPKG_BUILDFLAGS dpkg-buildflags)

function(meridane_dpkg_buildflags variable flag)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            "DEB_${flag}_MAINT_STRIP=-g -O2" ${MERIDANE_DPKG_BUILDFLAGS} --get ${flag}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${variable} ${flags} PARENT_SCOPE)
endfunction()

if(MERIDANE_HARDENING AND MERIDANE_DPKG_BUILDFLAGS AND NOT MERIDANE_SANITIZE AND NOT MERIDANE_FUZZ)
  meridane_dpkg_buildflags(meridane_cppflags CPPFLAGS)
  meridane_dpkg_buildflags(meridane_cxxflags CXXFLAGS)
  meridane_dpkg_buildflags(meridane_ldflags LDFLAGS)
  list(JOIN meridane_cppflags " " shown_cppflags)
  list(JOIN meridane_cxxflags " " shown_cxxflags)
  list(JOIN meridane_ldflags " " shown_ldflags)
  message(STATUS "Hardening (dpkg-buildflags): ${shown_cppflags} ${shown_cxxflags} ${shown_ldflags}")
  foreach(flag IN LISTS meridane_cppflags)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
  endforeach()
  add_compile_options(${meridane_cxxflags})
  add_link_options(${meridane_ldflags})
endif()
