// Tests of slot names: wall and backdrop slots, a cell's slot, the files of each slot.
#include "artmap/slot_names.h"

#include <gtest/gtest.h>

#include <string>

#include "artmap/art_map.h"
#include "export/document.h"
#include "export/reader.h"
#include "platform/console.h"

namespace zanthor {
namespace {

// Checks how wall and backdrop slots get their names, and how those names lead back to a slot
// index or on to graphic files. Build parses a small JSON text through Doc and fills both slot
// tables from it; the index tests search those tables, while the file tests search the rows of
// SetsMap. Console text is captured and compared in every case, so an unexpected message fails a
// test as a wrong result does. Doc's members must keep their order, because the console takes the
// address of `out` and the document takes the console.
struct Doc {
  std::string out;
  Console console{&out};
  JDocument doc{console, nullptr};
  explicit Doc(std::string_view text) { EXPECT_EQ(doc.ParseText(text), ParseStatus::kOk); }
  std::string Output() {
    console.Flush();
    return out;
  }
};

// Fills both tables from one text. `overland` matters to the backdrops alone, so the wall tests
// pass 0.
SlotNames Build(std::string_view artSlots, int32_t overland) {
  Doc d(artSlots);
  JReader cursor(d.doc);
  SlotNames slots;
  // Old contents in every entry, so that an entry the builders fail to set shows up as "stale"
  // instead of passing for empty.
  slots.wallSlotNames.fill("stale");
  slots.backdropSlotNames.fill("stale");
  BuildWallSlotNames(cursor, slots);
  BuildBackdropSlotNames(cursor, overland, slots);
  EXPECT_EQ(d.Output(), "") << "slot keys are read silently";
  return slots;
}

// Entry 0 is "none", and slot s of wall set w stands at (w - 1) * 5 + s: slot 2 of Wall_3 is entry
// 12. A set named "none" leaves its five entries empty but keeps their places, so the later sets
// do not move up.
TEST(SlotNamesTest, WallSlotsTakeFiveNamesPerWallSet) {
  SlotNames slots = Build(R"({"Wall_1": "Stone", "Wall_2": "none", "Wall_3": "Red Brick"})", 0);
  const char* want[kWallSlotCount] = {"none",
                                      "Stone - slot 1",
                                      "Stone - slot 2",
                                      "Stone - slot 3",
                                      "Stone - slot 4",
                                      "Stone - slot 5",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "Red Brick - slot 1",
                                      "Red Brick - slot 2",
                                      "Red Brick - slot 3",
                                      "Red Brick - slot 4",
                                      "Red Brick - slot 5"};
  for (int i = 0; i < kWallSlotCount; ++i) EXPECT_EQ(slots.wallSlotNames[i], want[i]) << i;
}

// A value other than zero, negative ones included, puts the map picture into entry 1, whether or
// not the design names a backdrop there. The other entries are not affected.
TEST(SlotNamesTest, BackdropSlotsFollowTheOverlandRule) {
  struct Case {
    const char* description;
    const char* artSlots;
    int32_t overland;
    const char* want[kBackdropSlotCount];
  };
  const Case cases[] = {
      {"named, none and absent backdrops",
       R"({"backdrop_1": "Sky", "backdrop_2": "none", "backdrop_4": "Cave"})",
       0,
       {"none", "Sky", "", "", "Cave"}},
      {"an overland map replaces the first backdrop",
       R"({"backdrop_1": "Sky", "backdrop_2": "none", "backdrop_4": "Cave"})",
       5,
       {"none", "bigpic_Map.png", "", "", "Cave"}},
      {"an overland map without backdrops",
       R"({"x": "1"})",
       -1,
       {"none", "bigpic_Map.png", "", "", ""}},
      {"no slots at all", R"({"x": "1"})", 0, {"none", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SlotNames slots = Build(c.artSlots, c.overland);
    for (int i = 0; i < kBackdropSlotCount; ++i) {
      EXPECT_EQ(slots.backdropSlotNames[i], c.want[i]) << c.description << ", slot " << i;
    }
  }
}

// The result 0 has two meanings, the entry "none" and a name that was not found, and just the
// second prints a message. The empty name is searched for like any other, and finds entry 6
// because the second wall set is "none".
TEST(SlotNamesTest, WallSlotIndexFindsTheFirstEntryOfTheName) {
  SlotNames slots = Build(R"({"Wall_1": "Stone", "Wall_2": "none"})", 0);
  struct Case {
    const char* name;
    int want;
    const char* out;
  };
  const Case cases[] = {
      {"Stone - slot 1", 1, ""},
      {"Stone - slot 5", 5, ""},
      {"none", 0, ""},
      {"stone - slot 1", 0, "Cannot determine wall graphic mapping for stone - slot 1\n"},
      {"Brick", 0, "Cannot determine wall graphic mapping for Brick\n"},
      {"", 6, ""},  // the first empty entry
  };
  for (const Case& c : cases) {
    std::string out;
    Console console(&out);
    EXPECT_EQ(WallSlotIndex(slots, c.name, console), c.want) << c.name;
    console.Flush();
    EXPECT_EQ(out, c.out) << c.name;
  }

  // Three named wall sets leave no entry empty, so the empty name is now a miss: it gives 0 and a
  // report.
  SlotNames full = Build(R"({"Wall_1": "A", "Wall_2": "B", "Wall_3": "C"})", 0);
  std::string out;
  Console console(&out);
  EXPECT_EQ(WallSlotIndex(full, "", console), 0);
  EXPECT_EQ(WallSlotIndex(full, "C - slot 5", console), 15);
  console.Flush();
  EXPECT_EQ(out, "Cannot determine wall graphic mapping for \n");
}

// Entry 2 is empty here, yet the empty name gives 0 and not 2, unlike with the wall slots. "none"
// and the empty name are silent, other misses are reported.
TEST(SlotNamesTest, BackdropSlotIndexTreatsNoneAsEmpty) {
  SlotNames slots = Build(R"({"backdrop_1": "Sky", "backdrop_3": "Cave"})", 0);
  struct Case {
    const char* name;
    int want;
    const char* out;
  };
  const Case cases[] = {
      {"Sky", 1, ""},
      {"Cave", 3, ""},
      {"", 0, ""},
      {"none", 0, ""},
      {"sky", 0, "Cannot map backdrop name 'sky'\n"},
      {"bigpic_Map.png", 0, "Cannot map backdrop name 'bigpic_Map.png'\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    Console console(&out);
    EXPECT_EQ(BackdropSlotIndex(slots, c.name, console), c.want) << c.name;
    console.Flush();
    EXPECT_EQ(out, c.out) << c.name;
  }
}

// Rows that would give a wrong file away: a row for "none", which must not be used, a repeated
// key, whose first row must win, and rows too short to hold each file.
ArtMap SetsMap() {
  ArtMap map;
  map = ArtMap({
      {"none", "never.png", "never.png", "never.png"},
      {"Stone - slot 1", "w1.png", "d1.png", "o1.png"},
      {"Stone - slot 1", "later.png", "later.png", "later.png"},
      {"Stone - slot 2", "w2.png"},
      {"Sky", "sky.png", "sky_alt.png"},
      {"Bare"},
      {"Bare.png"},
  });
  return map;
}

// The strings after the key are the wall, door and overlay files, in that order. "none" and the
// empty slot give no files and no message; a slot without a row gives no files and a report.
TEST(SlotNamesTest, WallSetFilesComeFromTheSlotsRow) {
  ArtMap map = SetsMap();
  struct Case {
    const char* slot;
    const char* wall;
    const char* door;
    const char* overlay;
    const char* out;
  };
  const Case cases[] = {
      {"Stone - slot 1", "w1.png", "d1.png", "o1.png", ""},
      {"Stone - slot 2", "w2.png", "", "", ""},  // a short row leaves the rest empty
      {"none", "", "", "", ""},
      {"", "", "", "", ""},
      {"Stone - slot 3", "", "", "", "Cannot determine Art Mapping for Stone - slot 3\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    Console console(&out);
    WallSetFiles files = LookUpWallSet(map, c.slot, console);
    EXPECT_EQ(files.wallFile, c.wall) << c.slot;
    EXPECT_EQ(files.doorFile, c.door) << c.slot;
    EXPECT_EQ(files.overlayFile, c.overlay) << c.slot;
    console.Flush();
    EXPECT_EQ(out, c.out) << c.slot;
  }
}

// Without a second string to use, the name itself is returned. A name ending in ".png" then passes
// silently as a file name; the ending must be in lower case and have its dot, so "x.PNG" and "png"
// are reported.
TEST(SlotNamesTest, BackgroundFileIsTheRowsSecondStringOrTheNameItself) {
  ArtMap map = SetsMap();
  struct Case {
    const char* slot;
    const char* file;
    const char* out;
  };
  const Case cases[] = {
      {"Sky", "sky.png", ""},
      {"none", "", ""},
      {"", "", ""},
      {"bigpic_Map.png", "bigpic_Map.png", ""},
      {"Cave", "Cave", "Cannot map background named 'Cave' to a graphic file\n"},
      {"Bare", "Bare", "Cannot map background named 'Bare' to a graphic file\n"},
      {"Bare.png", "Bare.png", ""},
      {"png", "png", "Cannot map background named 'png' to a graphic file\n"},
      {"x.PNG", "x.PNG", "Cannot map background named 'x.PNG' to a graphic file\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    Console console(&out);
    EXPECT_EQ(LookUpBackground(map, c.slot, console), c.file) << c.slot;
    console.Flush();
    EXPECT_EQ(out, c.out) << c.slot;
  }
}

}  // namespace
}  // namespace zanthor
