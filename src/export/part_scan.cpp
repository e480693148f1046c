// The quick check of a part read apart: 64 bytes at a time, byte by byte near backslashes.
#include "export/part_scan.h"

#include <bit>

#include "base/byte_scan.h"

namespace zanthor {

namespace {

#if defined(ZANTHOR_SSE2)
// Each bit the parity of the bits up to it: 1 from an opening quote on, 0 from its
// closing quote on.
uint64_t PrefixXor(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// The bits set in `x`, without the processor's popcount instruction, which no build
// assumes.
uint32_t CountBits(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<uint32_t>((x * 0x0101010101010101ull) >> 56);
}

// The 64 bytes from `p` on, one bit each in the masks of the bytes the check tells
// apart, and whether any is a backslash.
struct Block {
  uint64_t quotes = 0, feeds = 0, blanks = 0, punctuation = 0;
  bool anyBackslash = false;

  explicit Block(const char* p) {
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'),
                  feed = _mm_set1_epi8('\n'), blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'),
                  lower = _mm_set1_epi8(0x20), open = _mm_set1_epi8('{'),
                  close = _mm_set1_epi8('}'), colon = _mm_set1_epi8(':'),
                  comma = _mm_set1_epi8(',');
    __m128i backslashes = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      // '[' and ']' are '{' and '}' but for the bit that 0x20 sets.
      const __m128i folded = _mm_or_si128(v, lower);
      const __m128i isFeed = _mm_cmpeq_epi8(v, feed);
      const int shift = 16 * k;
      quotes |= Bits(_mm_cmpeq_epi8(v, quote)) << shift;
      feeds |= Bits(isFeed) << shift;
      blanks |=
          Bits(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(v, tab)), isFeed))
          << shift;
      punctuation |= Bits(_mm_or_si128(
                         _mm_or_si128(_mm_cmpeq_epi8(folded, open), _mm_cmpeq_epi8(folded, close)),
                         _mm_or_si128(_mm_cmpeq_epi8(v, colon), _mm_cmpeq_epi8(v, comma))))
                     << shift;
      backslashes = _mm_or_si128(backslashes, _mm_cmpeq_epi8(v, backslash));
    }
    anyBackslash = _mm_movemask_epi8(backslashes) != 0;
  }
  static uint64_t Bits(__m128i hits) {
    return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(hits)));
  }
};
#endif

// What the grammar allows next in the innermost object or list.
enum Expect : uint8_t { kItem, kColon, kValue, kCommaOrCloser };

// The classes of the tokens: each punctuation character, and what begins a quoted
// string or a bare word, which the plain form takes in the same places.
enum TokenClass : uint8_t {
  kOpenBrace,
  kOpenBracket,
  kCloseBrace,
  kCloseBracket,
  kColonMark,
  kComma,
  kText
};
constexpr int kTokenClasses = 7;

constexpr TokenClass ClassOf(unsigned char c) {
  switch (c) {
    case '{':
      return kOpenBrace;
    case '[':
      return kOpenBracket;
    case '}':
      return kCloseBrace;
    case ']':
      return kCloseBracket;
    case ':':
      return kColonMark;
    case ',':
      return kComma;
    default:
      return kText;
  }
}

struct ClassTable {
  TokenClass of[256];
  constexpr ClassTable() : of() {
    for (int c = 0; c < 256; ++c) of[c] = ClassOf(static_cast<unsigned char>(c));
  }
};
constexpr ClassTable kClasses;

bool IsPunctuation(char c) { return kClasses.of[static_cast<unsigned char>(c)] != kText; }

// A token's move, in a state of the check (what it expects, in an object or in a
// list): the expectation after it, whether it opens or closes a list, or a fault.
constexpr uint8_t kOpens = 0x10, kCloses = 0x20, kFault = 0xFF;

constexpr uint8_t MoveOf(Expect expect, bool inList, TokenClass token) {
  const bool closer = token == (inList ? kCloseBracket : kCloseBrace);
  uint8_t move = kFault;
  switch (expect) {
    case kCommaOrCloser:
      if (token == kComma) move = kItem;
      if (closer) move = kCloses | kCommaOrCloser;
      return move;
    case kColon:
      if (token == kColonMark) move = kValue;
      return move;
    case kItem:
      // A comma before the closer is taken; a member is named by a string or a word.
      if (closer) return kCloses | kCommaOrCloser;
      if (!inList) {
        if (token == kText) move = kColon;
        return move;
      }
      break;  // an element: a value
    case kValue:
      break;
  }
  if (token == kOpenBrace || token == kOpenBracket) move = kOpens | kItem;
  if (token == kText) move = kCommaOrCloser;
  return move;
}

// The states of the check: what is expected, plus kInList in a list. A token that
// neither opens nor closes a list moves to the state in its entry; the others, and
// faults, have entries of kOpens, kCloses or kFault and more.
constexpr uint8_t kInList = 4, kStates = 8;

struct MoveTable {
  uint8_t move[kStates][kTokenClasses];
  constexpr MoveTable() : move() {
    for (int state = 0; state < kStates; ++state) {
      for (int token = 0; token < kTokenClasses; ++token) {
        const bool inList = (state & kInList) != 0;
        uint8_t entry =
            MoveOf(static_cast<Expect>(state & 3), inList, static_cast<TokenClass>(token));
        if (entry < kInList) entry = static_cast<uint8_t>(entry | (inList ? kInList : 0));
        move[state][token] = entry;
      }
    }
  }
};
constexpr MoveTable kMoves;

}  // namespace

// Inlined into the loops, on a copy of the grammar they keep in registers.
[[gnu::always_inline]] inline bool PartScan::Grammar::Take(char token) {
  const TokenClass kind = kClasses.of[static_cast<unsigned char>(token)];
  const uint8_t move = kMoves.move[state][kind];
  if (move < kStates) {
    state = move;
    return true;
  }
  if (move == kFault) return false;
  if ((move & kOpens) != 0) {
    if (depth >= 63) return false;
    lists = lists << 1 | (kind == kOpenBracket ? 1 : 0);
    ++depth;
    ++inside;
  } else {
    lists >>= 1;
    ended = --depth == 0;
  }
  state = static_cast<uint8_t>((move & 3) | ((lists & 1) != 0 ? kInList : 0));
  return true;
}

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
  for (; end - p >= 64; p += 64) {
    const Block block(p);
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
    const uint64_t strings = PrefixXor(block.quotes) ^ (inString_ ? ~uint64_t{0} : 0);
    const uint64_t punctuation = block.punctuation & ~strings;
    const uint64_t words = ~(strings | block.blanks | punctuation | block.quotes);
    const uint64_t afterWord = words << 1 | (inWord_ ? 1 : 0);
    uint64_t within = ~uint64_t{0};  // the bytes of the block that are the part's
    Grammar grammar = grammar_;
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
    lines_ += CountBits(block.feeds & within);
    text_ += CountBits(((strings & ~block.quotes) | words) & within);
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
