// Pictures of events and zones: read from the export, written with their files mapped.
#include "artmap/art_map.h"
#include "base/name_table.h"
#include "design/design_keys.h"
#include "design/writer.h"
#include "export/reader.h"
#include "platform/console.h"

namespace zanthor {

// Carries a picture record from the export to the design files. A picture arrives either as a bare
// file name, which settles its type by itself, or as an object whose members overwrite the
// record's values one by one. Writing swaps the file name for the one the art map gives and leaves
// out a picture whose type is 0.
bool ReadPictureName(JReader& cursor, std::string_view key, Missing missing, PictureData& picture) {
  std::string name;
  bool found = cursor.ReadString(key, missing, name);
  picture.filename = std::move(name);
  picture.picType = picture.filename.empty() ? 0 : kSmallPicDib;
  return found;
}

bool ReadPictureObject(JReader& cursor, std::string_view key, Missing missing,
                       PictureData& picture) {
  // When the object cannot be entered the record stays untouched and Leave is not called; past
  // this line Leave must run once to bring the cursor back out.
  if (!cursor.EnterObject(key, missing)) return false;
  // Every member may be left out, and keeps the value the record already had; the
  // booleans alone read as false when absent.
  cursor.ReadFlags("picType", Missing::kQuiet, picture.picType, PicTypeNames);
  cursor.ReadString("filename", Missing::kQuiet, picture.filename);
  cursor.ReadInt("timeDelay", Missing::kQuiet, picture.timeDelay);
  cursor.ReadInt("numFrame", Missing::kQuiet, picture.numFrame);
  cursor.ReadInt("width", Missing::kQuiet, picture.width);
  cursor.ReadInt("height", Missing::kQuiet, picture.height);
  cursor.ReadInt("flags", Missing::kQuiet, picture.flags);
  cursor.ReadInt("maxLoops", Missing::kQuiet, picture.maxLoops);
  cursor.ReadInt("style", Missing::kQuiet, picture.style);
  picture.allowCentering = cursor.GetBool("allowCentering", Missing::kQuiet);
  picture.useAlpha = cursor.GetBool("useAlpha", Missing::kQuiet);
  cursor.ReadShort("alpha", Missing::kQuiet, picture.alpha);
  cursor.Leave();
  return true;
}

void WritePicture(const ArtMap& artMap, Console& console, JWriter& writer, std::string_view key,
                  const PictureData& picture) {
  // ReadPictureName gives an empty name picType 0, so such a picture leaves no object at all, not
  // even an empty one.
  if (picture.picType == 0) return;
  writer.BeginObject(key);
  writer.WriteFlags("picType", picture.picType, PicTypeNames);

  std::string_view filename = picture.filename;
  if (filename == "none") {
    filename = {};
  } else if (const ArtRow* row = FindArtRow(artMap, filename)) {
    if (row->size() >= 2) {
      // Column 0 is the key that was looked up, column 1 the file. In the two reported cases the
      // name from the export is written unchanged.
      filename = (*row)[1];
    } else {
      console.Report({"Cannot map picture for '", filename, "'\n"});
    }
  } else {
    console.Report({"Unable to map graphic for picture '", filename, "'\n"});
  }

  writer.WriteString(design_keys::kFilename, filename);
  writer.WriteInt("timeDelay", picture.timeDelay);
  writer.WriteInt("numFrame", picture.numFrame);
  writer.WriteInt("width", picture.width);
  writer.WriteInt("height", picture.height);
  writer.WriteUnsigned("flags", picture.flags);
  writer.WriteUnsigned("maxLoops", picture.maxLoops);
  writer.WriteInt("style", picture.style);
  writer.WriteBool("allowCentering", picture.allowCentering);
  writer.WriteBool("useAlpha", picture.useAlpha);
  writer.WriteInt("alpha", picture.alpha);
  writer.EndObject();
}

}  // namespace zanthor
