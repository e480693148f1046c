// The quick scan of a part read apart: 64 bytes at a time, byte by byte near backslashes.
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

// The bytes of the 64 from `p` on that equal `c`, one bit each.
struct Block {
  __m128i v[4];
  explicit Block(const char* p) {
    for (int k = 0; k < 4; ++k)
      v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
  }
  uint64_t Equal(char c) const {
    const __m128i b = _mm_set1_epi8(c);
    uint64_t mask = 0;
    for (int k = 0; k < 4; ++k) {
      mask |=
          static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v[k], b))))
          << (16 * k);
    }
    return mask;
  }
};
#endif

}  // namespace

PartScan::Step PartScan::ScanBytes(const char* from, const char* to, const char*& at) {
  for (const char* p = from; p < to; ++p) {
    const char c = *p;
    if (escaped_) {
      escaped_ = false;
      lines_ += c == '\n';
    } else if (c == '\\') {
      escaped_ = true;
    } else if (inString_) {
      if (c == '"') inString_ = false;
      if (c == '\n') return Step::kNotPlain;
    } else if (c == '"') {
      inString_ = true;
    } else if (c == '{' || c == '[') {
      ++depth_;
    } else if (c == '}' || c == ']') {
      if (--depth_ == 0) {
        at = p + 1;
        return Step::kEnded;
      }
    } else if (c == '\n') {
      ++lines_;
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
    if (escaped_ || block.Equal('\\') != 0) {
      Step step = ScanBytes(p, p + 64, at);
      if (step != Step::kGoOn) {
        used = static_cast<size_t>(at - start);
        return step;
      }
      continue;
    }
    uint64_t strings = PrefixXor(block.Equal('"'));
    if (inString_) strings = ~strings;
    const uint64_t feeds = block.Equal('\n');
    const uint64_t opens = (block.Equal('{') | block.Equal('[')) & ~strings;
    const uint64_t closes = (block.Equal('}') | block.Equal(']')) & ~strings;
    uint64_t within = ~uint64_t{0};  // the bytes of the block that are the part's
    if (depth_ <= CountBits(closes)) {
      for (uint64_t brackets = opens | closes; brackets != 0; brackets &= brackets - 1) {
        const int i = std::countr_zero(brackets);
        if ((opens >> i & 1) != 0) {
          ++depth_;
        } else if (--depth_ == 0) {
          within = i == 63 ? ~uint64_t{0} : (uint64_t{2} << i) - 1;
          if ((feeds & strings & within) != 0) return Step::kNotPlain;
          lines_ += CountBits(feeds & within);
          used = static_cast<size_t>(p - start) + static_cast<size_t>(i) + 1;
          return Step::kEnded;
        }
      }
    } else {
      depth_ = depth_ + CountBits(opens) - CountBits(closes);
    }
    if ((feeds & strings) != 0) return Step::kNotPlain;
    lines_ += CountBits(feeds);
    inString_ = (strings >> 63) != 0;
  }
#endif
  Step step = ScanBytes(p, end, at);
  used = static_cast<size_t>(at - start);
  return step;
}

}  // namespace zanthor
