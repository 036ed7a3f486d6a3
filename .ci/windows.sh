#!/bin/bash
# Windows x86-64: the program and the unit tests cross-built with MinGW-w64,
# the whole suite run under Wine, and the program's imports checked: it may
# need only DLLs that Windows itself ships.
source "$(dirname "$0")/lib.sh"
start_stage "Windows x86-64 under Wine"
WINEPREFIX=$(mktemp -d)
console=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k || true; rm -rf "$WINEPREFIX" "$console"' EXIT
# Wine's first start makes its prefix and takes a while: once, up front.
wine wineboot --init

configure build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DPOSCOMPARE_GTEST_SOURCE_DIR=/usr/src/googletest
cmake --build build-windows -j "$(nproc)"

imports=$(x86_64-w64-mingw32-objdump -p build-windows/poscompare.exe |
  sed -n 's/^\tDLL Name: //p')
echo "poscompare.exe imports: ${imports//$'\n'/ }"
for dll in $imports; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | advapi32.dll | shell32.dll | user32.dll) ;;
    *)
      echo "poscompare.exe needs $dll, which Windows does not ship" >&2
      exit 1
      ;;
  esac
done

ctest --test-dir build-windows --output-on-failure -j "$(nproc)"

# On a console, names outside the ANSI code page show as they are, in the
# report and in messages. Wine makes a console of a pseudo-terminal and
# draws on it with escape sequences; the text between them is what shows.
cp examples/opening.pos "$console/局面.pos"
cp examples/later.pos "$console/Zoë.pos"
program=$PWD/build-windows/poscompare.exe
# shellcheck disable=SC2016 # a script for the shell that script starts
(cd "$console" && PROGRAM=$program LC_ALL=C.UTF-8 script -qec \
  'wine "$PROGRAM" 局面.pos Zoë.pos; wine "$PROGRAM" none-局面.pos Zoë.pos; exit 0' \
  /dev/null) >"$console/shown" 2>&1
sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g; s/\r//g' "$console/shown" >"$console/text"
if ! grep -q '^ *局面\.pos *Zoë\.pos *$' "$console/text" ||
  ! grep -q '^poscompare: none-局面\.pos: No such file or directory$' "$console/text"; then
  echo "file names on a console do not show as they are:" >&2
  head -n 3 "$console/text" | od -c | head -n 20 >&2
  tail -n 2 "$console/text" >&2
  exit 1
fi
echo "file names on a console: shown as they are"

# A console gets whole characters only: a name longer than the console
# stream's buffer, in a message, shows with no character cut in two (a cut
# one shows as U+FFFD).
long_name=$(printf '局%.0s' $(seq 22000))
# shellcheck disable=SC2016 # a script for the shell that script starts
(cd "$console" && PROGRAM=$program NAME=$long_name LC_ALL=C.UTF-8 script -qec \
  'wine "$PROGRAM" "$NAME" Zoë.pos; exit 0' /dev/null) >"$console/shown" 2>&1
sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g; s/\r//g' "$console/shown" >"$console/text"
shown=$(grep -o '局' "$console/text" | wc -l)
cut=$(grep -o $'\xef\xbf\xbd' "$console/text" | wc -l || true)
if ((shown < 22000 || cut != 0)); then
  echo "a long name on a console: $shown of 22000 characters shown, $cut cut in two" >&2
  exit 1
fi
echo "a long name on a console: shown whole"
echo "windows: done in ${SECONDS}s"
