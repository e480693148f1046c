#!/bin/sh
# Runs the Windows test program under Wine, then converts the sample design with
# zanthor.exe under Wine and with the Linux build, and compares what they wrote.
# Usage: tools/test_windows.sh WINDOWS_BUILD LINUX_BUILD (WINE=... names the Wine program)
set -eu
windows=$(cd "$1" && pwd)
linux=$(cd "$2" && pwd)

. "$(dirname "$0")/wine.sh"
if ! find_wine; then
  echo "make test-windows runs the tests under Wine. Install it with:" >&2
  echo "  sudo apt-get install wine64" >&2
  exit 1
fi
use_wine_folder "$windows/wine" "$windows/wineboot.log"
banner=$(timeout 120 "$wine" "$windows/zanthor.exe" --version 2>"$windows/wine-start.log" | tr -d '\r') || true
case "$banner" in
  "I am Zanthor version "*) echo "Wine runs zanthor.exe: $banner" ;;
  *)
    echo "Wine cannot start zanthor.exe, so the Windows tests cannot run ($wine," >&2
    echo "WINEPREFIX=$WINEPREFIX; removing that folder makes Wine create it again):" >&2
    cat "$windows/wineboot.log" "$windows/wine-start.log" >&2 2>/dev/null || true
    exit 1
    ;;
esac

# The whole suite as one program. Its exit status and its summary line both count:
# a Wine that dies early exits with a status of its own and prints no summary.
log="$windows/zanthor_tests.log"
(
  status=0
  cd "$windows" && timeout 900 "$wine" zanthor_tests.exe --gtest_brief=1 2>&1 || status=$?
  echo "$status" >"$windows/zanthor_tests.status"
) | tee "$log"
status=$(cat "$windows/zanthor_tests.status")
if [ "$status" -ne 0 ]; then
  [ "$status" -eq 124 ] && echo "The Windows tests did not end within 15 minutes" >&2
  echo "The Windows tests failed (exit status $status); the output is in $log" >&2
  exit 1
fi
if ! grep -q '^\[  PASSED  \] [0-9]* tests\?\.' "$log" || grep -q '^\[  FAILED  \]' "$log"; then
  echo "The Windows tests gave no summary of passed tests; the output is in $log" >&2
  exit 1
fi

# The sample design, converted by both builds: the same files, byte for byte, and
# the same console once the Windows line ends are plain line feeds.
sample="$windows/sample"
rm -rf "$sample"
mkdir -p "$sample/linux" "$sample/windows"
cp examples/* "$sample/linux/"
cp examples/* "$sample/windows/"
linux_status=0
"$linux/zanthor" "$sample/linux/design.json" </dev/null >"$sample/linux.out" 2>&1 || linux_status=$?
windows_status=0
export_path=$(printf 'Z:%s' "$sample/windows/design.json" | tr / '\\')
timeout 120 "$wine" "$windows/zanthor.exe" "$export_path" </dev/null >"$sample/windows.raw" 2>&1 ||
  windows_status=$?
tr -d '\r' <"$sample/windows.raw" >"$sample/windows.out"
if [ "$linux_status" -ne 0 ] || [ "$windows_status" -ne 0 ]; then
  echo "The sample design did not convert (Linux: $linux_status, Windows: $windows_status)" >&2
  exit 1
fi
if ! diff -r "$sample/linux" "$sample/windows" >&2; then
  echo "zanthor.exe wrote other files than the Linux build from the sample design" >&2
  exit 1
fi
if ! diff "$sample/linux.out" "$sample/windows.out" >&2; then
  echo "zanthor.exe printed another console than the Linux build for the sample design" >&2
  exit 1
fi
echo "The sample design under Wine: $(ls "$sample/windows" | wc -l) files in the folder, each the same as the Linux build's"

# The sample design in folders named in four scripts, converted (the export named by
# its whole path), checked (the folder by its whole path) and previewed (the folder
# by its bare name from the folder above, so that the page's path in the console is
# the same on both systems) by both builds: the same files, console and exit status.
# Wine reads its command line, and names the Unix files, in the locale's character
# set, which must be UTF-8 here.
scripts="$windows/scripts"
rm -rf "$scripts"
mkdir -p "$scripts/linux" "$scripts/windows" "$scripts/consoles"
# run_both STEP FORM TARGET [OPTION]: TARGET lies in the folder of each system's run
# and is given by its whole path (FORM "whole") or as it is (FORM "bare").
run_both() {
  step=$1 form=$2 target=$3
  shift 3
  for system in linux windows; do
    folder="$scripts/$system"
    path=$target
    [ "$form" = bare ] || path="$folder/$target"
    console="$scripts/consoles/$step.$system"
    status=0
    if [ "$system" = linux ]; then
      (cd "$folder" && "$linux/zanthor" "$@" "$path") </dev/null >"$console" 2>&1 || status=$?
    else
      [ "$form" = bare ] || path=$(printf 'Z:%s' "$path" | tr / '\\')
      (cd "$folder" && LC_ALL=C.UTF-8 timeout 120 "$wine" "$windows/zanthor.exe" "$@" "$path") \
        </dev/null >"$console.raw" 2>&1 || status=$?
      tr -d '\r' <"$console.raw" >"$console"
    fi
    echo "$status" >"$console.status"
  done
  if ! cmp -s "$scripts/consoles/$step.linux.status" "$scripts/consoles/$step.windows.status"; then
    echo "$step: zanthor.exe exited with $(cat "$scripts/consoles/$step.windows.status"), the" \
      "Linux build with $(cat "$scripts/consoles/$step.linux.status")" >&2
    exit 1
  fi
  if ! diff "$scripts/consoles/$step.linux" "$scripts/consoles/$step.windows" >&2; then
    echo "$step: zanthor.exe printed another console than the Linux build" >&2
    exit 1
  fi
}
number=0
for name in 'Подземелье' 'Ωμέγα' '日本語' 'Drache 🐉'; do
  number=$((number + 1))
  mkdir "$scripts/linux/$name" "$scripts/windows/$name"
  cp examples/* "$scripts/linux/$name/"
  cp examples/* "$scripts/windows/$name/"
  run_both "$number-convert" whole "$name/design.json"
  run_both "$number-check" whole "$name" --check
  run_both "$number-preview" bare "$name" --preview
  for step in convert preview; do
    if [ "$(cat "$scripts/consoles/$number-$step.linux.status")" -ne 0 ]; then
      echo "The $step of the sample design in $name failed; its console is in" \
        "$scripts/consoles/$number-$step.linux" >&2
      exit 1
    fi
  done
done
if ! diff -r "$scripts/linux" "$scripts/windows" >&2; then
  echo "zanthor.exe wrote other files than the Linux build in the folders named in four scripts" >&2
  exit 1
fi
echo "The sample design under Wine in folders named in Cyrillic, Greek, Japanese and with an" \
  "emoji: converted, checked and previewed, the same files, console and exit status as the" \
  "Linux build's"
