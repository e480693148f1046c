#!/bin/sh
# Names the Debian package to install for each missing build prerequisite. GoogleTest is
# left to CMake, which looks for it wherever its find_package looks and, when it is
# missing, still builds the program and stops only where the tests are built.
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
if [ -n "$missing" ]; then
  echo "Missing build prerequisites. Install them with:" >&2
  echo "  sudo apt-get install$missing" >&2
  exit 1
fi
