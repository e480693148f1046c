// The quick check of a part read apart: 64 bytes at a time, byte by byte near backslashes.
#include "export/part_scan.h"

#include <bit>

namespace zanthor {

#if defined(ZANTHOR_SSE2)
using plain::Block;
#endif
using plain::IsPunctuation;

PartScan::PartScan(bool isList, bool anyProcessor)
    : grammar_(isList), counting_(!anyProcessor && plain::HasCountingScan()) {}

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

template <bool kCounting>
[[gnu::always_inline]] inline PartScan::Step PartScan::ScanWith(std::string_view bytes,
                                                                size_t& used) {
  const char* const start = bytes.data();
  const char* const end = start + bytes.size();
  const char* p = start;
  const char* at = p;
#if defined(ZANTHOR_SSE2)
  plain::Blocks blocks(plain::WideScanBytes());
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
    const uint64_t strings =
        (kCounting ? plain::PrefixXorAtOnce(block.quotes) : plain::PrefixXor(block.quotes)) ^
        (inString_ ? ~uint64_t{0} : 0);
    const uint64_t punctuation = block.punctuation & ~strings;
    const uint64_t words = ~(strings | block.blanks | punctuation | block.quotes);
    const uint64_t afterWord = words << 1 | (inWord_ ? 1 : 0);
    uint64_t tokens = punctuation | (block.quotes & strings) | (words & ~afterWord);
    uint64_t within = ~uint64_t{0};  // the bytes of the block that are the part's
    int i = 0;                       // the token's place in the block
    char c = 0;                      // its first byte
    // The grammar is the program's place: each label is what may come next in the
    // innermost object or list, and a block begins where the one before left off.
    switch (grammar_.state) {
      case plain::kItem:
        goto member;
      case plain::kColon:
        goto colon;
      case plain::kValue:
        goto value;
      case plain::kCommaOrCloser:
        goto memberAfter;
      case plain::kItem | plain::kInList:
        goto element;
      case plain::kCommaOrCloser | plain::kInList:
        goto elementAfter;
      default:
        return Step::kNotPlain;
    }

// The block's next token, or the block's end, where the next block begins expecting `expect`.
#define ZANTHOR_NEXT_TOKEN(expect) \
  if (tokens == 0) {               \
    grammar_.state = (expect);     \
    goto blockEnd;                 \
  }                                \
  i = std::countr_zero(tokens);    \
  tokens &= tokens - 1;            \
  c = p[i];

  member:  // after "{" or ",": a member's name, or the closer
    ZANTHOR_NEXT_TOKEN(plain::kItem)
    if (c == '}') goto closed;
    if (IsPunctuation(c)) return Step::kNotPlain;
  colon:
    ZANTHOR_NEXT_TOKEN(plain::kColon)
    if (c != ':') return Step::kNotPlain;
  value:
    ZANTHOR_NEXT_TOKEN(plain::kValue)
    if (c == '{' || c == '[') goto opened;
    if (IsPunctuation(c)) return Step::kNotPlain;
  memberAfter:
    ZANTHOR_NEXT_TOKEN(plain::kCommaOrCloser)
    if (c == ',') goto member;
    if (c == '}') goto closed;
    return Step::kNotPlain;

  element:  // after "[" or ",": an element, or the closer
    ZANTHOR_NEXT_TOKEN(plain::kItem | plain::kInList)
    if (c == ']') goto closed;
    if (c == '{' || c == '[') goto opened;
    if (IsPunctuation(c)) return Step::kNotPlain;
  elementAfter:
    ZANTHOR_NEXT_TOKEN(plain::kCommaOrCloser | plain::kInList)
    if (c == ',') goto element;
    if (c == ']') goto closed;
    return Step::kNotPlain;

#undef ZANTHOR_NEXT_TOKEN

  opened:
    if (!grammar_.Open(c == '[')) return Step::kNotPlain;
    if (c == '[') goto element;
    goto member;

  closed:
    if (!grammar_.Close()) {
      within = i == 63 ? ~uint64_t{0} : (uint64_t{2} << i) - 1;
      goto blockEnd;
    }
    if (grammar_.InList()) goto elementAfter;
    goto memberAfter;

  blockEnd:
    if ((block.feeds & strings & within) != 0) return Step::kNotPlain;
    const uint64_t text = ((strings & ~block.quotes) | words) & within;
    lines_ += kCounting ? plain::CountBitsAtOnce(block.feeds & within)
                        : plain::CountBits(block.feeds & within);
    text_ += kCounting ? plain::CountBitsAtOnce(text) : plain::CountBits(text);
    if (grammar_.ended) {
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

#if defined(ZANTHOR_WIDE_SCAN)
[[gnu::target("popcnt,bmi,pclmul")]] PartScan::Step PartScan::ScanCounting(std::string_view bytes,
                                                                           size_t& used) {
  return ScanWith<true>(bytes, used);
}
#endif

PartScan::Step PartScan::Scan(std::string_view bytes, size_t& used) {
#if defined(ZANTHOR_WIDE_SCAN)
  if (counting_) return ScanCounting(bytes, used);
#endif
  return ScanWith<false>(bytes, used);
}

}  // namespace zanthor
