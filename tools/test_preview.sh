#!/bin/sh
# The preview in a real browser: converts the sample design, writes its page with
# `zanthor --preview`, loads it in Debian's headless Chromium and checks the rendered
# page: one SVG per level file, the expected event marks in each, and a screenshot
# that is not one flat colour. The browser (and python3, which reads the PNG) are
# installed when missing and this runs as root; otherwise it fails saying so.
set -eu
build=${1:-build}
scratch="$build/preview-test"

# Installs Debian's package $2 when the command $1 is missing, or fails saying so.
need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing Debian's $2"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null
  fi
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "test-preview needs $1: install Debian's $2 (sudo apt-get install $2)" >&2
  exit 1
}
if command -v chromium-headless-shell >/dev/null 2>&1; then
  browser=chromium-headless-shell
elif command -v chromium >/dev/null 2>&1; then
  browser="chromium --headless"
else
  need chromium-headless-shell chromium-headless-shell
  browser=chromium-headless-shell
fi
need python3 python3

rm -rf "$scratch"
mkdir -p "$scratch"
cp examples/* "$scratch/"
"$build/zanthor" "$scratch/design.json" </dev/null >"$scratch/conversion.log"
"$build/zanthor" --preview "$scratch"
page="$(cd "$scratch" && pwd)/DesignPreview.html"

# The browser runs as root in CI, where its sandbox cannot start.
flags="--no-sandbox --disable-gpu --hide-scrollbars --no-first-run --user-data-dir=$scratch/profile"
# shellcheck disable=SC2086
$browser $flags --dump-dom "file://$page" >"$scratch/dom.html" 2>"$scratch/browser.log"
# shellcheck disable=SC2086
$browser $flags --window-size=900,1000 --screenshot="$scratch/page.png" "file://$page" \
  >>"$scratch/browser.log" 2>&1

# The marks of each level, as the sample's cells name its events: 12, 12, 6, 5.
python3 - "$scratch/dom.html" "$scratch/page.png" <<'EOF'
import re, struct, sys, zlib

dom = open(sys.argv[1], encoding="utf-8").read()
sections = dom.split('<section class="level"')[1:]
problems = []
want = [12, 12, 6, 5]
if len(sections) != len(want):
    problems.append(f"{len(sections)} level sections in the rendered page, not {len(want)}")
for i, (part, marks) in enumerate(zip(sections, want)):
    svgs = len(re.findall(r"<svg\b", part))
    events = len(re.findall(r'<g class="event"', part))
    if svgs != 1:
        problems.append(f"level section {i + 1}: {svgs} SVG elements, not 1")
    if events != marks:
        problems.append(f"level section {i + 1}: {events} event marks, not {marks}")

# The screenshot: decode the PNG (8-bit RGB or RGBA) and count its colours.
data = open(sys.argv[2], "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("test-preview: the screenshot is not a PNG file")
pos, idat, header = 8, b"", None
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        header = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
width, height, depth, colour = header[0], header[1], header[2], header[3]
if depth != 8 or colour not in (2, 6):
    sys.exit(f"test-preview: the screenshot's PNG format ({depth}, {colour}) is not read here")
step = 3 if colour == 2 else 4
raw = zlib.decompress(idat)
stride = width * step
previous = bytearray(stride)
colours = {}
for y in range(height):
    kind = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for x in range(stride):
        left = line[x - step] if x >= step else 0
        up = previous[x]
        corner = previous[x - step] if x >= step else 0
        if kind == 1:
            line[x] = (line[x] + left) & 255
        elif kind == 2:
            line[x] = (line[x] + up) & 255
        elif kind == 3:
            line[x] = (line[x] + (left + up) // 2) & 255
        elif kind == 4:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    for x in range(0, stride, step * 4):  # every fourth pixel is enough to tell
        pixel = bytes(line[x:x + 3])
        colours[pixel] = colours.get(pixel, 0) + 1
    previous = line
commonest = max(colours.values())
if len(colours) < 8 or commonest > 0.98 * sum(colours.values()):
    problems.append(f"the screenshot is (nearly) one flat colour: {len(colours)} colours")
for problem in problems:
    print("test-preview: " + problem, file=sys.stderr)
if problems:
    sys.exit(1)
print(f"test-preview: {len(sections)} levels drawn, {sum(want)} event marks, "
      f"a {width} x {height} screenshot of {len(colours)} colours")
EOF
