# Sourced by tools/test_windows.sh and tools/test_install.sh: how the tests drive Wine.

# Sets `wine` to the Wine program (WINE=... names another); false when there is none.
find_wine() {
  wine=${WINE:-}
  [ -n "$wine" ] && return 0
  if command -v wine64 >/dev/null 2>&1; then
    wine=wine64
  elif [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64  # where Debian's wine64 keeps it
  else
    return 1
  fi
}

# Wine's own folder (its drive C:) is $1, made when it is not there (its log in $2).
# Wine says nothing of itself, never offers to install its add-ons, and has no display:
# a box or dialog then fails at once instead of waiting for a click.
use_wine_folder() {
  WINEPREFIX=$1
  WINEDEBUG=-all
  WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
  unset DISPLAY WAYLAND_DISPLAY
  if [ ! -d "$WINEPREFIX" ]; then
    echo "Creating Wine's folder in $WINEPREFIX"
    timeout 300 "$wine" wineboot --init >"$2" 2>&1 || true
  fi
}
