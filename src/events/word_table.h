// The kit's words for the engine's values: one table shape over the type each table maps to.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "export/reader.h"

namespace zanthor {

// One row of a word table: a word of the kit and the value it stands for.
//   constexpr WordCase<Facing> kFacingWords[] = {{"north", Facing::kNorth}, ...};
template <typename Code>
struct WordCase {
  std::string_view word;
  Code code;
};

// The value of the first row whose word is `word`, compared exactly; nothing when
// no row has it.
template <typename Code, size_t N>
constexpr std::optional<Code> CodeOfWord(const WordCase<Code> (&words)[N], std::string_view word) {
  for (const WordCase<Code>& row : words) {
    if (row.word == word) return row.code;
  }
  return std::nullopt;
}

// The word of the first row whose value is `code`; nothing when no row has it.
template <typename Code, size_t N>
constexpr std::optional<std::string_view> WordOfCode(const WordCase<Code> (&words)[N], Code code) {
  for (const WordCase<Code>& row : words) {
    if (row.code == code) return row.word;
  }
  return std::nullopt;
}

// The first row whose word begins `text`; null when none does.
template <typename Code, size_t N>
constexpr const WordCase<Code>* RowOfPrefix(const WordCase<Code> (&words)[N],
                                            std::string_view text) {
  for (const WordCase<Code>& row : words) {
    if (text.starts_with(row.word)) return &row;
  }
  return nullptr;
}

// Reads `key` as a text and sets `target` to the value of that word in `words`; a
// text that no row has, or none, leaves `target` alone and gives false.
template <typename Code, size_t N>
bool ReadWord(JReader& cursor, std::string_view key, Missing missing,
              const WordCase<Code> (&words)[N], Code& target) {
  std::optional<Code> code = CodeOfWord(words, cursor.GetString(key, missing));
  if (code) target = *code;
  return code.has_value();
}

}  // namespace zanthor
