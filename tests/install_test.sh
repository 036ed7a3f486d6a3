#!/bin/bash
# The install from source and its uninstall (cmake --install, then
# cmake --build BUILD --target uninstall, as README.md gives them), as
# sequences of install, change and uninstall in a scratch folder of their
# own, one a row. Each row's folder holds, before the install, a victim: a
# copy of an install of the same files, byte for byte, and a file
# victim/poscompare, all of which must stay. After the uninstall the folder
# holds exactly what it held before (every file with the same bytes), and
# what the row's change put there that the uninstall must leave; the
# uninstall names each path of ours it left, and its status says whether
# it left any, and what the user can do for each reason. Prefixes and
# DESTDIRs relative, through a symlink and "..", or through a folder that
# CMake makes and ".." are undone whole, and so is an install that failed
# part way; one the install cannot record is refused with nothing
# written, naming which of the two it is.
#
# usage: tests/install_test.sh   (from anywhere)
# shellcheck source=.ci/lib.sh
source "$(dirname "$0")/../.ci/lib.sh"
start_stage "install and uninstall: each change, and what must stay"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build=$scratch/build
record=$build/install_record.txt
cmake -S "$project_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DPOSCOMPARE_BUILD_TESTS=OFF >"$scratch/configure.log"
cmake --build "$build" --target poscompare -j "$(nproc)" >"$scratch/build.log"
# The victim's files: the same files, installed elsewhere; then forgotten.
DESTDIR=$scratch/model cmake --install "$build" --prefix /victim >/dev/null
rm -f "$record" "$build/install_manifest.txt"

# listing FOLDER: every path under FOLDER, quoted, a tab and what it is: a
# file's digest, a symlink's target, or its type.
listing() {
  (cd "$1" && find . -print0 | LC_ALL=C sort -z |
    while IFS= read -r -d '' path; do
      if [[ -L $path ]]; then
        printf '%q\tsymlink to %q\n' "$path" "$(readlink "$path")"
      elif [[ -f $path ]]; then
        printf '%q\t%s\n' "$path" "$(sha256sum <"$path" | cut -d' ' -f1)"
      else
        printf '%q\t%s\n' "$path" "$(stat -c %F "$path")"
      fi
    done)
}

# The steps a row is made of, run in its folder, $row.
install_into() {  # install_into PREFIX [DESTDIR]
  if [[ -n ${2-} ]]; then
    DESTDIR=$2 cmake --install "$build" --prefix "$1"
  else
    cmake --install "$build" --prefix "$1"
  fi
}
install() { install_into "$row/my prefix"; }
install_b() { install_into "$row/other prefix"; }
refused() {  # refused WHAT PREFIX [DESTDIR]: the install fails, naming WHAT
  local what=$1
  shift
  if install_into "$@" >"$scratch/install.out" 2>&1; then
    cat "$scratch/install.out" >&2
    echo "the install into ${1@Q} (DESTDIR ${2-}) was not refused" >&2
    return 1
  fi
  cat "$scratch/install.out"
  grep -qF "$what holds" "$scratch/install.out" &&
    grep -qF 'nothing was installed' "$scratch/install.out" &&
    ! grep -qF 'CMake Warning' "$scratch/install.out"
}
semicolon_prefix() { refused 'the prefix' "$row/x;$row/victim"; }
line_feed_prefix() { refused 'the prefix' "$row/x"$'\n'"$row/victim"; }
backslash_prefix() { refused 'the prefix' "$row/p\\q"; }
semicolon_destdir() { refused DESTDIR /victim "$row/x;$row"; }
line_feed_destdir() { refused DESTDIR /victim "$row/x"$'\n'"$row"; }
backslash_destdir() { refused DESTDIR /victim "$row/p\\q"; }
relative() { install_into rel; }
dash() { install_into ./-x; }
link() {  # base/lnk, a symlink to elsewhere/target
  mkdir -p "$row/base" "$row/elsewhere/target"
  ln -s ../elsewhere/target "$row/base/lnk"
}
link_prefix() { link && install_into "$row/base/lnk/../pre"; }
link_destdir() { link && install_into /usr/local "$row/base/lnk/../stage"; }
not_there() { install_into "$row/nothere/../pre"; }
fail_part_way() {  # a file where the install makes a folder
  mkdir -p "$row/my prefix/share/doc/poscompare"
  echo "the user's" >"$row/my prefix/share/doc/poscompare/examples"
  ! install
}
rebuild() {  # the build folder's program no longer the installed one
  cmake -S "$project_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target poscompare -j "$(nproc)" >/dev/null
  ! cmp -s "$build/poscompare" "$row/my prefix/bin/poscompare"
}
user_file() { echo "the user's notes" >"$row/my prefix/share/doc/poscompare/notes"; }
change() { echo "the user's line" >>"$row/my prefix/share/doc/poscompare/README.md"; }
swap() {  # swap PATH: PATH, under the prefix, a symlink to the victim's
  rm -rf "${row:?}/my prefix/$1"
  ln -s "$row/victim/$1" "$row/my prefix/$1"
}
swap_bin() { swap bin; }
swap_share() { swap share; }
swap_prefix() {
  rm -rf "${row:?}/my prefix"
  ln -s "$row/victim" "$row/my prefix"
}
add_outside() {  # the victim's program added to the record and manifest
  local line
  line=$(grep -F "file;$row/my prefix/bin/poscompare;" "$record")
  echo "${line//"$row/my prefix/bin/"/"$row/victim/bin/"}" >>"$record"
  printf '\n%s\n' "$row/victim/bin/poscompare" >>"$build/install_manifest.txt"
}

# Each row: its name, its steps before the uninstall, the uninstall's
# status, the paths of ours it must leave and name, and others that stay;
# the last two relative to the row's folder, separated by commas, each
# with the folders above it.
# row NAME STEPS STATUS NAMED OTHERS: one row, in its own folder.
row() {
  local name=$1 steps=$2 status=$3 named=$4 others=$5 step before after
  local expected path what result=0 paths
  number=$((number + 1))
  row=$scratch/$number
  mkdir -p "$row/victim"
  cp -a "$scratch/model/victim/." "$row/victim"
  echo "not the install's" >"$row/victim/poscompare"
  before=$(listing "$row")
  rm -f "$record"
  for step in $steps; do
    if ! (cd "$row" && "$step") >"$scratch/step.out" 2>&1; then
      cat "$scratch/step.out" >&2
      echo "$name: the step $step failed" >&2
      return 1
    fi
  done
  (cd "$row" && cmake --build "$build" --target uninstall) >"$scratch/uninstall.out" 2>&1 ||
    result=$?
  # What must be there now: what was there before, and the paths given
  # with the folders above them.
  after=$(listing "$row")
  local -A keep=()
  IFS=, read -r -a paths <<<"$named,$others"
  for path in ${paths[@]+"${paths[@]}"}; do
    while [[ $path != . ]]; do
      keep[$(printf %q "./$path")]=1
      path=$(dirname "$path")
    done
  done
  expected=$before
  while IFS=$'\t' read -r path what; do
    if [[ -n ${keep[$path]-} && $'\n'$before != *$'\n'"$path"$'\t'* ]]; then
      expected+=$'\n'$path$'\t'$what
    fi
  done <<<"$after"
  if [[ $(LC_ALL=C sort <<<"$expected") != "$(LC_ALL=C sort <<<"$after")" ]]; then
    cat "$scratch/uninstall.out" >&2
    echo "$name: not what must be there after the uninstall (< missing, > more):" >&2
    diff <(LC_ALL=C sort <<<"$expected") <(LC_ALL=C sort <<<"$after") >&2 || true
    return 1
  fi
  if (((status == 0) != (result == 0))); then
    cat "$scratch/uninstall.out" >&2
    echo "$name: the uninstall exited with status $result" >&2
    return 1
  fi
  IFS=, read -r -a paths <<<"$named"
  for path in ${paths[@]+"${paths[@]}"}; do
    if ! grep -F "Left in place" "$scratch/uninstall.out" | grep -qF ": $row/$path"; then
      cat "$scratch/uninstall.out" >&2
      echo "$name: the uninstall did not name $path as left in place" >&2
      return 1
    fi
  done
  # Each reason a path was left in place comes with what the user can do.
  local reason
  while IFS= read -r reason; do
    if ! grep -qF "  $reason: " "$scratch/uninstall.out"; then
      cat "$scratch/uninstall.out" >&2
      echo "$name: the uninstall did not say what to do for \"$reason\"" >&2
      return 1
    fi
  done < <(sed -n 's/^Left in place (\(.*\)): .*/\1/p' "$scratch/uninstall.out" | sort -u)
  echo "$name: $(grep -c 'Left in place' "$scratch/uninstall.out") left, status $result"
}

number=0
failed=()
while IFS='|' read -r name steps status named others; do
  row "$name" "$steps" "$status" "$named" "$others" || failed+=("$name")
done <<'ROWS'
once|install|0||
twice into one prefix|install install|0||
into A then B|install install_b|0||
a user's file in a folder the install made|install user_file|1|my prefix/share/doc/poscompare|my prefix/share/doc/poscompare/notes
an installed file changed by the user|install change|1|my prefix/share/doc/poscompare/README.md|
bin a symlink to the victim's|install swap_bin|1|my prefix/bin|
share a symlink to the victim's|install swap_share|1|my prefix/share|
the prefix a symlink to the victim|install swap_prefix|1|my prefix|
a ";" in the prefix|semicolon_prefix|0||
a line feed in the prefix|line_feed_prefix|0||
a backslash in the prefix|backslash_prefix|0||
a ";" in DESTDIR|semicolon_destdir|0||
a line feed in DESTDIR|line_feed_destdir|0||
a backslash in DESTDIR|backslash_destdir|0||
a relative prefix|relative|0||
the prefix ./-x|dash|0||
lnk/.. in the prefix, lnk a symlink|link_prefix|0||base/lnk,elsewhere/target
lnk/.. in DESTDIR, lnk a symlink|link_destdir|0||base/lnk,elsewhere/target
nothere/.. in the prefix|not_there|0||
an install that fails part way|fail_part_way|0||my prefix/share/doc/poscompare/examples
nothing recorded||0||
a path outside the prefix added to the record|install add_outside|1|victim/bin/poscompare|
after a rebuild|install rebuild|0||
ROWS
if ((${#failed[@]})); then
  printf 'install and uninstall: failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "install and uninstall: done in ${SECONDS}s"
