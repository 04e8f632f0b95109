# Strict warnings for the project's own targets only, as errors with
# MERIDANE_WERROR; third-party headers (Qt, GoogleTest) come in as system
# includes and stay quiet.
function(meridane_strict_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wcast-align
    -Wimplicit-fallthrough)
  if(MERIDANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # The sanitizers' instrumentation makes GCC see uninitialised reads inside
  # the standard library (std::regex, std::function) that are not there; the
  # ordinary build keeps the warning.
  if(MERIDANE_SANITIZE)
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
endfunction()
