// Finding where a part of the export read apart ends, quickly, by its brackets and quotes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zanthor {

// The scan of one part (a level's object, a database's list), from right after its
// opening bracket, one buffer of
// the export after the other. It follows brackets and quoted strings and nothing
// else, so it finds the end a full read finds only when the part is well formed;
// the part is then checked in full, and a different end or any fault sends the
// export back to the read that checks each part in its place.
class PartScan {
 public:
  enum class Step { kGoOn, kEnded, kNotPlain };

  // Scans `bytes`, the next ones of the export. kEnded: the object's closing brace is
  // the last of the first `used` bytes; kNotPlain: a line feed in a string, which only
  // the full read can judge.
  Step Scan(std::string_view bytes, size_t& used);
  uint32_t lines() const { return lines_; }  // line feeds scanned

 private:
  Step ScanBytes(const char* from, const char* to, const char*& at);

  uint64_t depth_ = 1;
  bool inString_ = false;
  bool escaped_ = false;  // the byte before was a backslash that makes this one literal
  uint32_t lines_ = 0;
};

}  // namespace zanthor
