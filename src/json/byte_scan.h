#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace zanthor {

// Scanning eight bytes at a time for a few special bytes in long runs of
// ordinary ones (the blanks of indentation, the text of strings).
inline constexpr bool kWordScan = std::endian::native == std::endian::little;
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

// The position of the first byte marked by a BytesEqual mask (not 0).
inline unsigned FirstMarkedByte(uint64_t mask) {
  return static_cast<unsigned>(std::countr_zero(mask)) >> 3;
}

}  // namespace zanthor
