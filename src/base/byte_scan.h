// Scans for a few special bytes in long runs of ordinary ones, 16 or 8 bytes at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#define ZANTHOR_SSE2 1
#include <emmintrin.h>
// GCC and clang build functions for processors with 32-byte instructions beside the
// others, and tell at run time which processor runs them.
#if defined(__GNUC__) && defined(__x86_64__)
#define ZANTHOR_WIDE_SCAN 1
#endif
#endif

namespace zanthor {

// Scanning many bytes at a time for a few special bytes in long runs of ordinary
// ones (the blanks of indentation, the text of strings): sixteen at a time where
// the processor has SSE2, eight at a time elsewhere, then byte by byte.

inline constexpr uint64_t kByteOnes = 0x0101010101010101ull;

inline uint64_t Load8(const char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The high bit of every byte of `v` equal to `byte` is set, and maybe of bytes
// above such a byte; the lowest set bit always marks the first equal byte.
inline uint64_t BytesEqual(uint64_t v, char byte) {
  uint64_t x = v ^ (kByteOnes * static_cast<unsigned char>(byte));
  return (x - kByteOnes) & ~x & (kByteOnes << 7);
}

inline constexpr bool kWordScan = std::endian::native == std::endian::little;

// The first byte from `s` on that is `a`, `b` or `c`, or `end`.
inline const char* FindAnyOf3(const char* s, const char* end, char a, char b, char c) {
#if defined(ZANTHOR_SSE2)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
  while (end - s >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)),
                               _mm_cmpeq_epi8(v, vc));
    if (int mask = _mm_movemask_epi8(hit); mask != 0)
      return s + std::countr_zero(static_cast<unsigned>(mask));
    s += 16;
  }
#else
  if (kWordScan) {
    while (end - s >= 8) {
      uint64_t v = Load8(s);
      uint64_t hit = BytesEqual(v, a) | BytesEqual(v, b) | BytesEqual(v, c);
      if (hit != 0) return s + (std::countr_zero(hit) >> 3);
      s += 8;
    }
  }
#endif
  while (s < end && *s != a && *s != b && *s != c) ++s;
  return s;
}

// The first byte from `s` on that is not a blank, or `end`.
inline const char* SkipBlanks(const char* s, const char* end) {
#if defined(ZANTHOR_SSE2)
  const __m128i blanks = _mm_set1_epi8(' ');
  while (end - s >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(v, blanks)) ^ 0xFFFF;
    if (mask != 0) return s + std::countr_zero(static_cast<unsigned>(mask));
    s += 16;
  }
#else
  if (kWordScan) {
    while (end - s >= 8) {
      uint64_t other = Load8(s) ^ (kByteOnes * ' ');
      if (other != 0) return s + (std::countr_zero(other) >> 3);
      s += 8;
    }
  }
#endif
  while (s < end && *s == ' ') ++s;
  return s;
}

}  // namespace zanthor
