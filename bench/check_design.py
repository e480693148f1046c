#!/usr/bin/env python3
"""Checks that a design export and its art map hang together the way a designer's would.

    check_design.py [--shape=rooms|events] <folder holding design.json and QELTArtMap.txt>

It checks the bytes (bare line feeds, no escapes, no carriage returns), that every level
lists its whole map with every cell key, that every event id named by a cell, a chain, a
rest or a step event exists, and that every event type is one the converter knows. It
then counts what the converter will report about the art, so that a change of the
generator that floods the console shows, and the values an event holds. With
--shape=events it checks too that every level has 300 events of the shape's kinds only
(text, combat, treasure, question, teleporter) and that an event holds 25 to 35 values
on average. Exits 1 when a check fails.
"""

import json
import re
import sys
from collections import Counter

KNOWN_TYPES = {
    "Text Statement", "Guided Tour", "Question List", "Utilities", "Chain", "Question Button",
    "Shop", "Camp", "Combat", "Pick One Combat", "Teleporter", "Transfer Module", "Stairs",
    "Add NPC", "Remove NPC", "Question Yes No", "Encounter", "Enter Password",
    "Gain Experience", "Give Treasure", "Combat Treasure", "Damage", "Rest", "Quest Stage",
    "NPC Says", "TakePartyItems", "Who Pays", "Who Tries", "Pass Time", "Vault", "Tavern",
    "Tavern Tales", "Temple", "Random", "Small Town", "Training Hall", "Sounds", "HealParty",
    "Special Items", "Journal",
}
# The only types of the "events" shape, its events per level, and the bounds of the
# average number of values (members that are not objects or lists) of one of its events.
EVENT_SHAPE_TYPES = {
    "Text Statement", "Combat", "Pick One Combat", "Give Treasure", "Combat Treasure",
    "Question Yes No", "Question Button", "Question List", "Teleporter",
}
EVENT_SHAPE_EVENTS = 300
EVENT_SHAPE_VALUES = (25, 35)
# Types that end a run at once; a benchmark design must not hold them.
FATAL_TYPES = {"Null", "Tour"}

CELL_KEYS = [
    "backdrop", "x", "y", "event_id", "zone", "wall_north", "wall_east", "wall_south",
    "wall_west", "wall_north_blockage", "wall_east_blockage", "wall_south_blockage",
    "wall_west_blockage",
]
BLOCKAGES = {
    "Open", "Blocked", "Secret", "Locked", "Locked Secret", "Wizard Locked",
    "Wizard Locked Secret", "Blocked Secret",
} | {f"Locked Key {n}" for n in range(1, 9)}

# Detail keys that hold the id of another event of the same level (0 = none).
EVENT_ID_KEYS = {
    "chained_event_id", "yes_event", "no_event", "combat_event", "talk_event", "escape_event",
    "accept_event", "reject_event", "success_event", "fail_event", "chain_event_donations",
    "chain_event_fight", "chain_event_drunk",
} | {f"button_{n}_chain_event" for n in range(1, 6)} | {
    f"answer_{n}_chain_event" for n in range(1, 6)}

TRIGGERS = {
    "night time", "day time", "always", "party has special item",
    "party does not have special item", "random percentage", "party is searching",
    "party is not searching", "facing direction", "special quest complete",
    "special quest failed", "special quest in progress", "party is detecting traps",
    "party is not detecting traps", "party can see invisible", "party cannot see invisible",
    "party has class", "party has race",
}


def pairs_hook(pairs):
    """Keeps the first of repeated keys, as the converter reads them, and the others aside."""
    result = {}
    for key, value in pairs:
        if key in result:
            result.setdefault("__repeated__", []).append((key, value))
        else:
            result[key] = value
    return result


def count_values(value):
    """The scalars of a value, its members' and elements' at every depth."""
    if isinstance(value, dict):
        return sum(count_values(v) for k, v in value.items() if k != "__repeated__") + sum(
            count_values(v) for _, v in value.get("__repeated__", []))
    if isinstance(value, list):
        return sum(count_values(v) for v in value)
    return 1


def load_art_map(path):
    rows = {}
    with open(path, "rb") as f:
        data = f.read()
    for line in data.decode("latin-1").split("\n"):
        strings = re.findall(r'"([^"]*)"', line)
        if strings and strings[0] not in rows:
            rows[strings[0]] = strings
    return data, rows


def main():
    args = sys.argv[1:]
    shape = "rooms"
    if args and args[0].startswith("--shape="):
        shape = args.pop(0)[len("--shape="):]
    if len(args) != 1 or shape not in ("rooms", "events"):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    folder = args[0].rstrip("/")
    failures = []

    def fail(message):
        if len(failures) < 40:
            print("FAIL: " + message)
        failures.append(message)

    with open(folder + "/design.json", "rb") as f:
        data = f.read()
    if b"\r" in data:
        fail("the export holds a carriage return")
    if b"\\" in data:
        fail("the export holds a backslash")
    if b"\t" in data:
        fail("the export holds a tab")
    design = json.loads(data.decode("latin-1"), object_pairs_hook=pairs_hook)
    art_bytes, art = load_art_map(folder + "/QELTArtMap.txt")
    if b"\r" in art_bytes:
        fail("the art map holds a carriage return")

    for key in ["QELTExport", "art", "sounds", "monsters", "spells", "items", "levels", "global"]:
        if key not in design:
            fail(f"the root lacks {key!r}")
    build = design["QELTExport"][0]
    if "Build Date" not in build or "Build Time" not in build:
        fail("QELTExport lacks the build date or time")

    item_names = Counter(item["identified_name"] for item in design["items"])
    duplicates = sum(1 for count in item_names.values() if count > 1)

    reports = Counter()
    types = Counter()
    cells_total = 0
    events_total = 0
    values_total = 0
    for level in design["levels"]:
        level_id = level["id"]
        config = level["config"]
        width, height = config["map_width"], config["map_height"]
        overland = config["is_overland"] != 0
        slots = config["art_slots"]
        wall_slots = set()
        for k in (1, 2, 3):
            name = slots.get(f"Wall_{k}", "none")
            if name != "none":
                wall_slots |= {f"{name} - slot {n}" for n in range(1, 6)}
        for slot in sorted(wall_slots):
            if slot not in art:
                reports["wall slot without an art row"] += 1
        backdrops = ["none"] + [slots.get(f"backdrop_{k}", "none") for k in (1, 2, 3, 4)]
        if overland:
            backdrops[1] = "bigpic_Map.png"
        for name in backdrops[1:]:
            if name != "none" and name not in art and not name.endswith(".png"):
                reports["backdrop without an art row"] += 1

        events = level["events"]
        event_ids = {event["id"] for event in events}
        if len(event_ids) != len(events):
            fail(f"level {level_id}: two events share an id")
        events_total += len(events)
        if shape == "events" and len(events) != EVENT_SHAPE_EVENTS:
            fail(f"level {level_id}: {len(events)} events, not {EVENT_SHAPE_EVENTS}")

        seen = set()
        placed = Counter()
        for cell in level["map_grid"]:
            cells_total += 1
            missing = [key for key in CELL_KEYS if key not in cell]
            if missing:
                fail(f"level {level_id}: cell {cell.get('x')},{cell.get('y')} lacks {missing}")
                continue
            x, y = cell["x"], cell["y"]
            if not (0 <= x < width and 0 <= y < height):
                fail(f"level {level_id}: cell {x},{y} lies outside the map")
            seen.add((x, y))
            if cell["event_id"]:
                placed[cell["event_id"]] += 1
                if cell["event_id"] not in event_ids:
                    fail(f"level {level_id}: cell {x},{y} names event {cell['event_id']}")
            for side in ("north", "east", "south", "west"):
                wall = cell["wall_" + side]
                if wall != "none" and wall not in wall_slots:
                    reports["cell wall that no slot carries"] += 1
                if cell[f"wall_{side}_blockage"] not in BLOCKAGES:
                    reports["blockage the engine does not know (quiet)"] += 1
            backdrop = cell["backdrop"]
            if backdrop not in ("none", "") and backdrop not in backdrops:
                reports["cell backdrop that no slot carries"] += 1
        if len(seen) != width * height:
            fail(f"level {level_id}: {len(seen)} cells listed, not {width * height}")

        def check_id(value, where):
            if value and value not in event_ids:
                fail(f"level {level_id}: {where} names event {value}, which does not exist")

        for rest in config["rest_events"]:
            check_id(rest["event_id"], f"rest event of zone {rest['id']}")
        for step in config["step_events"]:
            check_id(step["event_id"], f"step event {step['id']}")

        for event in events:
            kind = event["type"]
            types[kind] += 1
            values_total += count_values(event)
            if shape == "events" and kind not in EVENT_SHAPE_TYPES:
                fail(f"level {level_id}: event {event['id']} has type {kind!r}, not one of the shape's")
            if kind in FATAL_TYPES:
                fail(f"level {level_id}: event {event['id']} has type {kind!r}, which stops a run")
            elif kind not in KNOWN_TYPES:
                reports["unknown event type"] += 1
            if event.get("trigger") not in TRIGGERS:
                reports["unknown event trigger"] += 1
            check_id(event.get("chained_event_id", 0), f"event {event['id']}")
            details = event.get("details", {})
            for key, value in details.items():
                if key in EVENT_ID_KEYS and isinstance(value, int):
                    check_id(value, f"event {event['id']} {key}")
            for key, value in details.get("__repeated__", []):
                if key == "possibleChain":
                    check_id(value.get("chain", 0), f"event {event['id']} possibleChain")
            if "possibleChain" in details:
                check_id(details["possibleChain"].get("chain", 0), f"event {event['id']} possibleChain")
            picture = details.get("picture", "")
            if isinstance(picture, str) and picture and picture != "none":
                if picture not in art:
                    reports["picture without an art row"] += 1
                elif len(art[picture]) < 2:
                    reports["picture row with its key only"] += 1
        for event_id, count in placed.items():
            if count > 1:
                reports["event standing in two cells"] += 1

    print(f"{folder}: {len(data)} bytes, {len(design['levels'])} levels, {cells_total} cells, "
          f"{events_total} events ({len(types)} types), {len(design['monsters'])} monsters, "
          f"{len(design['spells'])} spells, {len(design['items'])} items "
          f"({duplicates} names used twice or more)")
    values_per_event = values_total / events_total if events_total else 0
    print(f"  {values_per_event:.1f} values per event on average")
    if shape == "events" and not (
            EVENT_SHAPE_VALUES[0] <= values_per_event <= EVENT_SHAPE_VALUES[1]):
        fail(f"{values_per_event:.1f} values per event, not {EVENT_SHAPE_VALUES[0]} to "
             f"{EVENT_SHAPE_VALUES[1]}")
    for what, count in sorted(reports.items()):
        print(f"  expected reports: {count:6d} {what}")
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
