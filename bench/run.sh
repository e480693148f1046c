#!/bin/sh
# `make bench`: measures the converter on a large generated design against a plain parse and
# pretty write of the same export by RapidJSON (the peer), how its cost grows when the
# design doubles, and when one object of the export has twice as many names. Sets up the Release build in build-bench/, the generator and the peer,
# and the cached designs; needs Debian's rapidjson-dev and time, and names them when missing.
#
# Environment: BENCH_LEVELS (20), BENCH_SEED (1), BENCH_RUNS (5 runs of each program),
# BENCH_WIDE (200000 names in the wide object, 0: not measured), BENCH_ZANTHOR (measure this
# binary instead of building one), BENCH_STRICT=1 (exit 1 when a bound is missed).
set -eu

cd "$(dirname "$0")/.."
out=build-bench
levels=${BENCH_LEVELS:-20}
seed=${BENCH_SEED:-1}
runs=${BENCH_RUNS:-5}
wide=${BENCH_WIDE:-200000}
jobs=$(nproc 2>/dev/null || echo 2)
cxx=${CXX:-g++}

missing=""
[ -f /usr/include/rapidjson/prettywriter.h ] || missing="$missing rapidjson-dev"
[ -x /usr/bin/time ] || missing="$missing time"
if [ -n "$missing" ]; then
  echo "Missing benchmark prerequisites. Install them with:" >&2
  echo "  sudo apt-get install$missing" >&2
  exit 1
fi
mkdir -p "$out"

if [ -n "${BENCH_ZANTHOR:-}" ]; then
  zanthor=$BENCH_ZANTHOR
else
  zanthor=$out/zanthor
  echo "Building zanthor (Release) in $out"
  if ! { cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
    cmake --build "$out" --target zanthor -j "$jobs"; } >"$out/build.log" 2>&1; then
    tail -n 30 "$out/build.log"
    echo "zanthor did not build; the whole log is $out/build.log" >&2
    exit 1
  fi
fi

# The generator and the peer are built apart from the converter's CMake project: the
# peer must never become part of zanthor.
build_tool() {
  if [ ! -x "$out/$1" ] || [ "bench/$1.cpp" -nt "$out/$1" ]; then
    echo "Building $out/$1"
    $cxx -std=c++20 -O2 -Wall -Wextra -o "$out/$1" "bench/$1.cpp"
  fi
}
build_tool generate_design
build_tool peer_rapidjson

# Designs are cached by level count, wide object and seed, and made again when the generator
# changes. A design is named by its levels ($1) and, when it ends with a wide object, the
# names of that object ($2).
generator_stamp=$(cksum <bench/generate_design.cpp)
design_tag() {
  echo "$1${2:+-wide-$2}"
}
design_folder() {
  echo "$out/design-$(design_tag "$@")-$seed"
}
make_design() {
  folder=$(design_folder "$@")
  if [ -f "$folder/design.json" ] && [ "$(cat "$folder/generator.stamp" 2>/dev/null)" = "$generator_stamp" ]; then
    return
  fi
  rm -rf "$folder"
  mkdir -p "$folder"
  "$out/generate_design" "$folder" "$1" "$seed" ${2:+"$2"}
  if command -v python3 >/dev/null 2>&1; then
    python3 bench/check_design.py "$folder"
  fi
  echo "$generator_stamp" >"$folder/generator.stamp"
}

# One timed run: appends "microseconds peak-KiB exit-status" to the result file $1.
timed_run() {
  results=$1
  shift
  # Outputs of the run before still being written back would slow this one down.
  sync
  start=$(date +%s%N)
  status=0
  /usr/bin/time -v -o "$out/time.txt" "$@" </dev/null >/dev/null 2>"$out/stderr.txt" || status=$?
  end=$(date +%s%N)
  kib=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$out/time.txt")
  echo "$(((end - start) / 1000)) ${kib:-0} $status" >>"$results"
  if [ "$status" -ne 0 ] && [ ! -s "$results.error" ]; then
    { echo "$1 exited with status $status"; head -n 3 "$out/stderr.txt"; } >"$results.error"
  fi
}

# The median of column $2 of file $1.
median() {
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Measures zanthor and the peer on a design, alternating; leaves the medians in
# zanthor_us, zanthor_kib, peer_us, peer_kib and the export's size in export_bytes.
measure() {
  folder=$(design_folder "$@")
  tag=$(design_tag "$@")
  export_bytes=$(wc -c <"$folder/design.json")
  rm -f "$out/zanthor-$tag.txt" "$out/peer-$tag.txt" "$out/zanthor-$tag.txt.error" "$out/peer-$tag.txt.error"
  cat "$folder/design.json" >/dev/null
  # An untimed round first, so that every output file exists and every page is cached.
  "$zanthor" "$folder/design.json" </dev/null >/dev/null 2>&1 || true
  "$out/peer_rapidjson" "$folder/design.json" </dev/null >/dev/null 2>&1 || true
  i=0
  while [ "$i" -lt "$runs" ]; do
    timed_run "$out/zanthor-$tag.txt" "$zanthor" "$folder/design.json"
    timed_run "$out/peer-$tag.txt" "$out/peer_rapidjson" "$folder/design.json"
    i=$((i + 1))
  done
  zanthor_us=$(median "$out/zanthor-$tag.txt" 1)
  zanthor_kib=$(median "$out/zanthor-$tag.txt" 2)
  peer_us=$(median "$out/peer-$tag.txt" 1)
  peer_kib=$(median "$out/peer-$tag.txt" 2)
  for program in zanthor peer; do
    if [ -s "$out/$program-$tag.txt.error" ]; then
      echo "  warning: $(cat "$out/$program-$tag.txt.error")"
    fi
  done
}

# "met" or "MISSED" for the value $1 against the bound $2.
verdict() {
  if awk -v v="$1" -v b="$2" 'BEGIN { exit !(v <= b) }'; then
    echo "met"
  else
    echo "MISSED"
  fi
}

doubled=$((2 * levels))
wider=$((2 * wide))
make_design "$levels"
make_design "$doubled"
if [ "$wide" -gt 0 ]; then
  make_design 1 "$wide"
  make_design 1 "$wider"
fi

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)
echo
echo "Machine: $jobs cores${cpu:+, $cpu}"
echo "Each program runs $runs times, alternating, with standard input from /dev/null;"
echo "times and peak resident memory are medians."

measure "$levels"
base_bytes=$export_bytes
base_us=$zanthor_us
base_peer_us=$peer_us
awk -v levels="$levels" -v bytes="$export_bytes" -v zus="$zanthor_us" -v zkib="$zanthor_kib" \
  -v pus="$peer_us" -v pkib="$peer_kib" 'BEGIN {
  printf "\nDesign of %d levels: %.1f MB (%d bytes)\n", levels, bytes / 1e6, bytes
  printf "  %-22s %10s %12s\n", "", "time (s)", "peak (MiB)"
  printf "  %-22s %10.3f %12.1f\n", "zanthor", zus / 1e6, zkib / 1024
  printf "  %-22s %10.3f %12.1f\n", "rapidjson peer", pus / 1e6, pkib / 1024
}'
time_ratio=$(awk -v z="$zanthor_us" -v p="$peer_us" 'BEGIN { printf "%.3f", z / p }')
memory_ratio=$(awk -v k="$zanthor_kib" -v b="$export_bytes" 'BEGIN { printf "%.3f", k * 1024 / b }')
throughput=$(awk -v b="$export_bytes" -v z="$zanthor_us" 'BEGIN { printf "%.1f", b / z }')
time_verdict=$(verdict "$time_ratio" 0.5)
memory_verdict=$(verdict "$memory_ratio" 1.0)
printf '  %-34s %8s   bound <= 0.50   %s\n' "time zanthor / peer" "$time_ratio" "$time_verdict"
printf '  %-34s %8s   bound <= 1.00   %s\n' "peak memory zanthor / export size" "$memory_ratio" "$memory_verdict"
printf '  %-34s %8s MB/s\n' "zanthor input throughput" "$throughput"

measure "$doubled"
growth=$(awk -v a="$zanthor_us" -v b="$base_us" 'BEGIN { printf "%.3f", a / b }')
peer_growth=$(awk -v a="$peer_us" -v b="$base_peer_us" 'BEGIN { printf "%.3f", a / b }')
growth_verdict=$(verdict "$growth" 2.05)
awk -v levels="$doubled" -v bytes="$export_bytes" -v base="$base_bytes" -v zus="$zanthor_us" \
  -v zkib="$zanthor_kib" -v pus="$peer_us" -v pkib="$peer_kib" 'BEGIN {
  printf "\nDesign of %d levels: %.1f MB (%d bytes, %.2f times the first)\n", levels, bytes / 1e6,
    bytes, bytes / base
  printf "  %-22s %10s %12s\n", "", "time (s)", "peak (MiB)"
  printf "  %-22s %10.3f %12.1f\n", "zanthor", zus / 1e6, zkib / 1024
  printf "  %-22s %10.3f %12.1f\n", "rapidjson peer", pus / 1e6, pkib / 1024
}'
printf '  %-34s %8s   bound <= 2.05   %s\n' "time t($doubled) / t($levels), zanthor" "$growth" "$growth_verdict"
printf '  %-34s %8s\n' "time t($doubled) / t($levels), peer" "$peer_growth"

# One object of many names, each a different one, at the end of a design of one level: the
# parse must not slow down per member as the object grows.
verdicts="$time_verdict $memory_verdict $growth_verdict"
if [ "$wide" -gt 0 ]; then
  for names in "$wide" "$wider"; do
    measure 1 "$names"
    n=n
    [ "$names" = "$wide" ] || n=2n
    awk -v names="$names" -v n="$n" -v bytes="$export_bytes" -v zus="$zanthor_us" \
      -v zkib="$zanthor_kib" -v pus="$peer_us" -v pkib="$peer_kib" 'BEGIN {
      printf "\nDesign of 1 level and an object of %s = %d names: %.1f MB (%d bytes)\n", n,
        names, bytes / 1e6, bytes
      printf "  %-22s %10s %12s\n", "", "time (s)", "peak (MiB)"
      printf "  %-22s %10.3f %12.1f\n", "zanthor", zus / 1e6, zkib / 1024
      printf "  %-22s %10.3f %12.1f\n", "rapidjson peer", pus / 1e6, pkib / 1024
    }'
    if [ "$names" = "$wide" ]; then
      wide_us=$zanthor_us
      wide_peer_us=$peer_us
    fi
  done
  wide_growth=$(awk -v a="$zanthor_us" -v b="$wide_us" 'BEGIN { printf "%.3f", a / b }')
  wide_peer_growth=$(awk -v a="$peer_us" -v b="$wide_peer_us" 'BEGIN { printf "%.3f", a / b }')
  wide_verdict=$(verdict "$wide_growth" 2.3)
  printf '  %-34s %8s   bound <= 2.30   %s\n' "time t(2n names) / t(n), zanthor" "$wide_growth" \
    "$wide_verdict"
  printf '  %-34s %8s\n' "time t(2n names) / t(n), peer" "$wide_peer_growth"
  verdicts="$verdicts $wide_verdict"
fi

misses=0
bounds=0
for v in $verdicts; do
  bounds=$((bounds + 1))
  [ "$v" = met ] || misses=$((misses + 1))
done
echo
if [ "$misses" -eq 0 ]; then
  echo "All bounds met."
else
  echo "$misses of $bounds bounds missed."
  if [ "${BENCH_STRICT:-0}" = 1 ]; then exit 1; fi
fi
sh bench/preview_load.sh "$zanthor" "$(design_folder "$levels")"
exit 0
