#!/bin/sh
# `make test-install`: what a user installs, installed and run. Installs the build
# into a scratch prefix with `cmake --install` and with `make install PREFIX= DESTDIR=`
# and runs the installed program on the installed sample design, its manual page
# through man and its bash completion through bash; checks the Debian package with
# dpkg-deb and lintian, installs it with dpkg, runs it and its manual page, and
# removes it (as root only); unpacks both release archives and runs what they hold
# (the zip's zanthor.exe under Wine); checks that the Linux archive's program needs no
# shared library and that both programs are stripped; checks SHA256SUMS. Every run
# of a sample is compared, files and console, with the build's own run of it.
# Usage: tools/test_install.sh BUILD WINDOWS_BUILD (make dist and make deb first)
set -eu
build=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
source=$(pwd)
scratch="$build/test-install"
started=$(date +%s)
rm -rf "$scratch"
mkdir -p "$scratch"

fail() {
  echo "make test-install: $*" >&2
  exit 1
}
for tool in readelf objdump man bash lintian dpkg-deb sha256sum; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (Debian's binutils, man-db, bash, lintian, dpkg, coreutils)"
done

version=$("$build/zanthor" --version | sed -n 's/^I am Zanthor version //p')
[ -n "$version" ] || fail "$build/zanthor --version names no version"
banner="I am Zanthor version $version"
deb="$source/dist/zanthor_${version}_$(dpkg --print-architecture).deb"
tarball="$source/dist/zanthor-$version-linux-$(uname -m).tar.gz"
zip="$source/dist/zanthor-$version-windows-x86_64.zip"
for file in "$deb" "$tarball" "$zip"; do
  [ -f "$file" ] || fail "$file is missing: make dist and make deb make it"
done

# The files a folder holds, one path a line, sorted.
listing() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
# The files of docs/ and examples/ under the prefix $1.
shipped() { (cd "$source" && find docs examples -type f | sed "s|^|$1|" | LC_ALL=C sort); }
same_listing() {  # same_listing FOLDER EXPECTED-FILE WHAT
  listing "$1" >"$1.listing"
  diff "$2" "$1.listing" >&2 || fail "$3 holds other files than expected (above: - expected, + found)"
}
# Whether a program is stripped: an ELF file without its symbol table (.symtab; the
# dynamic one stays), a PE file without symbols (objdump says HAS_SYMS).
stripped() {
  if readelf -h "$1" >/dev/null 2>&1; then
    ! readelf -S -W "$1" | grep -q '\.symtab'
  else
    ! objdump -f "$1" | grep -q HAS_SYMS
  fi
}

# convert NAME SAMPLE COMMAND...: the sample design of the folder SAMPLE copied to
# $scratch/NAME and converted there by COMMAND, its console in $scratch/NAME.console.
convert() {
  name=$1 sample=$2
  shift 2
  rm -rf "$scratch/$name"
  mkdir -p "$scratch/$name"
  cp "$sample"/* "$scratch/$name/"
  status=0
  (cd "$scratch/$name" && "$@" design.json) </dev/null >"$scratch/$name.raw" 2>&1 || status=$?
  tr -d '\r' <"$scratch/$name.raw" >"$scratch/$name.console"
  echo "$status" >"$scratch/$name.status"
}
same_run() {  # same_run NAME WHAT: the run NAME is the reference's
  diff -r "$scratch/reference" "$scratch/$1" >&2 ||
    fail "$2 wrote other files than the build from the sample design"
  diff "$scratch/reference.console" "$scratch/$1.console" >&2 ||
    fail "$2 printed another console than the build for the sample design"
  cmp -s "$scratch/reference.status" "$scratch/$1.status" ||
    fail "$2 exited with $(cat "$scratch/$1.status") on the sample design, the build with $(cat "$scratch/reference.status")"
}
# The build's own run of the project's sample: the reference of every run below.
convert reference "$source/examples" "$build/zanthor"
[ "$(cat "$scratch/reference.status")" -eq 0 ] || fail "the build did not convert the sample design"

# The manual page, rendered by man: its sections, the version, no warning of groff.
check_man() {  # check_man PAGE WHAT
  MANWIDTH=80 man --warnings -l "$1" >"$scratch/man.text" 2>"$scratch/man.warnings" ||
    fail "man cannot show $2"
  [ ! -s "$scratch/man.warnings" ] || { cat "$scratch/man.warnings" >&2; fail "man warns about $2"; }
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
    grep -qx "$heading" "$scratch/man.text" || fail "$2 has no section $heading"
  done
  grep -q "^zanthor $version  " "$scratch/man.text" || fail "$2 does not name version $version"
}

# 1. cmake --install into a scratch prefix, and make install with PREFIX and DESTDIR.
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
{
  echo bin/zanthor
  echo share/bash-completion/completions/zanthor
  echo share/doc/zanthor/LICENSE
  echo share/doc/zanthor/README.md
  shipped share/doc/zanthor/
  echo share/man/man1/zanthor.1.gz
} | LC_ALL=C sort >"$scratch/installed.expected"
same_listing "$prefix" "$scratch/installed.expected" "cmake --install's prefix"
${MAKE:-make} --no-print-directory -C "$source" install BUILD="$build" PREFIX=/opt/zanthor \
  DESTDIR="$scratch/stage" >"$scratch/make-install.log" 2>&1 ||
  { tail -n 20 "$scratch/make-install.log" >&2; fail "make install failed"; }
same_listing "$scratch/stage/opt/zanthor" "$scratch/installed.expected" "make install's PREFIX under DESTDIR"
stripped "$scratch/stage/opt/zanthor/bin/zanthor" || fail "make install installed zanthor unstripped"
[ "$("$prefix/bin/zanthor" --version)" = "$banner" ] || fail "the installed zanthor --version is not '$banner'"
diff -r "$source/examples" "$prefix/share/doc/zanthor/examples" >&2 ||
  fail "the installed sample design is not that of examples/"
convert installed "$prefix/share/doc/zanthor/examples" "$prefix/bin/zanthor"
same_run installed "The installed zanthor"
check_man "$prefix/share/man/man1/zanthor.1.gz" "the installed manual page"
[ "$(MANPATH="$prefix/share/man" man -w zanthor)" = "$prefix/share/man/man1/zanthor.1.gz" ] ||
  fail "man does not find zanthor's page in the prefix's share/man"
echo "cmake --install and make install: $(wc -l <"$scratch/installed.expected") files; the installed zanthor converts the sample as the build does; man shows its page"

# 2. The bash completion: each case the words of a command line as bash splits them
# (the last one is completed; "=" is a word of its own while COMP_WORDBREAKS holds it,
# as it does by default), then what is offered, sorted. The folder holds two exports,
# a text file, an export whose name begins with a dash and two folders.
completion="$scratch/completion"
mkdir -p "$completion/Castle" "$completion/Cave"
touch "$completion/a.json" "$completion/B.JSON" "$completion/notes.txt" "$completion/-draft.json"
cat >"$completion/cases" <<'EOF'
zanthor --n|--no-pause
zanthor -|-- --check --help --no-pause --preview --quiet --version -V -h -q
zanthor -q|-q
zanthor ''|-draft.json B.JSON Castle Cave a.json
zanthor -q n|
zanthor -q C|Castle Cave
zanthor --check ''|Castle Cave
zanthor --check C|Castle Cave
zanthor --preview Cas|Castle
zanthor --preview =|Castle Cave
zanthor --check = Ca|Castle Cave
zanthor --preview=Cav|--preview=Cave
zanthor -- -|-draft.json
zanthor -- x --|
EOF
(cd "$completion" && bash -c '
  . "$1"
  complete -p zanthor | grep -q -- "-F _zanthor" || { echo "the completion is not registered" >&2; exit 1; }
  while IFS="|" read -r words want; do
    eval "COMP_WORDS=($words)"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zanthor
    got=$(printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " " | sed "s/ *\$//")
    if [ "$got" != "$want" ]; then
      echo "the completion of ($words) offers \"$got\", not \"$want\"" >&2
      exit 1
    fi
  done <cases
' sh "$prefix/share/bash-completion/completions/zanthor") || fail "the bash completion is wrong"
echo "The bash completion: $(wc -l <"$completion/cases") command lines offer what they should"

# 3. The Debian package: its fields, its files, lintian, then dpkg -i and dpkg -r.
[ "$(dpkg-deb -f "$deb" Package)" = zanthor ] || fail "the package is not named zanthor"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *"libc6 (>= "*) ;;
  *) fail "the package does not depend on the C library (Depends: $depends)" ;;
esac
[ -n "$(dpkg-deb -f "$deb" Description | sed -n 2p)" ] || fail "the package has no long description"
mkdir -p "$scratch/deb"
dpkg-deb -x "$deb" "$scratch/deb"
{
  echo usr/bin/zanthor
  echo usr/share/bash-completion/completions/zanthor
  echo usr/share/doc/zanthor/README.md
  echo usr/share/doc/zanthor/changelog.gz
  echo usr/share/doc/zanthor/copyright
  shipped usr/share/doc/zanthor/
  echo usr/share/man/man1/zanthor.1.gz
} | LC_ALL=C sort >"$scratch/deb.expected"
same_listing "$scratch/deb" "$scratch/deb.expected" "The Debian package"
stripped "$scratch/deb/usr/bin/zanthor" || fail "the package's zanthor is not stripped"
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian reports errors in $deb"; }
warnings=$(grep -c "^W:" "$scratch/lintian.log" || true)
echo "The Debian package: Depends: $depends; lintian reports no error and $warnings warnings"

if [ "$(id -u)" -ne 0 ]; then
  echo "Not root, so the Debian package is not installed with dpkg -i (run make test-install as root to do so)"
elif dpkg-query -W -f '${Status}' zanthor 2>/dev/null | grep -q installed; then
  echo "A zanthor package is installed already, so the package is not installed over it (dpkg -r zanthor, then make test-install)"
elif [ -e /usr/bin/zanthor ]; then
  echo "/usr/bin/zanthor is there already, so the package is not installed over it"
else
  dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -i $deb failed"; }
  trap 'dpkg -r zanthor >/dev/null 2>&1 || true' EXIT
  [ "$(command -v zanthor)" = /usr/bin/zanthor ] || fail "dpkg -i put no zanthor on the PATH"
  [ "$(zanthor --version)" = "$banner" ] || fail "the packaged zanthor --version is not '$banner'"
  # Some systems tell dpkg to leave documentation and manual pages out (a path-exclude
  # in /etc/dpkg/dpkg.cfg.d); the package's own files stand in for them.
  sample=/usr/share/doc/zanthor/examples
  [ -d "$sample" ] || sample="$scratch/deb$sample"
  convert packaged "$sample" /usr/bin/zanthor
  same_run packaged "The packaged zanthor"
  page=/usr/share/man/man1/zanthor.1.gz
  if [ -f "$page" ]; then
    check_man "$page" "the packaged manual page"
    [ "$(man -w zanthor)" = "$page" ] || fail "man zanthor does not find $page"
    shown="man zanthor shows its page"
  else
    check_man "$scratch/deb$page" "the packaged manual page"
    shown="dpkg left the manual page out, as this system's dpkg configuration says; the package's page shows"
  fi
  dpkg -r zanthor >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -r zanthor failed"; }
  trap - EXIT
  [ ! -e /usr/bin/zanthor ] || fail "dpkg -r left /usr/bin/zanthor"
  [ ! -e /usr/share/doc/zanthor ] || fail "dpkg -r left /usr/share/doc/zanthor"
  echo "dpkg -i installed the package: zanthor --version is '$banner', the sample converts as the build's does, $shown; dpkg -r removed it"
fi

# 4. The Linux archive: its files, a program that needs no shared library (no
# libstdc++, no C library), stripped, that converts the sample and a generated design
# its levels checked and converted on several threads as the build does.
mkdir -p "$scratch/linux-archive"
tar -xzf "$tarball" -C "$scratch/linux-archive"
unpacked="$scratch/linux-archive/zanthor-$version-linux-$(uname -m)"
{
  printf '%s\n' zanthor zanthor.1 zanthor.bash README.md LICENSE
  shipped ""
} | LC_ALL=C sort >"$scratch/tarball.expected"
same_listing "$unpacked" "$scratch/tarball.expected" "The Linux archive"
program="$unpacked/zanthor"
readelf -d "$program" >"$scratch/readelf.txt" 2>&1 || true
grep -q "There is no dynamic section" "$scratch/readelf.txt" ||
  { cat "$scratch/readelf.txt" >&2; fail "the Linux archive's zanthor has a dynamic section"; }
! objdump -p "$program" | grep -q NEEDED || fail "the Linux archive's zanthor needs shared libraries"
stripped "$program" || fail "the Linux archive's zanthor is not stripped"
cmp -s "$unpacked/LICENSE" "$source/LICENSE" || fail "the Linux archive's LICENSE is not LICENSE"
cmp -s "$unpacked/zanthor.bash" "$source/release/zanthor.bash" || fail "the Linux archive's completion is not release/zanthor.bash"
grep -q '^## For designers$' "$unpacked/README.md" && ! grep -q '^## For developers$' "$unpacked/README.md" ||
  fail "the Linux archive's README is not the designers' half"
check_man "$unpacked/zanthor.1" "the Linux archive's manual page"
[ "$("$program" --version)" = "$banner" ] || fail "the Linux archive's zanthor --version is not '$banner'"
convert tarball "$unpacked/examples" "$program"
same_run tarball "The Linux archive's zanthor"
c++ -std=c++20 -O2 -o "$scratch/generate_design" "$source/bench/generate_design.cpp"
mkdir -p "$scratch/generated-build" "$scratch/generated-tarball"
"$scratch/generate_design" "$scratch/generated-build" 5 1 >/dev/null
cp "$scratch/generated-build"/* "$scratch/generated-tarball/"
for side in build tarball; do
  binary="$build/zanthor"
  [ "$side" = build ] || binary="$program"
  status=0
  (cd "$scratch/generated-$side" && "$binary" --no-pause design.json) </dev/null \
    >"$scratch/generated-$side.console" 2>&1 || status=$?
  echo "$status" >"$scratch/generated-$side.status"
done
[ "$(cat "$scratch/generated-build.status")" -eq 0 ] || fail "the build did not convert a generated design"
cmp -s "$scratch/generated-build.status" "$scratch/generated-tarball.status" ||
  fail "the Linux archive's zanthor exited with another status than the build on a generated design"
diff -r "$scratch/generated-build" "$scratch/generated-tarball" >&2 ||
  fail "the Linux archive's zanthor wrote other files than the build from a generated design"
cmp "$scratch/generated-build.console" "$scratch/generated-tarball.console" >&2 ||
  fail "the Linux archive's zanthor printed another console than the build for a generated design"
echo "The Linux archive: $(wc -l <"$scratch/tarball.expected") files; zanthor is static (no shared library), stripped, and converts the sample and a generated design of 5 levels as the build does"

# 5. The Windows zip: its files, CR LF texts, a stripped zanthor.exe that needs only
# the system's own DLLs, run under Wine on the sample.
mkdir -p "$scratch/windows-archive"
(cd "$scratch/windows-archive" && cmake -E tar xf "$zip")
unzipped="$scratch/windows-archive/zanthor-$version-windows-x86_64"
{
  printf '%s\n' zanthor.exe README.md LICENSE
  shipped ""
} | LC_ALL=C sort >"$scratch/zip.expected"
same_listing "$unzipped" "$scratch/zip.expected" "The Windows zip"
for text in README.md LICENSE; do
  [ "$(tr -cd '\n' <"$unzipped/$text" | wc -c)" -eq "$(grep -c "$(printf '\r')\$" "$unzipped/$text")" ] ||
    fail "the Windows zip's $text has line ends without CR"
done
tr -d '\r' <"$unzipped/LICENSE" | cmp -s - "$source/LICENSE" || fail "the Windows zip's LICENSE is not LICENSE"
exe="$unzipped/zanthor.exe"
stripped "$exe" || fail "the Windows zip's zanthor.exe is not stripped"
dlls=$(objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | LC_ALL=C sort | tr '\n' ' ')
for dll in $dlls; do
  case "$dll" in
    kernel32.dll | msvcrt.dll | user32.dll | shell32.dll | advapi32.dll | api-ms-win-*) ;;
    *) fail "the Windows zip's zanthor.exe needs $dll, which Windows does not have" ;;
  esac
done
. "$(dirname "$0")/wine.sh"
find_wine || fail "Wine runs the zip's zanthor.exe: sudo apt-get install wine64"
# Wine's folder of make test-windows, made when it is not there.
use_wine_folder "$windows/wine" "$scratch/wineboot.log"
shown=$(timeout 120 "$wine" "$exe" --version 2>"$scratch/wine.log" | tr -d '\r') || true
[ "$shown" = "$banner" ] || { cat "$scratch/wine.log" >&2; fail "the zip's zanthor.exe --version under Wine printed '$shown'"; }
convert zip "$unzipped/examples" timeout 120 "$wine" "$exe"
same_run zip "The Windows zip's zanthor.exe under Wine"
echo "The Windows zip: $(wc -l <"$scratch/zip.expected") files, CR LF texts; zanthor.exe is stripped, needs only $(echo $dlls | sed 's/ /, /g'), and converts the sample under Wine as the build does"

# 6. SHA256SUMS: every release file of the version, each sum right.
(cd "$source/dist" && sha256sum --quiet -c SHA256SUMS) || fail "dist/SHA256SUMS does not match the files"
for file in "$deb" "$tarball" "$zip"; do
  grep -q "  $(basename "$file")\$" "$source/dist/SHA256SUMS" || fail "dist/SHA256SUMS has no sum of $(basename "$file")"
done
echo "dist/SHA256SUMS: $(wc -l <"$source/dist/SHA256SUMS") files, each sum right"
echo "make test-install passed in $(($(date +%s) - started)) s"
