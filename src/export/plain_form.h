// The plain form the kit writes its export in, read 64 bytes at a time: the masks of a
// block of bytes, and the grammar of a part's tokens as a table of moves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "base/byte_scan.h"

#if defined(ZANTHOR_WIDE_SCAN)
#include <wmmintrin.h>
#endif

namespace zanthor::plain {

#if defined(ZANTHOR_SSE2)
// Each bit the parity of the bits up to it: 1 from an opening quote on, 0 from its
// closing quote on.
inline uint64_t PrefixXor(uint64_t x) {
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
inline uint32_t CountBits(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555ull);
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<uint32_t>((x * 0x0101010101010101ull) >> 56);
}

#if defined(ZANTHOR_WIDE_SCAN)
// CountBits and PrefixXor in one instruction each, for code built for the processors
// that have them (HasCountingScan).
[[gnu::target("popcnt")]] inline uint32_t CountBitsAtOnce(uint64_t x) {
  return static_cast<uint32_t>(__builtin_popcountll(x));
}
// A carry-less multiply by all ones.
[[gnu::target("pclmul")]] inline uint64_t PrefixXorAtOnce(uint64_t x) {
  return static_cast<uint64_t>(_mm_cvtsi128_si64(
      _mm_clmulepi64_si128(_mm_set_epi64x(0, static_cast<int64_t>(x)), _mm_set1_epi8(-1), 0)));
}
#else
// Where no processor has them: HasCountingScan is false.
inline uint32_t CountBitsAtOnce(uint64_t x) { return CountBits(x); }
inline uint64_t PrefixXorAtOnce(uint64_t x) { return PrefixXor(x); }
#endif

// The 64 bytes from `p` on, one bit each in the masks of the bytes the check tells
// apart, and whether any is a backslash.
struct Block {
  uint64_t quotes = 0, feeds = 0, blanks = 0, punctuation = 0;
  bool anyBackslash = false;

  Block() = default;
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

// The widest instructions WideBlocks can use on this processor: 64 or 32 bytes, or 0
// for none.
int WideScanBytes();

// The blocks of the `count` times 64 bytes from `p` on, into `blocks`, with the
// processor's instructions of `bytes` bytes, 32 or 64 (WideScanBytes).
#if defined(ZANTHOR_WIDE_SCAN)
void WideBlocks(int bytes, const char* p, int count, Block* blocks);
#else
inline void WideBlocks(int, const char* p, int count, Block* blocks) {
  for (int i = 0; i < count; ++i) blocks[i] = Block(p + 64 * i);
}
#endif

// The blocks a loop goes through one after the other, their masks made a batch at a
// time, with the instructions of `wide` bytes (WideScanBytes; 0: 16 bytes at a time).
class Blocks {
 public:
  explicit Blocks(int wide) : wide_(wide) {}
  // The block at `p`, the next one after the block asked for last unless Reset; `end`
  // bounds the bytes that may be read.
  const Block& At(const char* p, const char* end) {
    if (next_ == count_ || p != from_ + 64 * next_) {
      from_ = p;
      next_ = 0;
      count_ = static_cast<int>(std::min<ptrdiff_t>(kBatch, (end - p) / 64));
      if (wide_ != 0) {
        WideBlocks(wide_, p, count_, blocks_);
      } else {
        for (int i = 0; i < count_; ++i) blocks_[i] = Block(p + 64 * i);
      }
    }
    return blocks_[next_++];
  }
  // The bytes have moved or changed.
  void Reset() { next_ = count_ = 0; }

 private:
  static constexpr int kBatch = 16;
  int wide_;
  const char* from_ = nullptr;
  int next_ = 0, count_ = 0;
  Block blocks_[kBatch];
};
#endif

// Whether the processor counts a mask's bits, finds its lowest, and multiplies without
// carries in one instruction each, and the program is built to use them.
bool HasCountingScan();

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
inline constexpr ClassTable kClasses;

inline bool IsPunctuation(char c) { return kClasses.of[static_cast<unsigned char>(c)] != kText; }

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
inline constexpr MoveTable kMoves;

// Where a part's tokens stand in the plain form's grammar.
struct PlainGrammar {
  uint64_t lists = 0;  // one bit per list open, the innermost lowest: 1 for a list
  uint32_t depth = 1;
  uint8_t state = 0;  // what the grammar allows next, and whether in a list
  bool ended = false;
  uint64_t inside = 0;  // objects and lists opened inside the part

  // From right after the part's opening bracket: a list's (`isList`) or an object's.
  explicit PlainGrammar(bool isList) : lists(isList ? 1 : 0), state(isList ? kInList : 0) {}
  // What the next token may be: a member's name (kItem out of a list), a value (kValue,
  // or kItem in a list), or neither.
  bool NameNext() const { return state == kItem; }
  // The next token: a punctuation character, '"' for a quoted string, any other
  // character for a bare word it begins. False when the plain form does not allow it.
  bool Take(char token);
  // The rarer half of Take: `move`, the token's entry (of class `kind`), opens or
  // closes a list, or is a fault.
  bool Nest(uint8_t move, TokenClass kind);
  // A list (`isList`) or an object opens where a value may come: false where the plain
  // form goes no deeper. The next token begins an item.
  bool Open(bool isList) {
    if (depth >= 63) return false;
    lists = lists << 1 | (isList ? 1 : 0);
    ++depth;
    ++inside;
    return true;
  }
  // The innermost list or object closes: false for the part's own, which ends it.
  bool Close() {
    lists >>= 1;
    ended = --depth == 0;
    return !ended;
  }
  bool InList() const { return (lists & 1) != 0; }
};

// Inlined into the loops, on a copy of the grammar they keep in registers.
[[gnu::always_inline]] inline bool PlainGrammar::Take(char token) {
  const TokenClass kind = kClasses.of[static_cast<unsigned char>(token)];
  const uint8_t move = kMoves.move[state][kind];
  if (move < kStates) {
    state = move;
    return true;
  }
  return Nest(move, kind);
}

[[gnu::always_inline]] inline bool PlainGrammar::Nest(uint8_t move, TokenClass kind) {
  if (move == kFault) return false;
  if ((move & kOpens) != 0) {
    if (!Open(kind == kOpenBracket)) return false;
  } else {
    Close();
  }
  state = static_cast<uint8_t>((move & 3) | (InList() ? kInList : 0));
  return true;
}

}  // namespace zanthor::plain
