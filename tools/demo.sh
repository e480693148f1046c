#!/bin/sh
# Copies the sample design to a scratch folder, converts it and lists what was written.
set -e
build=${1:-build}
scratch="$build/demo"
rm -rf "$scratch"
mkdir -p "$scratch"
cp examples/* "$scratch/"
echo "Converting $scratch/design.json"
status=0
"$build/zanthor" "$scratch/design.json" </dev/null || status=$?
echo
echo "Exit status: $status"
echo "Files in $scratch:"
ls -l "$scratch"
