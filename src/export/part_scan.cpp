// The quick check of a part read apart: 64 bytes at a time, byte by byte near backslashes.
#include "export/part_scan.h"

#include <bit>

namespace zanthor {

#if defined(ZANTHOR_SSE2)
using plain::Block;
#endif
using plain::IsPunctuation;

// One byte after the other, for the bytes near a backslash and the last few of a
// buffer.
PartScan::Step PartScan::ScanBytes(const char* from, const char* to, const char*& at) {
  for (const char* p = from; p < to; ++p) {
    const char c = *p;
    if (inString_) {
      if (escaped_) {
        // A backslash makes the next byte literal, a line feed too.
        escaped_ = false;
        ++text_;
        lines_ += c == '\n';
      } else if (c == '"') {
        inString_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '\n') {
        return Step::kNotPlain;
      } else {
        ++text_;
      }
      continue;
    }
    if (inWord_) {
      // A bare word ends at a blank or at one of "]}:,", and reads on through the rest
      // but for a backslash, which makes the next byte part of it. The plain form has
      // none, nor '{', '[' or '"' right after a word, which end it here and are then a
      // fault of the grammar.
      if (c == '\\') return Step::kNotPlain;
      if (c != ' ' && c != '\t' && c != '\n' && !IsPunctuation(c) && c != '"') {
        ++text_;
        continue;
      }
      inWord_ = false;
    }
    switch (c) {
      case ' ':
      case '\t':
        break;
      case '\n':
        ++lines_;
        break;
      case '\\':
        return Step::kNotPlain;
      case '"':
        if (!grammar_.Take(c)) return Step::kNotPlain;
        inString_ = true;
        break;
      default:
        if (!grammar_.Take(c)) return Step::kNotPlain;
        if (grammar_.ended) {
          at = p + 1;
          return Step::kEnded;
        }
        inWord_ = !IsPunctuation(c);
        text_ += inWord_ ? 1 : 0;
    }
  }
  at = to;
  return Step::kGoOn;
}

PartScan::Step PartScan::Scan(std::string_view bytes, size_t& used) {
  const char* const start = bytes.data();
  const char* const end = start + bytes.size();
  const char* p = start;
  const char* at = p;
#if defined(ZANTHOR_SSE2)
  plain::Blocks blocks(plain::HasWideScan());
  for (; end - p >= 64; p += 64) {
    const Block& block = blocks.At(p, end);
    if (escaped_ || block.anyBackslash) {
      Step step = ScanBytes(p, p + 64, at);
      if (step != Step::kGoOn) {
        used = static_cast<size_t>(at - start);
        return step;
      }
      continue;
    }
    // The bytes from each opening quote up to its closing one, and the bytes of bare
    // words: whatever is not in a string, blank, punctuation or a closing quote. A bare
    // word runs on through '{', '[' and '"', but the plain form never has one there:
    // taken as the next token, it is a fault of the grammar.
    const uint64_t strings = plain::PrefixXor(block.quotes) ^ (inString_ ? ~uint64_t{0} : 0);
    const uint64_t punctuation = block.punctuation & ~strings;
    const uint64_t words = ~(strings | block.blanks | punctuation | block.quotes);
    const uint64_t afterWord = words << 1 | (inWord_ ? 1 : 0);
    uint64_t within = ~uint64_t{0};  // the bytes of the block that are the part's
    plain::PlainGrammar grammar = grammar_;
    for (uint64_t tokens = punctuation | (block.quotes & strings) | (words & ~afterWord);
         tokens != 0; tokens &= tokens - 1) {
      const int i = std::countr_zero(tokens);
      if (!grammar.Take(p[i])) return Step::kNotPlain;
      if (grammar.ended) {
        within = i == 63 ? ~uint64_t{0} : (uint64_t{2} << i) - 1;
        break;
      }
    }
    grammar_ = grammar;
    if ((block.feeds & strings & within) != 0) return Step::kNotPlain;
    lines_ += plain::CountBits(block.feeds & within);
    text_ += plain::CountBits(((strings & ~block.quotes) | words) & within);
    if (grammar.ended) {
      used = static_cast<size_t>(p - start) + static_cast<size_t>(std::countr_one(within));
      return Step::kEnded;
    }
    inString_ = (strings >> 63) != 0;
    inWord_ = (words >> 63) != 0;
  }
#endif
  Step step = ScanBytes(p, end, at);
  used = static_cast<size_t>(at - start);
  return step;
}

}  // namespace zanthor
