// What the event tests share: one level's document, art map, items and state, and its output.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "artmap/art_map.h"
#include "databases/items.h"
#include "design/writer.h"
#include "events/dispatch.h"
#include "events/event.h"
#include "events/event_section.h"
#include "export/document.h"
#include "export/reader.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor::testing {

// What the event converters work with, as the level pass makes it for one level:
// an export document parsed from text (its root stands for the level object, so
// its "events" list is the level's), an art map, an item table, the level's
// state, and a captured console.
//
//   EventFixture f(OneEvent(R"("id": "4", "type": "Vault", "details": {...})"));
//   f.items.Add("Long Sword");            // names of "items.txt"
//   f.level.cells.Add(4, 2, 3);           // event 4 stands in cell (2, 3)
//   std::string written = f.Events();     // the "events" list as the level file holds it
//   std::string printed = f.Printed();    // every report, with its line
struct EventFixture {
  std::string out;
  Console console{&out};
  JDocument doc{console, nullptr};
  ArtMap artMap;
  ItemTable items;
  LevelEvents level;

  explicit EventFixture(std::string_view text) { EXPECT_EQ(doc.ParseText(text), ParseStatus::kOk); }
  // The console writes into `out`, a member: a fixture stays where it was made.
  EventFixture(const EventFixture&) = delete;
  EventFixture& operator=(const EventFixture&) = delete;

  // Everything printed so far.
  std::string Printed() {
    console.Flush();
    return out;
  }

  // The bytes the event section writes inside a root object: "specialKeys", then
  // "events", each event converted by `routes`.
  std::string Section(std::span<const EventRoute> routes = EventRoutes());

  // Only the "events" list of Section(): from `"events":[` to its closing bracket,
  // both included. Its elements stand at the level file's depth of 2, so each
  // event's object opens on a line indented 6 blanks and its members 9.
  std::string Events(std::span<const EventRoute> routes = EventRoutes());
};

// A document holding one event element with the given members, on line 1.
inline std::string OneEvent(std::string_view members) {
  return "{\"events\": [{" + std::string(members) + "}]}";
}

// Moves `cursor`, on the root, into the first element of the root's "events".
inline void EnterFirstEvent(JReader& cursor) {
  ASSERT_TRUE(cursor.EnterList("events", Missing::kReport));
  ASSERT_TRUE(cursor.NextElement(Missing::kReport));
  cursor.EnterElement();
}

// The bytes `calls` write inside a root object.
inline std::string WrittenInRoot(const std::function<void(JWriter&)>& calls) {
  TempFolder folder;
  OutputFile file;
  EXPECT_TRUE(file.Create(folder.prefix() + "out.txt", OutputFile::Mode::kRaw));
  {
    JWriter writer(file);
    writer.BeginObject();
    calls(writer);
    writer.EndObject();
  }
  file.Close();
  return folder.Read("out.txt");
}

inline std::string EventFixture::Section(std::span<const EventRoute> routes) {
  JReader root(doc);
  return WrittenInRoot([&](JWriter& w) {
    WriteEventSection(EventContext{artMap, items, console}, root, level, w, routes);
  });
}

inline std::string EventFixture::Events(std::span<const EventRoute> routes) {
  std::string section = Section(routes);
  size_t start = section.find("\"events\":[");
  EXPECT_NE(start, std::string::npos) << section;
  if (start == std::string::npos) return section;
  // The section ends with the list's closing bracket, a line feed and the root's brace.
  return section.substr(start, section.size() - start - 2);
}

// The console text of one report made on a cursor.
inline std::string Report(std::string_view message, int line) {
  return std::string(message) + "\n   Error occurred at line number " + std::to_string(line) +
         "\n\n";
}

}  // namespace zanthor::testing
