# Sourced by tools/test_preview.sh and bench/preview_load.sh: `preview_setup DIR` makes
# sure Debian's chromium-headless-shell, node and npm are there (installed with apt-get
# when missing and this runs as root; otherwise it stops saying what to install), and
# installs puppeteer-core, at the version tools/preview/package.json pins, into
# DIR/preview-node (npm, from the registry; nothing in the project changes). It leaves
# the browser's path in $preview_browser and the modules' folder in $preview_modules.

# Installs Debian's package $2 when the command $1 is missing, or stops saying so.
preview_need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing Debian's $2"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null
  fi
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "The preview's browser tests need $1: install Debian's $2 (sudo apt-get install $2)" >&2
  exit 1
}

preview_setup() {
  preview_need chromium-headless-shell chromium-headless-shell
  preview_need node nodejs
  preview_need npm npm
  preview_browser=$(command -v chromium-headless-shell)
  here=$(cd "$(dirname "$0")/.." && pwd)
  target="$1/preview-node"
  mkdir -p "$target"
  # Installed again only when the pinned version changes.
  if ! cmp -s "$here/tools/preview/package.json" "$target/package.json" ||
    [ ! -d "$target/node_modules/puppeteer-core" ]; then
    echo "Installing puppeteer-core into $target"
    cp "$here/tools/preview/package.json" "$target/package.json"
    if ! (cd "$target" && npm install --no-audit --no-fund --loglevel=error >npm.log 2>&1); then
      cat "$target/npm.log" >&2
      rm -f "$target/package.json"
      echo "npm could not install puppeteer-core; its log is $target/npm.log" >&2
      exit 1
    fi
  fi
  preview_modules="$(cd "$target" && pwd)/node_modules"
}
