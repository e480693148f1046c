// A part of the export read apart, checked quickly by its bytes: where it ends, and whether it is
// well formed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "export/plain_form.h"

namespace zanthor {

// The check of one part (a level's object, a database's list) by the first read, from
// right after its opening bracket, one buffer of the export after the other, 64 bytes
// at a time where it can. It takes the part as well formed only in the plain form the
// kit writes: names and values quoted or bare, a comma before a closer allowed,
// escapes only inside quoted strings, at most 63 lists deep. Anything else, a fault
// or a rarer form, makes it give up, and the part is left to the read that checks
// each part token by token in its place. What it takes, that read takes too, with the
// same lines and lists.
class PartScan {
 public:
  enum class Step { kGoOn, kEnded, kNotPlain };

  // `isList`: the part is a list (its opening bracket "["), not an object. With
  // `anyProcessor`, the check uses only the instructions that every processor the
  // program is built for has, as on a processor that lacks the others.
  explicit PartScan(bool isList, bool anyProcessor = false);

  // Checks `bytes`, the next ones of the export. kEnded: the part's closing bracket is
  // the last of the first `used` bytes; kNotPlain: the check gives up.
  Step Scan(std::string_view bytes, size_t& used);
  uint32_t lines() const { return lines_; }           // line feeds checked
  uint64_t lists() const { return grammar_.inside; }  // objects and lists inside the part
  // The bytes of its quoted strings and bare words, names included: never fewer than
  // those of its values.
  uint64_t textBytes() const { return text_; }

 private:
  Step ScanBytes(const char* from, const char* to, const char*& at);
  // Scan, with the processor's instructions that count bits and multiply without
  // carries when `kCounting` (ScanCounting, where the processor has them).
  template <bool kCounting>
  Step ScanWith(std::string_view bytes, size_t& used);
  Step ScanCounting(std::string_view bytes, size_t& used);

  plain::PlainGrammar grammar_;
  bool counting_;  // ScanCounting is for this processor
  bool inString_ = false;
  bool escaped_ = false;  // the byte before was a backslash in a string
  bool inWord_ = false;   // the byte before was part of a bare word
  uint32_t lines_ = 0;
  uint64_t text_ = 0;
};

}  // namespace zanthor
