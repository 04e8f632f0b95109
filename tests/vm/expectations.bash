# Who may set the clock, and how, once the package is installed: the rights
# the checks in checks.bash expect, kept here alone so that a change of the
# package's rights model changes this file and no check.

# The program as installed: mode, owner and group, and its file capabilities
# (getcap's words after the path).
program=/usr/bin/Zentrik
program_stat="750 root meridane"
program_capabilities="cap_sys_time=ep"

# The services' user: a system user in these groups besides its own.
service_user=meridane
service_groups=(dialout)

# A member of the group meridane runs the program with the right to set the
# clock. A user outside it:
#   refused-to-run   may not run the program at all (0750): the shell's 126
#                    and the system's "Permission denied"
#   refused-to-set   runs it and is refused the clock: exit 3 and the advice
outsider=refused-to-run

# What the program says when the clock is refused (exit 3): the status, and
# a pattern of the advice on how this system grants the right.
refusal_status="System Time set error. Please check user access level."
refusal_advice="CAP_SYS_TIME"

# The capabilities each service's process holds (CapEff in /proc/PID/status,
# hexadecimal): CAP_SYS_TIME (bit 25) for the timer's synchronisation, none
# for the feed to chrony.
sync_service_capabilities=0000000002000000
feed_service_capabilities=0000000000000000
