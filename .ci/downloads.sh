#!/bin/bash
# Each download of a release as its user meets it: unpacked into an empty
# folder, its README.md names every file the download holds and points at
# nothing it lacks, and every command the README shows runs there as
# written, one block after another in one shell, with a home folder of its
# own; the one marked <!-- ci: report --> prints the golden report, with
# the file names it was given in the header. The Linux archives' commands
# run in bash (the ARM programs under qemu-user, through a stand-in of the
# same name that starts the emulator), the Windows zip's in cmd under Wine,
# line by line, where its report has Windows' CR LF line ends; that README
# shows no POSIX command.
#
# usage: .ci/downloads.sh RELEASE_DIR   (made by packaging/release)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=.ci/lib.sh
source .ci/lib.sh
if (($# != 1)); then
  echo "usage: .ci/downloads.sh RELEASE_DIR" >&2
  exit 2
fi
release=$(cd "$1" && pwd)
echo "== each download's README, its commands run in the unpacked download"
scratch=$(mktemp -d)
cleanup() {
  if [[ -n ${WINEPREFIX-} ]]; then wineserver -k || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# readme_names_its_files FOLDER: every file in FOLDER is named in its
# README.md, in `code`, and every relative file name the README gives so
# (with / or, for Windows, \ between folders) is in FOLDER.
readme_names_its_files() {
  local folder=$1 readme file name missing=0
  readme=$(<"$folder/README.md")
  readme=${readme//\\//}
  while IFS= read -r file; do
    if [[ $readme != *"\`${file#./}\`"* ]]; then
      echo "$folder/README.md does not name ${file#./}" >&2
      missing=1
    fi
  done < <(cd "$folder" && find . -type f | LC_ALL=C sort)
  while IFS= read -r name; do
    if [[ $name != [/~\$%]* && ! -e $folder/$name ]]; then
      echo "$folder/README.md names $name, which the download lacks" >&2
      missing=1
    fi
  done < <(grep -o "\`[^\` ]*[./][^\` ]*\`" <<<"$readme" | tr -d "\`" | sort -u)
  return "$missing"
}

# report_is_golden COMMAND OUTPUT [LINE_END]: OUTPUT, what the one-line
# COMMAND printed, is the golden report with the header naming COMMAND's
# last two words, each line ending in LINE_END (default: a line feed).
report_is_golden() {
  local words expected=$scratch/expected
  read -r -a words <<<"$1"
  {
    printf '\t\t%s\t%s\n' "${words[-2]}" "${words[-1]}"
    tail -n +2 "$golden"
  } | sed "s/\$/${3-}/" >"$expected"
  if ! cmp -s "$2" "$expected"; then
    echo "\"$1\" does not print the golden report:" >&2
    diff "$2" "$expected" | cat -A | head -n 20 >&2
    return 1
  fi
  echo "\"$1\": the golden report"
}

# run_linux_readme FOLDER [EMULATOR]: the README's sh blocks, in order, in
# one bash in FOLDER, with a home folder of its own and a plain PATH.
run_linux_readme() {
  local folder=$1 emulator=${2-} blocks=$scratch/blocks-${1##*/}
  local home=$scratch/home-${1##*/} report
  mkdir -p "$home" "$blocks"
  if [[ -n $emulator ]]; then
    mv "$folder/poscompare" "$scratch/poscompare-${folder##*/}"
    printf '#!/bin/sh\nexec %s %s "$@"\n' "$emulator" \
      "$scratch/poscompare-${folder##*/}" >"$folder/poscompare"
    chmod 0755 "$folder/poscompare"
  fi
  readme_commands "$folder/README.md" "$blocks" sh
  report=$(readme_shell_script "$blocks")
  if [[ $(wc -l <"$blocks/$report") != 1 ]]; then
    echo "$folder/README.md: the block marked report is not one line" >&2
    return 1
  fi
  (cd "$folder" && env -i HOME="$home" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
    bash "$blocks/run")
  report_is_golden "$(cat "$blocks/$report")" "$blocks/$report.out"
  # The program and its manual are found by name from the home folder's
  # PATH; man shows the page.
  if ! grep -qx "$home/.local/bin/poscompare" "$blocks"/*.out ||
    ! grep -qF "poscompare - $(summary)" \
      "$blocks"/*.out; then
    echo "$folder/README.md: the program or its manual was not found by name" >&2
    return 1
  fi
}

for arch in x86_64 aarch64 armhf; do
  case $arch in
    x86_64) emulator=() ;;
    aarch64) emulator=(qemu-aarch64) ;;
    armhf) emulator=(qemu-arm) ;;
  esac
  mkdir "$scratch/$arch"
  tar -xzf "$release"/poscompare-*-linux-$arch.tar.gz -C "$scratch/$arch"
  folder=$(echo "$scratch/$arch"/poscompare-*-linux-$arch)
  readme_names_its_files "$folder"
  run_linux_readme "$folder" ${emulator[@]+"${emulator[@]}"}
  echo "linux-$arch: its README's commands ran in the unpacked archive"
done

mkdir "$scratch/windows"
(cd "$scratch/windows" && unzip -q "$release"/poscompare-*-windows-x86_64.zip)
folder=$(echo "$scratch/windows"/poscompare-*-windows-x86_64)
readme_names_its_files "$folder"
# Nothing of a POSIX shell: no sh blocks, ./, ~/, /dev/, tar, dpkg, rpm,
# man or cmp.
if grep -nE "^\`\`\`(sh|bash)|\./|~/|/dev/|\b(tar|dpkg|rpm|man|cmp) |\`(man|cmp)\`" \
  "$folder/README.md"; then
  echo "windows: the README above shows POSIX commands" >&2
  exit 1
fi
WINEPREFIX=$scratch/wine
export WINEPREFIX WINEDEBUG=-all
wine wineboot --init
blocks=$scratch/blocks-windows
report=
readme_commands "$folder/README.md" "$blocks" bat
while read -r number marker; do
  line=0
  while IFS= read -r command; do
    line=$((line + 1))
    echo "+ $command"
    (cd "$folder" && wine cmd /c "$command" </dev/null) >"$blocks/$number.$line.out"
  done <"$blocks/$number"
  if [[ $marker == report ]]; then
    if ((line != 1)); then
      echo "$folder/README.md: the block marked report is not one line" >&2
      exit 1
    fi
    report_is_golden "$(cat "$blocks/$number")" "$blocks/$number.1.out" '\r'
    report=$number
  fi
done <"$blocks/commands"
if [[ -z $report ]]; then
  echo "$folder/README.md has no block marked <!-- ci: report -->" >&2
  exit 1
fi
echo "windows: its README's commands ran in the unpacked zip under Wine"
