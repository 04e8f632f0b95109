# Who may set the clock, and how, once the package is installed: the rights
# that checks.bash expects in the test machine and that scripts/debian-package
# checks on this machine, kept here alone so that a change of the package's
# rights model changes this file and no check. docs/linux.md's table of the
# package says the same.

# Every installed file whose rights matter: path, mode, owner, group, and its
# file capabilities as getcap prints them after the path (- for none).
# Anyone runs Zentrik, which holds no right; root and the group meridane
# alone run the clock-step program, which holds the right to set the clock.
installed_files=(
  "/usr/bin/Zentrik 755 root root -"
  "/usr/libexec/meridane/meridane-step-clock 750 root meridane cap_sys_time=ep"
  "/usr/libexec/meridane/meridane-chrony-socket 755 root root -"
  "/etc/default/meridane 644 root root -"
)
program=/usr/bin/Zentrik
step_program=/usr/libexec/meridane/meridane-step-clock

# The services' user: a system user in these groups besides its own.
service_user=meridane
service_groups=(dialout)

# A member of the group meridane sets the clock through the step program; a
# user outside it runs Zentrik and is refused the clock. What the program
# says then (exit 3): the status, and the advice for a user outside the
# group, and for a process that may gain no right (no_new_privs), which the
# step program's file capability cannot help.
refusal_status="System Time set error. Please check user access level."
outsider_advice="Setting the clock is for root and the group meridane, whose members alone may run $step_program"
no_new_privileges_advice="may gain neither (no_new_privs"

# The capabilities each service's process holds (CapEff in /proc/PID/status,
# hexadecimal): CAP_SYS_TIME (bit 25) for the timer's synchronisation, which
# sets the clock itself with it, none for the feed to chrony.
sync_service_capabilities=0000000002000000
feed_service_capabilities=0000000000000000

# The real-time priority (SCHED_FIFO) the services' LimitRTPRIO lets the
# thread that reads the receiver take.
reader_realtime_priority=40
