#!/bin/sh
# The preview's part of `make bench`: writes the page of the benchmark's design of
# BENCH_LEVELS levels (converted by bench/run.sh) with `zanthor --preview`, and times its
# load and layout in headless Chromium, scripts on and off (bench/preview_load.js), each
# bound by 1.5 s. With BENCH_STRICT=1 a missed bound exits 1.
# Usage: sh bench/preview_load.sh ZANTHOR DESIGN_FOLDER
set -eu
cd "$(dirname "$0")/.."
zanthor=$1
folder=$2
out=build-bench
mkdir -p "$out"

. tools/preview/setup.sh
preview_setup "$out" >"$out/preview-setup.log" || { cat "$out/preview-setup.log" >&2; exit 1; }

start=$(date +%s%N)
"$zanthor" --preview "$folder" >"$out/preview.txt"
end=$(date +%s%N)
bytes=$(wc -c <"$folder/DesignPreview.html")
awk -v bytes="$bytes" -v us="$(((end - start) / 1000))" 'BEGIN {
  printf "\nPreview of that design: %.1f MB page, written in %.3f s\n", bytes / 1e6, us / 1e6
  printf "  %-34s %8s\n", "load and layout in headless Chromium", "(median)"
}'
status=0
NODE_PATH="$preview_modules" node bench/preview_load.js "$folder/DesignPreview.html" \
  "$preview_browser" 1.5 || status=$?
if [ "$status" -eq 3 ]; then
  echo "  The preview's load time missed its bound."
  if [ "${BENCH_STRICT:-0}" = 1 ]; then exit 1; fi
elif [ "$status" -ne 0 ]; then
  exit "$status"
fi
exit 0
