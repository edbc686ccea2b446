/*
 * Computes CRC-32C either over a whole buffer or over four consecutive parts of it, choosing at
 * run time between the SSE4.2 instruction and a table built at compile time. The inner loops pass
 * a running, inverted CRC from one piece to the next; the public functions start it at all ones
 * and invert it at the end. Both ways split the data by the same quarter length, so their sums can
 * be compared, but they report the summed stretches in different orders.
 */
#include "sources/index_cache_checksum.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace tsuzurion {
namespace {

constexpr std::uint32_t kPolynomial = 0x82F63B78;  // Castagnoli's, bits reversed

// Entry b is the CRC register after the eight bits of b are shifted out, low bit first. For 0x80,
// seven shifts leave 1 and the eighth gives kPolynomial itself.
constexpr std::array<std::uint32_t, 256> BuildTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ ((crc & 1) ? kPolynomial : 0);
    table[byte] = crc;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kTable = BuildTable();

// The running (inverted) CRC over data[0, size).
std::uint32_t ContinueByTable(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i)
    crc = (crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFF];
  return crc;
}

// How much of each part is summed before the stretches done are reported.
constexpr std::size_t kWindow = std::size_t{256} << 10;

// The length of each of the first three parts.
std::size_t QuarterLength(std::size_t size) {
  // Rounded down to whole 8-byte words, so the first three parts never need a byte loop: size 100
  // gives 24, which leaves 28 for the last part.
  return size / 4 / 8 * 8;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) std::uint32_t ContinueByInstruction(std::uint32_t crc,
                                                                      const unsigned char* data,
                                                                      std::size_t size) {
  std::uint64_t wide = crc;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word;
    // Copied rather than read through a cast pointer, since the data need not be aligned to 8
    // bytes.
    std::memcpy(&word, data + at, 8);
    wide = _mm_crc32_u64(wide, word);
  }
  crc = static_cast<std::uint32_t>(wide);
  for (; at < size; ++at)
    crc = _mm_crc32_u8(crc, data[at]);
  return crc;
}

// The four parts' words taken in turn, so that four CRCs are in flight at once; a window of each
// part at a time, so that the summed stretches can be reported as they are done.
__attribute__((target("sse4.2"))) QuarterChecksums QuartersByInstruction(
    const unsigned char* data, std::size_t size, const SummedStretch& summed) {
  const std::size_t quarter = QuarterLength(size);
  const unsigned char* const part[4] = {data, data + quarter, data + 2 * quarter,
                                        data + 3 * quarter};
  std::uint64_t a = 0xFFFFFFFF, b = 0xFFFFFFFF, c = 0xFFFFFFFF, d = 0xFFFFFFFF;
  const auto word = [](const unsigned char* at) {
    std::uint64_t w;
    std::memcpy(&w, at, 8);
    return w;
  };
  // kWindow and the quarter are both multiples of 8, so each window ends on a word boundary.
  for (std::size_t window = 0; window < quarter; window += kWindow) {
    const std::size_t end = std::min(quarter, window + kWindow);
    for (std::size_t at = window; at < end; at += 8) {
      a = _mm_crc32_u64(a, word(part[0] + at));
      b = _mm_crc32_u64(b, word(part[1] + at));
      c = _mm_crc32_u64(c, word(part[2] + at));
      d = _mm_crc32_u64(d, word(part[3] + at));
    }
    if (summed)
      for (const unsigned char* p : part)
        summed(p + window, end - window);
  }
  // What four equal quarters leave over, 0 to 31 bytes, continues the last part's CRC. Below 32
  // bytes the quarter is 0 and this is all the data.
  const std::size_t rest = size - 4 * quarter;
  const std::uint32_t last =
      ContinueByInstruction(static_cast<std::uint32_t>(d), part[3] + quarter, rest);
  // The callback must accept an empty stretch: at size 64 the rest is 0.
  if (summed)
    summed(part[3] + quarter, rest);
  return {~static_cast<std::uint32_t>(a), ~static_cast<std::uint32_t>(b),
          ~static_cast<std::uint32_t>(c), ~last};
}

// Must be true before either function built for sse4.2 is called, as a processor without the
// instruction would fault.
bool HasCrcInstruction() {
  static const bool has = __builtin_cpu_supports("sse4.2");
  return has;
}
#endif

}  // namespace

std::uint32_t Crc32cByTable(const unsigned char* data, std::size_t size) {
  return ~ContinueByTable(0xFFFFFFFF, data, size);
}

// Finishes one part before the next, so `summed` sees addresses in ascending order and no empty
// stretches.
QuarterChecksums Crc32cQuartersByTable(const unsigned char* data, std::size_t size,
                                       const SummedStretch& summed) {
  const std::size_t quarter = QuarterLength(size);
  QuarterChecksums sums{};
  for (std::size_t k = 0; k < 4; ++k) {
    const unsigned char* const part = data + k * quarter;
    const std::size_t length = k < 3 ? quarter : size - 3 * quarter;
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t window = 0; window < length; window += kWindow) {
      const std::size_t n = std::min(length - window, kWindow);
      crc = ContinueByTable(crc, part + window, n);
      if (summed)
        summed(part + window, n);
    }
    sums[k] = ~crc;
  }
  return sums;
}

std::uint32_t Crc32c(const unsigned char* data, std::size_t size) {
#if defined(__x86_64__)
  if (HasCrcInstruction())
    return ~ContinueByInstruction(0xFFFFFFFF, data, size);
#endif
  return Crc32cByTable(data, size);
}

QuarterChecksums Crc32cQuarters(const unsigned char* data, std::size_t size,
                                const SummedStretch& summed) {
#if defined(__x86_64__)
  if (HasCrcInstruction())
    return QuartersByInstruction(data, size, summed);
#endif
  return Crc32cQuartersByTable(data, size, summed);
}

}  // namespace tsuzurion
