// The level pass: one Level%03d.txt per level of the export, and the table it fills.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "artmap/art_map.h"
#include "databases/global_data.h"
#include "databases/items.h"
#include "databases/kept_pass.h"
#include "design/design_folder.h"
#include "export/document.h"

namespace zanthor {

class Console;
class JReader;
class JWriter;
class OutputFile;

// What the level pass reads of the run, and the table it fills.
struct LevelRun {
  const DesignFolder& folder;
  Console& console;
  const ArtMap& artMap;
  const ItemTable& items;
  LevelTable& levelTable;  // one entry per converted level, for the global data
  unsigned threads = 0;    // levels converted at once at most; 0: as many as pay
};

// Creates `name` in the design folder for raw writing; fatal when it cannot,
// with "Cannot open output file '%s'" naming the bare file.
void OpenDesignFile(const DesignFolder& folder, OutputFile& file, std::string_view name);

// Writes one level, between its file's header and closing brace. `level`
// stands in the level object; `id` is its "id".
void ConvertLevel(const LevelRun& run, const JReader& level, int32_t id, JWriter& writer);

// A level converted ahead of its turn, on a thread of its own (KeptPass), with the
// entries of its level table.
class KeptLevel {
 public:
  // Converts the level `element` stands on.
  KeptLevel(const LevelRun& run, const JReader& element);
  // Converts the level whose tree (read apart, see JDocument::ReadPart) is `tree`,
  // which goes when it is converted.
  KeptLevel(const LevelRun& run, std::unique_ptr<JDocument> tree);
  // Converts the level of the part `part`, which it reads from `source`.
  KeptLevel(const LevelRun& run, const PartSource& source, const ExportPart& part);

  bool redo() const { return pass_.redo(); }

  // The level's turn: what it printed and logged is passed on and its file takes its
  // name.
  void HandOver(const LevelRun& run, OutputFile* errorLog);

 private:
  LevelTable table_;
  KeptPass pass_;
};

// Levels converted ahead before the level pass begins.
class LevelsConvertedAhead {
 public:
  virtual ~LevelsConvertedAhead() = default;
  // The level that `list` stands for, converted ahead, once it is; null, at once, when
  // it is not being converted ahead. Each is given once.
  virtual std::unique_ptr<KeptLevel> TakeResult(ListId list) = 0;
};

// Writes one "Level%03d.txt" per element of the export's "levels" list; the levels
// `ahead` (when given) converted already are handed over as they were converted.
void ConvertLevels(const LevelRun& run, JReader& levels, LevelsConvertedAhead* ahead = nullptr);

}  // namespace zanthor
