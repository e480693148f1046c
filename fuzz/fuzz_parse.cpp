// Parses any bytes as an export, whole and with its levels read apart (each checked
// token by token in its place, or checked quickly by its bytes and read 64 at a time),
// which must give the same tree, status and printed lines; then walks the tree with a
// cursor.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/fatal_error.h"
#include "export/document.h"
#include "export/reader.h"
#include "platform/console.h"

namespace {

// A part read apart is read here and shown in its place, under the name of the member
// that stands for it (`name`, when not the node's own).
void Dump(const zanthor::JDocument& doc, zanthor::NodeId id, std::string& out,
          const std::string* name = nullptr) {
  if (const zanthor::ExportPart* part = doc.PartOf(id)) {
    std::unique_ptr<zanthor::JDocument> level = doc.ReadPart(*part);
    const std::string member(doc.Name(id));
    Dump(*level, level->list(level->ListOf(level->root())).first, out, &member);
    return;
  }
  out.append(name ? *name : std::string(doc.Name(id))).append("=").append(doc.Value(id));
  out += "@" + std::to_string(doc.Line(id));
  zanthor::ListId list = doc.ListOf(id);
  if (list == zanthor::kNoList) return;
  const zanthor::JList& header = doc.list(list);
  out += (header.isElements ? "[" : "{") + std::to_string(header.line) +
         (header.repeatsNames ? "r " : " ");
  for (zanthor::NodeId n : doc.Items(list)) Dump(doc, n, out += ' ');
  out += "}";
}

// The tree, the status and all that was printed, freeing dots included; `walk` walks
// the levels with a cursor too.
std::string Read(std::string_view text, zanthor::Parts parts, unsigned threads, bool walk) {
  std::string out;
  zanthor::Console console(&out);
  zanthor::JDocument doc(console, nullptr);
  std::string tree;
  bool read = false;
  try {
    zanthor::ParseStatus status = doc.ParseText(text, parts, threads);
    tree = std::to_string(static_cast<int>(status)) + " " +
           std::to_string(status != zanthor::ParseStatus::kOk ? doc.errorLine() : 0) + " ";
    Dump(doc, doc.root(), tree);
    read = true;
  } catch (const zanthor::FatalError& e) {
    tree += "raised " + e.message + " " + std::to_string(e.line);
  }
  // The walk looks for crashes only: on a tree with its levels apart, the cursor would
  // see each level as the empty object that stands for it, and so find another value
  // of the wrong type than on the whole tree, or none.
  if (walk && read) {
    try {
      zanthor::JReader cursor(doc);
      constexpr auto kQuiet = zanthor::Missing::kQuiet;
      if (cursor.EnterList("levels", kQuiet)) {
        while (cursor.NextElement(kQuiet)) {
          int32_t grid[4];
          cursor.ReadIntArray("xy", kQuiet, grid);
          cursor.GetInt("id", kQuiet);
        }
      }
    } catch (const zanthor::FatalError&) {
    }
  }
  doc.Free();
  console.Flush();
  return tree + out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string whole = Read(text, zanthor::Parts::kInTree, 1, true);
  if (Read(text, zanthor::Parts::kApart, 1, false) != whole) std::abort();
  if (Read(text, zanthor::Parts::kApart, 3, false) != whole) std::abort();
  return 0;
}
