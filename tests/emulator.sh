# shellcheck shell=bash
# Sourced by the test scripts. through_emulator DIR PROGRAM prints the name
# to run PROGRAM by: PROGRAM itself, or, when the array `emulator` holds the
# command of a cross build's emulator, a script in DIR that runs PROGRAM
# through it, so that bash -c and exec work the same either way.
# shellcheck disable=SC2154 # emulator: the array of the script that sources this
through_emulator() {
  if ((${#emulator[@]} == 0)); then
    echo "$2"
    return
  fi
  local wrapper
  wrapper=$1/emulated-$(basename "$2")
  {
    echo '#!/bin/bash'
    printf 'exec'
    printf ' %q' "${emulator[@]}" "$2"
    echo ' "$@"'
  } >"$wrapper"
  chmod +x "$wrapper"
  echo "$wrapper"
}
