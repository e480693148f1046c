// The masks of a block of the export with the processor's 64-byte or 32-byte instructions.
#include "export/plain_form.h"

#if defined(ZANTHOR_WIDE_SCAN)
#include <immintrin.h>
#endif

// Not on Windows, where the stack is not kept aligned for these instructions' values.
#if defined(ZANTHOR_WIDE_SCAN) && !defined(_WIN32)
#define ZANTHOR_WIDE_SCAN_64 1
#endif

namespace zanthor::plain {

#if defined(ZANTHOR_WIDE_SCAN)

namespace {

// Turns each 64 bytes of input into masks whose bit n stands for byte n, plus a flag for a
// backslash anywhere in them. WideScanBytes asks the processor which width it can run, and the
// caller hands that width back to WideBlocks, which picks the matching loop. A width of 0 means
// WideBlocks must not be called, and Blocks then builds its masks 16 bytes at a time. Both loops
// must give the masks Block's own constructor gives.
[[gnu::target("avx2")]] inline uint64_t Bits(__m256i hits) {
  // Through uint32_t first: a hit in byte 31 makes the int negative, and widening it directly
  // would set bits 32 to 63 too.
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hits)));
}

}  // namespace

[[gnu::target("avx2")]] void Blocks32(const char* p, int count, Block* blocks) {
  const __m256i quote = _mm256_set1_epi8('"'), backslash = _mm256_set1_epi8('\\'),
                feed = _mm256_set1_epi8('\n'), blank = _mm256_set1_epi8(' '),
                tab = _mm256_set1_epi8('\t'), lower = _mm256_set1_epi8(0x20),
                open = _mm256_set1_epi8('{'), close = _mm256_set1_epi8('}'),
                colon = _mm256_set1_epi8(':'), comma = _mm256_set1_epi8(',');
  for (int i = 0; i < count; ++i, p += 64) {
    Block& block = blocks[i];
    // The masks below are gathered with |=, and Blocks reuses its array, so bits of an earlier
    // batch must go first.
    block = Block();
    __m256i backslashes = _mm256_setzero_si256();
    for (int k = 0; k < 2; ++k) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
      // '[' and ']' are '{' and '}' but for the bit that 0x20 sets.
      const __m256i folded = _mm256_or_si256(v, lower);
      const __m256i isFeed = _mm256_cmpeq_epi8(v, feed);
      // A quote at byte 40 is bit 8 of the second half, and the shift of 32 makes it bit 40.
      const int shift = 32 * k;
      block.quotes |= Bits(_mm256_cmpeq_epi8(v, quote)) << shift;
      block.feeds |= Bits(isFeed) << shift;
      block.blanks |=
          Bits(_mm256_or_si256(
              _mm256_or_si256(_mm256_cmpeq_epi8(v, blank), _mm256_cmpeq_epi8(v, tab)), isFeed))
          << shift;
      // Only the brackets are compared folded: 0x20 would also turn byte 0x1A into ':' and 0x0C
      // into ','.
      block.punctuation |=
          Bits(_mm256_or_si256(
              _mm256_or_si256(_mm256_cmpeq_epi8(folded, open), _mm256_cmpeq_epi8(folded, close)),
              _mm256_or_si256(_mm256_cmpeq_epi8(v, colon), _mm256_cmpeq_epi8(v, comma))))
          << shift;
      backslashes = _mm256_or_si256(backslashes, _mm256_cmpeq_epi8(v, backslash));
    }
    block.anyBackslash = _mm256_movemask_epi8(backslashes) != 0;
  }
}

#if defined(ZANTHOR_WIDE_SCAN_64)
// One instruction compares a block's 64 bytes and gives the mask of those that match.
[[gnu::target("avx512bw")]] void Blocks64(const char* p, int count, Block* blocks) {
  const __m512i quote = _mm512_set1_epi8('"'), backslash = _mm512_set1_epi8('\\'),
                feed = _mm512_set1_epi8('\n'), blank = _mm512_set1_epi8(' '),
                tab = _mm512_set1_epi8('\t'), lower = _mm512_set1_epi8(0x20),
                open = _mm512_set1_epi8('{'), close = _mm512_set1_epi8('}'),
                colon = _mm512_set1_epi8(':'), comma = _mm512_set1_epi8(',');
  for (int i = 0; i < count; ++i, p += 64) {
    const __m512i v = _mm512_loadu_si512(p);
    // '[' and ']' are '{' and '}' but for the bit that 0x20 sets.
    const __m512i folded = _mm512_or_si512(v, lower);
    Block& block = blocks[i];
    // The masks are assigned whole, so nothing left in the block needs clearing.
    block.quotes = _mm512_cmpeq_epi8_mask(v, quote);
    block.feeds = _mm512_cmpeq_epi8_mask(v, feed);
    block.blanks = block.feeds | _mm512_cmpeq_epi8_mask(v, blank) | _mm512_cmpeq_epi8_mask(v, tab);
    block.punctuation = _mm512_cmpeq_epi8_mask(folded, open) |
                        _mm512_cmpeq_epi8_mask(folded, close) | _mm512_cmpeq_epi8_mask(v, colon) |
                        _mm512_cmpeq_epi8_mask(v, comma);
    block.anyBackslash = _mm512_cmpeq_epi8_mask(v, backslash) != 0;
  }
}
#endif

void WideBlocks(int bytes, const char* p, int count, Block* blocks) {
#if defined(ZANTHOR_WIDE_SCAN_64)
  // Any width but 64 takes the 32-byte loop, which needs AVX2.
  if (bytes == 64) return Blocks64(p, count, blocks);
#endif
  (void)bytes;
  Blocks32(p, count, blocks);
}

int WideScanBytes() {
#if defined(ZANTHOR_WIDE_SCAN_64)
  if (__builtin_cpu_supports("avx512bw")) return 64;
#endif
  return __builtin_cpu_supports("avx2") ? 32 : 0;
}

bool HasCountingScan() {
  // All three are required together, as ScanCounting is built to use any of them.
  return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("pclmul");
}

#else

#if defined(ZANTHOR_SSE2)
// With 0, Blocks never calls WideBlocks.
int WideScanBytes() { return 0; }
#endif
bool HasCountingScan() { return false; }

#endif

}  // namespace zanthor::plain
