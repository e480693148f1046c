#!/bin/sh
# `make test-threads`: the code that runs on several threads (the levels read and
# converted side by side) under ThreadSanitizer. Builds zanthor and its tests with
# clang's -fsanitize=thread in $1, runs the tests that read and convert on several
# threads, then converts a generated design and damaged copies of it (cut inside a
# level, a syntax error inside a level, a byte inserted between levels, bytes deleted
# inside one) with the sanitized build, the normal build $2 and the normal build on one
# thread, and compares every file, the console, standard error and the exit status. Any
# report of the sanitizer fails the run.
set -eu
tsan=$1
build=$2
jobs=$(nproc 2>/dev/null || echo 2)
command -v clang++ >/dev/null 2>&1 || {
  echo "make test-threads needs clang++: install Debian's clang (sudo apt-get install clang)" >&2
  exit 1
}
command -v python3 >/dev/null 2>&1 || {
  echo "make test-threads needs python3: install Debian's python3 (sudo apt-get install python3)" >&2
  exit 1
}
CXX=clang++ cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANTHOR_WERROR=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$tsan" -j "$jobs" --target zanthor zanthor_tests >"$tsan/build.log" 2>&1 || {
  tail -n 30 "$tsan/build.log"
  exit 1
}
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
"$tsan/zanthor_tests" --gtest_brief=1 \
  --gtest_filter='LevelsApartTest.*:ReferenceParseTest.*:JDocumentTest.*:LevelFileTest.*:SampleTest.*:CommandLineTest.Quiet*:RunInOrderTest.*:AheadFilesTest.*:Ahead*Test.*'

# A design of 5 generated levels (about 28 MB): more levels than are converted at once.
c++ -std=c++20 -O2 -o "$tsan/generate_design" bench/generate_design.cpp
rm -rf "$tsan/design"
mkdir -p "$tsan/design"
"$tsan/generate_design" "$tsan/design" 5 1 >/dev/null
# The damaged copies. Each level's object opens right before its "strings".
python3 tools/damage_levels.py "$tsan/design/design.json"

for variant in design design-cut design-syntax design-inserted design-deleted; do
  for side in threads plain one; do
    folder="$tsan/run-$variant-$side"
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$tsan/design/$variant.json" "$folder/design.json"
    cp "$tsan/design/QELTArtMap.txt" "$folder/"
    program="$tsan/zanthor"
    [ "$side" != threads ] && program="$build/zanthor"
    threads=0
    [ "$side" = one ] && threads=1
    status=0
    ZANTHOR_THREADS=$threads "$program" "$folder/design.json" </dev/null \
      >"$tsan/console-$variant-$side.txt" 2>"$tsan/stderr-$variant-$side.txt" || status=$?
    echo "$status" >"$tsan/status-$variant-$side.txt"
    if [ "$side" = threads ] && [ "$status" -eq 66 ]; then
      cat "$tsan/stderr-$variant-$side.txt" >&2
      echo "make test-threads: ThreadSanitizer reported on $variant" >&2
      exit 1
    fi
  done
  for side in threads one; do
    for kind in console stderr status; do
      if ! cmp -s "$tsan/$kind-$variant-$side.txt" "$tsan/$kind-$variant-plain.txt"; then
        echo "make test-threads: the $side conversion of $variant differs in its $kind" >&2
        exit 1
      fi
    done
    if ! diff -r -q "$tsan/run-$variant-$side" "$tsan/run-$variant-plain"; then
      echo "make test-threads: the $side conversion of $variant differs in its files" >&2
      exit 1
    fi
  done
done
echo "The generated design and four damaged copies under ThreadSanitizer and on one thread:"
echo "every file, the console, standard error and the exit status as the normal build's"
