#!/bin/sh
# The seeds of the design fuzz target: converts the sample design of examples/ with the
# fuzz build's zanthor ($1/zanthor) in a scratch folder, $1/design-export, and leaves
# the level files and GlobalData.txt it writes, the files in the engine's grammar that
# --check and --preview read, in $1/design-seeds. Nothing of it is kept in the project.
set -eu
fuzz=$1
export_folder="$fuzz/design-export"
seeds="$fuzz/design-seeds"
rm -rf "$export_folder" "$seeds"
mkdir -p "$export_folder" "$seeds"
cp examples/* "$export_folder/"
"$fuzz/zanthor" "$export_folder/design.json" </dev/null >"$fuzz/design-export.log" 2>&1 || {
  echo "make fuzz: converting the sample design failed; see $fuzz/design-export.log" >&2
  exit 1
}
for file in "$export_folder"/Level*.txt "$export_folder/GlobalData.txt"; do
  [ -f "$file" ] || {
    echo "make fuzz: the sample design's conversion wrote no $(basename "$file")" >&2
    exit 1
  }
  cp "$file" "$seeds/"
done
