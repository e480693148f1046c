"""Writes damaged copies of a generated design export beside it, for make test-threads.

design-cut.json ends in the middle of the third level; design-syntax.json lacks a colon
there; design-inserted.json has a "]" right before the third level's object;
design-deleted.json lacks seven bytes in the middle of the third level.
"""
import sys

path = sys.argv[1]
text = open(path, "rb").read()
# Each level's object opens right before its "id" and "strings".
starts = []
at = text.find(b'"strings": [')
while at >= 0:
    starts.append(text.rfind(b"{", 0, at))
    at = text.find(b'"strings": [', at + 1)
if len(starts) < 4:
    sys.exit(f"{path}: {len(starts)} levels, not the 4 or more the damage needs")
third, fourth = starts[2], starts[3]
middle = (third + fourth) // 2
colon = text.find(b'": ', middle) + 1
damaged = {
    "cut": text[:middle],
    "syntax": text[:colon] + text[colon + 1:],
    "inserted": text[:third] + b"]" + text[third:],
    "deleted": text[:middle] + text[middle + 7:],
}
for name, data in damaged.items():
    open(path[: -len(".json")] + "-" + name + ".json", "wb").write(data)
