#!/bin/sh
# The preview in a real browser: converts the sample design, writes its page with
# `zanthor --preview`, and drives Debian's headless Chromium through its DevTools
# protocol (puppeteer-core, tools/preview/page_test.js): the contents reach their
# sections, each transfer's link scrolls to its target level and marks the cell its
# level file names, a mark shows its event's row, a row marks its cell, a map zooms;
# with scripts off the tables, marks and links are all there; the screenshot is not
# one flat colour. The browser, node, npm and puppeteer-core are installed when missing
# (tools/preview/setup.sh).
set -eu
build=${1:-build}
scratch="$build/preview-test"

. tools/preview/setup.sh
preview_setup "$build"

rm -rf "$scratch"
mkdir -p "$scratch"
cp examples/* "$scratch/"
"$build/zanthor" "$scratch/design.json" </dev/null >"$scratch/conversion.log"
"$build/zanthor" --preview "$scratch"
NODE_PATH="$preview_modules" node tools/preview/page_test.js "$scratch" "$preview_browser" \
  "$scratch/page.png"
