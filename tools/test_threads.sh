#!/bin/sh
# `make test-threads`: the code that runs on several threads (the export read in parts,
# the levels converted side by side) under ThreadSanitizer. Builds zanthor and its
# tests with clang's -fsanitize=thread in $1, runs the tests that read and convert on
# several threads, then converts a generated design large enough to be read in parts
# with the sanitized build, the normal build $2 and the normal build on one thread, and
# compares every file and the console. Any report of the sanitizer fails the run.
set -eu
tsan=$1
build=$2
jobs=$(nproc 2>/dev/null || echo 2)
command -v clang++ >/dev/null 2>&1 || {
  echo "make test-threads needs clang++: install Debian's clang (sudo apt-get install clang)" >&2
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
  --gtest_filter='PartsTest.*:ReferenceParseTest.*:JDocumentTest.*:LevelFileTest.*:SampleTest.*:CommandLineTest.Quiet*'

# A design of 5 generated levels (about 28 MB) is read in parts, has more levels than are
# converted at once, and levels larger than a level ahead of its turn may hold.
c++ -std=c++20 -O2 -o "$tsan/generate_design" bench/generate_design.cpp
# The normal build also converts it on one thread (ZANTHOR_THREADS=1).
for side in threads plain one; do
  rm -rf "$tsan/design-$side"
  mkdir -p "$tsan/design-$side"
done
"$tsan/generate_design" "$tsan/design-threads" 5 1 >/dev/null
for side in plain one; do
  cp "$tsan/design-threads/design.json" "$tsan/design-threads/QELTArtMap.txt" "$tsan/design-$side/"
done
for side in threads plain one; do
  program="$tsan/zanthor"
  [ "$side" != threads ] && program="$build/zanthor"
  threads=0
  [ "$side" = one ] && threads=1
  status=0
  ZANTHOR_THREADS=$threads "$program" "$tsan/design-$side/design.json" </dev/null \
    >"$tsan/console-$side.txt" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 20 "$tsan/console-$side.txt"
    echo "make test-threads: $side conversion of the generated design exited with $status" >&2
    exit 1
  fi
done
for side in threads one; do
  if ! cmp -s "$tsan/console-$side.txt" "$tsan/console-plain.txt" ||
    ! diff -r -q "$tsan/design-$side" "$tsan/design-plain"; then
    echo "make test-threads: the $side conversion differs from the normal build's" >&2
    exit 1
  fi
done
echo "The generated design under ThreadSanitizer and on one thread: every file and the console as the normal build's"
