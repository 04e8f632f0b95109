# The UTC day this build's source was made: a floor under every time that a
# receiver which truly knows the time can report.
#
# Not the compiler's __DATE__, which makes every build differ from the last
# and every cached object stale each day. In order of preference:
# SOURCE_DATE_EPOCH when the environment sets it (reproducible builds), the
# date of the newest commit when the source is a Git checkout, and the day
# CMake configures otherwise. The value is taken when CMake configures.
function(meridane_build_date year_var month_var day_var)
  set(epoch "")
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  else()
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(
        COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE commit_epoch
        OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE git_result
        ERROR_QUIET)
      if(git_result EQUAL 0 AND commit_epoch MATCHES "^[0-9]+$")
        set(epoch "${commit_epoch}")
      endif()
    endif()
  endif()

  # string(TIMESTAMP) reads SOURCE_DATE_EPOCH in place of the current time.
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(had_epoch FALSE)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(had_epoch TRUE)
  endif()
  if(epoch)
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  endif()
  string(TIMESTAMP year "%Y" UTC)
  string(TIMESTAMP month "%m" UTC)
  string(TIMESTAMP day "%d" UTC)
  if(had_epoch)
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()

  # Without leading zeros, which C++ would read as octal.
  math(EXPR month "${month}")
  math(EXPR day "${day}")
  set(${year_var} ${year} PARENT_SCOPE)
  set(${month_var} ${month} PARENT_SCOPE)
  set(${day_var} ${day} PARENT_SCOPE)
endfunction()
