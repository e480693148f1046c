#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "driver/conversion.h"
#include "events/event.h"
#include "json/document.h"
#include "json/reader.h"
#include "json/writer.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor::testing {

// A conversion whose console is captured, and an export document parsed from text.
struct EventFixture {
  std::string out;
  Console console{&out};
  Conversion conversion{console};
  JDocument doc{console, nullptr};

  explicit EventFixture(std::string_view text) { EXPECT_EQ(doc.ParseText(text), kParseOk); }

  // Everything printed so far.
  std::string Printed() {
    console.Flush();
    return out;
  }
};

// A fixture holding one event element with the given members, on line 1.
inline std::string OneEvent(std::string_view members) {
  return "{\"events\": [{" + std::string(members) + "}]}";
}

// Moves `cursor`, on the root, into the first element of the root's "events",
// with `optional` set as the event section leaves it. (A copy of a cursor starts
// strict, so the cursor is moved in place rather than returned.)
inline void EnterFirstEvent(JReader& cursor) {
  ASSERT_TRUE(cursor.EnterList("events"));
  cursor.optional = true;
  ASSERT_TRUE(cursor.NextElement());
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

// The console text of one report made on a cursor.
inline std::string Report(std::string_view message, int line) {
  return std::string(message) + "\n   Error occurred at line number " + std::to_string(line) +
         "\n\n";
}

}  // namespace zanthor::testing
