// Tests of pictures: read by name or as an object, written with their file names mapped.
#include <gtest/gtest.h>

#include <string>

#include "artmap/art_map.h"
#include "design/writer.h"
#include "export/document.h"
#include "export/reader.h"
#include "platform/console.h"
#include "platform/files.h"
#include "support/test_support.h"

namespace zanthor {
namespace {

// A parsed document with a console that captures the reports.
struct Doc {
  // The order of these members matters, as they are initialised in it: the console takes the
  // address of `out`, and the document takes the console.
  std::string out;
  Console console{&out};
  JDocument doc{console, nullptr};
  // EXPECT_EQ, since the ASSERT macros return from the function and cannot be used in a
  // constructor. A text that does not parse fails the test here but lets it go on.
  explicit Doc(std::string_view text) { EXPECT_EQ(doc.ParseText(text), ParseStatus::kOk); }
  std::string Output() {
    console.Flush();
    return out;
  }
};

// The picture starts with old values so that each case shows what is overwritten. The name and the
// type are reset even when the key is absent, while the width is left alone. 1024 is bit 10, the
// small picture type.
TEST(PictureTest, ReadPictureNameSetsTheSmallPictureTypeForANonEmptyName) {
  struct Case {
    const char* description;
    const char* text;
    const char* filename;
    uint32_t picType;
  };
  const Case cases[] = {
      {"a name", R"({"pic": "Dragon"})", "Dragon", 1024},
      {"an empty name", R"({"pic": ""})", "", 0},
      {"an absent key", R"({"other": "x"})", "", 0},
      {"none is a name like any other", R"({"pic": "none"})", "none", 1024},
  };
  for (const Case& c : cases) {
    Doc d(c.text);
    JReader cursor(d.doc);
    PictureData picture;
    picture.filename = "old";
    picture.picType = 3;
    picture.width = 7;
    // The result says whether the key is there, not whether the name is empty. The texts without
    // the key do not contain the letters "pic", so searching the text gives the expected answer.
    EXPECT_EQ(ReadPictureName(cursor, "pic", Missing::kQuiet, picture),
              std::string_view(c.text).find("pic") != std::string_view::npos)
        << c.description;
    EXPECT_EQ(picture.filename, c.filename) << c.description;
    EXPECT_EQ(picture.picType, c.picType) << c.description;
    EXPECT_EQ(picture.width, 7) << c.description;
    EXPECT_EQ(d.Output(), "") << c.description;
  }
}

TEST(PictureTest, ReadPictureNameReportsAnAbsentKeyWhenToldTo) {
  Doc d("{\n\"other\": \"x\"}");
  JReader cursor(d.doc);
  PictureData picture;
  EXPECT_FALSE(ReadPictureName(cursor, "pic", Missing::kReport, picture));
  EXPECT_EQ(d.Output(), "Cannot find data named pic\n   Error occurred at line number 1\n\n");
}

// The type names are combined as bits, and an unknown name adds none. The extreme values check the
// widths: 4294967295 must survive as an unsigned 32-bit number, and an alpha of 65537 wraps at
// 65536 to 1.
TEST(PictureTest, ReadPictureObjectReadsEveryMember) {
  Doc d(R"({"pic": {"picType": ["CombatDib", "SmallPicDib", "Unknown"], "filename": "f",
           "timeDelay": "-3", "numFrame": "4", "width": "50", "height": "60", "flags": "4294967295",
           "maxLoops": "9", "style": "2", "allowCentering": "false", "useAlpha": "true",
           "alpha": "65537"}})");
  JReader cursor(d.doc);
  PictureData picture;
  EXPECT_TRUE(ReadPictureObject(cursor, "pic", Missing::kReport, picture));
  EXPECT_EQ(picture.picType, (1u << 1) | (1u << 10));
  EXPECT_EQ(picture.filename, "f");
  EXPECT_EQ(picture.timeDelay, -3);
  EXPECT_EQ(picture.numFrame, 4);
  EXPECT_EQ(picture.width, 50);
  EXPECT_EQ(picture.height, 60);
  EXPECT_EQ(picture.flags, 4294967295u);
  EXPECT_EQ(picture.maxLoops, 9u);
  EXPECT_EQ(picture.style, 2);
  EXPECT_FALSE(picture.allowCentering);
  EXPECT_TRUE(picture.useAlpha);
  EXPECT_EQ(picture.alpha, 1);
  EXPECT_EQ(cursor.currentNode(), d.doc.root()) << "the object is left again";
}

// An absent member leaves the field as it was, except for the two booleans, which become false.
// `allowCentering` shows the difference: it starts as true, as the flags start as 4 and the loops
// as 1.
TEST(PictureTest, ReadPictureObjectKeepsAbsentMembersButTheBooleans) {
  Doc d(R"({"pic": {"width": "5"}, "x": "1"})");
  JReader cursor(d.doc);
  PictureData picture;
  picture.picType = 1024;
  picture.filename = "kept";
  picture.height = 8;
  picture.useAlpha = true;
  // No member of the object is reported when absent.
  EXPECT_TRUE(ReadPictureObject(cursor, "pic", Missing::kReport, picture));
  EXPECT_EQ(picture.picType, 1024u);
  EXPECT_EQ(picture.filename, "kept");
  EXPECT_EQ(picture.width, 5);
  EXPECT_EQ(picture.height, 8);
  EXPECT_EQ(picture.flags, 4u);
  EXPECT_EQ(picture.maxLoops, 1u);
  EXPECT_FALSE(picture.allowCentering) << "an absent boolean reads as false";
  EXPECT_FALSE(picture.useAlpha);

  PictureData untouched;
  untouched.filename = "same";
  // When the whole object is absent nothing is touched, the booleans included, and the cursor
  // stays at the root.
  EXPECT_FALSE(ReadPictureObject(cursor, "missing", Missing::kQuiet, untouched));
  EXPECT_EQ(untouched.filename, "same");
  EXPECT_TRUE(untouched.allowCentering);
  EXPECT_EQ(cursor.currentNode(), d.doc.root());
  EXPECT_EQ(d.Output(), "");
}

// Writes `picture` as the only member of a root object and returns the file.
struct Written {
  std::string file;
  std::string out;
};

// Runs WritePicture inside a root object and returns the file's bytes with the console's messages,
// so that a test can compare both.
Written WriteOne(const PictureData& picture) {
  testing::TempFolder folder;
  Written written;
  Console console(&written.out);
  ArtMap artMap;
  // A complete row, a row without a second string, and a row whose key is the empty name.
  artMap = ArtMap({{"Dragon", "dragon.png"}, {"KeyOnly"}, {"", "empty.png"}});
  {
    // The inner block destroys the file before folder.Read opens it, so that everything written
    // has reached the disk.
    OutputFile file;
    EXPECT_TRUE(file.Create(folder.prefix() + "p.txt", OutputFile::Mode::kRaw));
    JWriter writer(file);
    writer.BeginObject();
    WritePicture(artMap, console, writer, "pic", picture);
    writer.EndObject();
  }
  console.Flush();
  written.file = folder.Read("p.txt");
  return written;
}

// The expected file for a picture with default fields, where just the type and the file name vary.
// The type names stand without quotes in their list, while numbers and booleans are quoted.
std::string PictureText(std::string_view picType, std::string_view filename) {
  return "{\n   \"pic\":{\n      \"picType\":[" + std::string(picType) +
         "],\n      \"filename\":\"" + std::string(filename) +
         "\",\n      \"timeDelay\":\"0\",\n      \"numFrame\":\"0\",\n      \"width\":\"0\",\n"
         "      \"height\":\"0\",\n      \"flags\":\"4\",\n      \"maxLoops\":\"1\",\n"
         "      \"style\":\"0\",\n      \"allowCentering\":\"true\",\n"
         "      \"useAlpha\":\"false\",\n      \"alpha\":\"0\"\n   }\n}";
}

// A name that cannot be mapped is written unchanged and reported, with different messages for a
// missing row and for a row without a second string. Keys are compared by case, so "dragon" does
// not find "Dragon".
TEST(PictureTest, WritePictureMapsTheFileName) {
  struct Case {
    const char* description;
    const char* legacy;
    const char* written;
    const char* out;
  };
  const Case cases[] = {
      {"a mapped name", "Dragon", "dragon.png", ""},
      {"none gives an empty name without a lookup", "none", "", ""},
      {"a row with only its key", "KeyOnly", "KeyOnly", "Cannot map picture for 'KeyOnly'\n"},
      {"no row", "dragon", "dragon", "Unable to map graphic for picture 'dragon'\n"},
      {"an empty name is looked up like any other", "", "empty.png", ""},
  };
  for (const Case& c : cases) {
    PictureData picture;
    picture.picType = kSmallPicDib;
    picture.filename = c.legacy;
    Written written = WriteOne(picture);
    EXPECT_EQ(written.file, PictureText("SmallPicDib", c.written)) << c.description;
    EXPECT_EQ(written.out, c.out) << c.description;
  }
}

// Bits 0 and 16 come out as two names, the lower bit first, with a comma and no blank between
// them. The quotes in the name are escaped in the file but stand as they are in the console
// message.
TEST(PictureTest, WritePictureWritesEveryFieldInOrder) {
  PictureData picture;
  picture.picType = (1u << 0) | (1u << 16);
  picture.filename = "say \"hi\"";
  picture.timeDelay = -1;
  picture.numFrame = 2;
  picture.width = 3;
  picture.height = 4;
  picture.flags = 4294967295u;
  picture.maxLoops = 6;
  picture.style = -7;
  picture.allowCentering = false;
  picture.useAlpha = true;
  picture.alpha = 65535;
  Written written = WriteOne(picture);
  EXPECT_EQ(written.file,
            "{\n   \"pic\":{\n      \"picType\":[CommonDib,TransBufferDib],\n"
            "      \"filename\":\"say \\\"hi\\\"\",\n      \"timeDelay\":\"-1\",\n"
            "      \"numFrame\":\"2\",\n      \"width\":\"3\",\n      \"height\":\"4\",\n"
            "      \"flags\":\"4294967295\",\n      \"maxLoops\":\"6\",\n      \"style\":\"-7\",\n"
            "      \"allowCentering\":\"false\",\n      \"useAlpha\":\"true\",\n"
            "      \"alpha\":\"65535\"\n   }\n}");
  EXPECT_EQ(written.out, "Unable to map graphic for picture 'say \"hi\"'\n");
}

// The type is left at its default, which names no picture, so the member is omitted altogether and
// the root object stays empty.
TEST(PictureTest, WritePictureWritesNothingWithoutAPictureType) {
  PictureData picture;
  picture.filename = "Dragon";
  Written written = WriteOne(picture);
  EXPECT_EQ(written.file, "{}");
  EXPECT_EQ(written.out, "");
}

}  // namespace
}  // namespace zanthor
