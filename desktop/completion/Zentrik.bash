# Bash completion for Zentrik: its commands and options, the values they
# take, and port names (COM1 to COM16, the receivers plugged in, gpsd:// and
# any path, such as a link to a pseudo-terminal). Plain bash: it needs
# nothing of the bash-completion package.

_zentrik_options=(--sync-once --read-port --calibrate --feed-chrony --feed-shm --find --history --help --version
  --simulate --port --baud --parity --data --stop --sentence --zda-mode --dry-run --receiver-delay --one-line --bursts
  --store --buffer-size --save --timeout --json)

# The port box's names, then the serial receivers present.
_zentrik_ports() {
  local device
  printf '%s\n' COM{1..16} gpsd://
  for device in /dev/serial/by-id/* /dev/ttyACM* /dev/ttyUSB*; do
    [[ -e $device ]] && printf '%s\n' "$device"
  done
}

_zentrik() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} attached=false
  # Bash splits "--save=FILE" at the '=' into three words.
  if [[ $cur == = ]]; then
    cur=
    attached=true
  elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
    prev=${COMP_WORDS[COMP_CWORD-2]}
    attached=true
  fi
  local IFS=$'\n'
  case $prev in
    --port)
      if [[ $cur == [/.~]* ]]; then
        compopt -o filenames
        COMPREPLY=($(compgen -f -- "$cur"))
      else
        COMPREPLY=($(compgen -W "$(_zentrik_ports)" -- "$cur"))
      fi
      return ;;
    --feed-chrony)
      compopt -o filenames
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    --save)
      # Its file is optional, so it can only be attached: --save=FILE.
      if $attached; then
        compopt -o filenames
        COMPREPLY=($(compgen -f -- "$cur"))
        return
      fi ;;
    --baud) COMPREPLY=($(compgen -W $'4800\n7200\n9600\n14400\n19200\n38400\n57600\n115200' -- "$cur")); return ;;
    --parity) COMPREPLY=($(compgen -W $'N\nE\nO\nM\nS' -- "$cur")); return ;;
    --data) COMPREPLY=($(compgen -W $'5\n6\n7\n8' -- "$cur")); return ;;
    --stop) COMPREPLY=($(compgen -W $'1\n1.5\n2' -- "$cur")); return ;;
    --sentence) COMPREPLY=($(compgen -W $'GPRMC\nGPZDA\nZQZDA\nGNRMC\nGNZDA\nINRMC\nINZDA' -- "$cur")); return ;;
    --zda-mode) COMPREPLY=($(compgen -W $'plain\nminus-dst-hour\npc-zone' -- "$cur")); return ;;
    --buffer-size) COMPREPLY=($(compgen -W $'512\n1024\n2048\n4096\n8192' -- "$cur")); return ;;
    # NTP's convention: units 0 and 1 are root's, 2 and up everyone's.
    --feed-shm) COMPREPLY=($(compgen -W $'0\n1\n2\n3' -- "$cur")); return ;;
    --receiver-delay | --bursts | --timeout) return ;;
  esac
  COMPREPLY=($(compgen -W "$(printf '%s\n' "${_zentrik_options[@]}" StartUp)" -- "$cur"))
}

complete -F _zentrik Zentrik
