// The art map: QELTArtMap.txt's rows of legacy names and target files, and pictures mapped by it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zanthor {

// One line of "QELTArtMap.txt": a legacy name followed by the target files.
using ArtRow = std::vector<std::string>;

// The art map's rows in file order, indexed by key as they are added: a look-up only
// reads, so several threads may look up at once.
class ArtMap {
 public:
  ArtMap() = default;
  explicit ArtMap(std::vector<ArtRow> rows);

  void Add(ArtRow row);
  const std::vector<ArtRow>& rows() const { return rows_; }
  // The first row whose key is `name`, or null.
  const ArtRow* Find(std::string_view name) const;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  std::vector<ArtRow> rows_;
  // Key -> index of its first row; keys are copies, since moving the rows moves
  // the characters of short strings.
  std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> firstRow_;
};

// The first row of the art map whose key equals `name` exactly, or null.
inline const ArtRow* FindArtRow(const ArtMap& artMap, std::string_view name) {
  return artMap.Find(name);
}

// The kinds of a picture; a bit set, bit i standing for entry i.
inline constexpr std::array<std::string_view, 17> PicTypeNames{
    "CommonDib", "CombatDib",        "WallDib",   "DoorDib",  "BackGndDib",     "OverlayDib",
    "IconDib",   "OutdoorCombatDib", "BigPicDib", "MapDib",   "SmallPicDib",    "SpriteDib",
    "TitleDib",  "BufferDib",        "FontDib",   "MouseDib", "TransBufferDib",
};

// One picture of an event or zone, as the engine describes it.
struct PictureData {
  uint32_t picType = 0;  // bit set of PicTypeNames; 0: no picture
  std::string filename;  // legacy name until written
  int32_t timeDelay = 0;
  int32_t numFrame = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t style = 0;
  uint32_t flags = 4;
  uint32_t maxLoops = 1;
  bool allowCentering = true;
  bool useAlpha = false;
  uint16_t alpha = 0;
};

// The picType of a picture given by name alone.
inline constexpr uint32_t kSmallPicDib = 1u << 10;

class Console;
class InputFile;
class JReader;
enum class Missing : uint8_t;
class JWriter;

// A picture given in the export as a plain name: SmallPicDib when not empty, and no
// picture at all (an empty name) when the key is absent. False when it is absent.
bool ReadPictureName(JReader& cursor, std::string_view key, Missing missing, PictureData& picture);
// A picture given in the export as an object, of which no member is reported when
// absent; absent members keep their values. False when there is no such object.
bool ReadPictureObject(JReader& cursor, std::string_view key, Missing missing,
                       PictureData& picture);
// Writes `picture` under `key` with its file name mapped through the art map;
// nothing when it has no picType.
void WritePicture(const ArtMap& artMap, Console& console, JWriter& writer, std::string_view key,
                  const PictureData& picture);

// Reads "QELTArtMap.txt", already open, into `artMap`, reporting bad lines on `console`.
void LoadArtMap(InputFile& file, ArtMap& artMap, Console& console);

// Parses the art map text (line ends LF or CR LF) into `artMap`, reporting bad
// lines on `console`; waits for Enter at the first unterminated string.
void ParseArtMap(std::string_view text, ArtMap& artMap, Console& console);

// The position just after the next quoted string of `line` from `position`, its
// text in `out`; -1 at the end of the line or on an error (reported on `console`).
// `pausedOnce` says whether a syntax error has already waited for Enter.
ptrdiff_t NextQuotedString(std::string_view line, size_t position, std::string& out,
                           Console& console, bool& pausedOnce);

}  // namespace zanthor
