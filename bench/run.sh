#!/bin/sh
# `make bench`: measures the converter on large generated designs of two shapes ("rooms":
# maps of rooms and events of every type; "events": the same maps with 300 small events a
# level) against a plain parse and pretty write of the same export by RapidJSON (the peer):
# wall time, CPU time and peak memory, how they grow when the design doubles, and how the
# time grows when one object of the export has twice as many names. Sets up the Release
# build in build-bench/, the generator and the peer, and the cached designs; needs Debian's
# rapidjson-dev and time, and names them when missing.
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

# Designs are cached by shape, level count, wide object and seed, and made again when the
# generator changes. A design is named by its shape ($1, rooms or events), its levels ($2)
# and, when it ends with a wide object, the names of that object ($3); the rooms are made
# with the generator's plain command line, the other shape with its option.
generator_stamp=$(cksum <bench/generate_design.cpp)
design_tag() {
  if [ "$1" = rooms ]; then echo "$2${3:+-wide-$3}"; else echo "$1-$2${3:+-wide-$3}"; fi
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
  shape_option=""
  [ "$1" = rooms ] || shape_option="--shape=$1"
  "$out/generate_design" $shape_option "$folder" "$2" "$seed" ${3:+"$3"}
  if command -v python3 >/dev/null 2>&1; then
    python3 bench/check_design.py --shape="$1" "$folder"
  fi
  echo "$generator_stamp" >"$folder/generator.stamp"
}

# One timed run: appends "microseconds peak-KiB exit-status CPU-microseconds" to the result
# file $1; the CPU time is user and system time together, to the hundredth of a second.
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
  cpu_us=$(awk -F': ' '/^[[:space:]]*(User|System) time \(seconds\): / { s += $2 }
    END { printf "%.0f", s * 1e6 }' "$out/time.txt")
  echo "$(((end - start) / 1000)) ${kib:-0} $status ${cpu_us:-0}" >>"$results"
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
# zanthor_us, zanthor_kib, zanthor_cpu, peer_us, peer_kib, peer_cpu (CPU time in
# microseconds) and the export's size in export_bytes.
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
  zanthor_cpu=$(median "$out/zanthor-$tag.txt" 4)
  peer_us=$(median "$out/peer-$tag.txt" 1)
  peer_kib=$(median "$out/peer-$tag.txt" 2)
  peer_cpu=$(median "$out/peer-$tag.txt" 4)
  for program in zanthor peer; do
    if [ -s "$out/$program-$tag.txt.error" ]; then
      echo "  warning: $(cat "$out/$program-$tag.txt.error")"
    fi
  done
}

# Prints the table of the design just measured; $1 is its title.
print_design() {
  awk -v title="$1" -v bytes="$export_bytes" -v zus="$zanthor_us" -v zkib="$zanthor_kib" \
    -v zcpu="$zanthor_cpu" -v pus="$peer_us" -v pkib="$peer_kib" -v pcpu="$peer_cpu" 'BEGIN {
    printf "\n%s: %.1f MB (%d bytes)\n", title, bytes / 1e6, bytes
    printf "  %-22s %10s %10s %12s\n", "", "time (s)", "CPU (s)", "peak (MiB)"
    printf "  %-22s %10.3f %10.2f %12.1f\n", "zanthor", zus / 1e6, zcpu / 1e6, zkib / 1024
    printf "  %-22s %10.3f %10.2f %12.1f\n", "rapidjson peer", pus / 1e6, pcpu / 1e6, pkib / 1024
  }'
}

# "met" or "MISSED" for the value $1 against the bound $2.
verdict() {
  if awk -v v="$1" -v b="$2" 'BEGIN { exit !(v <= b) }'; then
    echo "met"
  else
    echo "MISSED"
  fi
}

# $1 / $2 to three places.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'
}

# Peak memory of $1 KiB / the export's $2 bytes, to three places.
memory_ratio() {
  awk -v k="$1" -v b="$2" 'BEGIN { printf "%.3f", k * 1024 / b }'
}

# Prints a measure $1 of value $2 against the bound $3 and adds its verdict to verdicts;
# without a bound, the value only.
verdicts=""
summary=""
bound() {
  if [ -n "${3:-}" ]; then
    v=$(verdict "$2" "$3")
    printf '  %-38s %8s   bound <= %.2f   %s\n' "$1" "$2" "$3" "$v"
    verdicts="$verdicts $v"
    summary="$summary $2:$v"
  else
    printf '  %-38s %8s\n' "$1" "$2"
  fi
}

# The bounds, as in bench/README.md.
time_bound=0.35
cpu_bound=0.80
memory_bound=0.50
doubling_bound=2.05
flatness_bound=1.20
wide_bound=2.30

shapes="rooms events"
doubled=$((2 * levels))
wider=$((2 * wide))
for shape in $shapes; do
  make_design "$shape" "$levels"
  make_design "$shape" "$doubled"
done
if [ "$wide" -gt 0 ]; then
  make_design rooms 1 "$wide"
  make_design rooms 1 "$wider"
fi

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)
echo
echo "Machine: $jobs cores${cpu:+, $cpu}"
echo "Each program runs $runs times, alternating, with standard input from /dev/null;"
echo "wall times, CPU times (user + system) and peak resident memory are medians."

# Each shape at N and 2N levels. The values and verdicts of each shape's bounds go to its
# summary, in the order of bound_list below.
summary_rooms=""
summary_events=""
for shape in $shapes; do
  summary=""
  measure "$shape" "$levels"
  base_bytes=$export_bytes
  base_us=$zanthor_us
  base_kib=$zanthor_kib
  base_peer_us=$peer_us
  print_design "Design \"$shape\" of $levels levels"
  bound "time zanthor / peer" "$(ratio "$zanthor_us" "$peer_us")" "$time_bound"
  bound "CPU time zanthor / peer" "$(ratio "$zanthor_cpu" "$peer_cpu")" "$cpu_bound"
  bound "peak memory zanthor / export size" "$(memory_ratio "$zanthor_kib" "$export_bytes")" \
    "$memory_bound"
  bound "zanthor input throughput (MB/s)" "$(awk -v b="$export_bytes" -v z="$zanthor_us" \
    'BEGIN { printf "%.1f", b / z }')"

  measure "$shape" "$doubled"
  print_design "Design \"$shape\" of $doubled levels, $(awk -v a="$export_bytes" -v b="$base_bytes" \
    'BEGIN { printf "%.2f", a / b }') times the first"
  bound "peak memory zanthor / export size" "$(memory_ratio "$zanthor_kib" "$export_bytes")"
  bound "time t($doubled) / t($levels), zanthor" "$(ratio "$zanthor_us" "$base_us")" "$doubling_bound"
  bound "time t($doubled) / t($levels), peer" "$(ratio "$peer_us" "$base_peer_us")"
  bound "peak memory m($doubled) / m($levels), zanthor" "$(ratio "$zanthor_kib" "$base_kib")" \
    "$flatness_bound"
  if [ "$shape" = rooms ]; then summary_rooms=$summary; else summary_events=$summary; fi
done

# One object of many names, each a different one, at the end of a design of one level: the
# parse must not slow down per member as the object grows.
summary=""
if [ "$wide" -gt 0 ]; then
  for names in "$wide" "$wider"; do
    measure rooms 1 "$names"
    n=n
    [ "$names" = "$wide" ] || n=2n
    print_design "Design of 1 level and an object of $n = $names names"
    if [ "$names" = "$wide" ]; then
      wide_us=$zanthor_us
      wide_peer_us=$peer_us
    fi
  done
  bound "time t(2n names) / t(n), zanthor" "$(ratio "$zanthor_us" "$wide_us")" "$wide_bound"
  bound "time t(2n names) / t(n), peer" "$(ratio "$peer_us" "$wide_peer_us")"
fi
wide_summary=${summary# }

# The bounds of the two shapes side by side, N = $levels levels.
echo
awk -v rooms="$summary_rooms" -v events="$summary_events" -v wide="$wide_summary" \
  -v n="$levels" -v bound_list="$time_bound $cpu_bound $memory_bound $doubling_bound $flatness_bound" \
  -v wide_bound="$wide_bound" 'BEGIN {
  split("time zanthor / peer|CPU time zanthor / peer|peak memory / export size|" \
    "time t(2N) / t(N)|peak memory m(2N) / m(N)", names, "|")
  split(bound_list, bounds, " ")
  split(rooms, r, " ")
  split(events, e, " ")
  printf "Bounds, N = %d levels:\n", n
  printf "  %-28s %-8s %-16s %s\n", "", "bound", "rooms", "events"
  for (i = 1; i <= 5; ++i) {
    split(r[i], a, ":")
    split(e[i], b, ":")
    printf "  %-28s <= %-5s %-6s %-9s %-6s %s\n", names[i], bounds[i], a[1], a[2], b[1], b[2]
  }
  if (split(wide, w, ":") == 2)
    printf "  %-28s <= %-5s %-6s %s\n", "wide object t(2n) / t(n)", wide_bound, w[1], w[2]
}'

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
sh bench/preview_load.sh "$zanthor" "$(design_folder rooms "$levels")"
exit 0
