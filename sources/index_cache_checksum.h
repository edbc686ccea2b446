// The index cache's checksum: CRC-32C (Castagnoli), with the processor's CRC instruction where it
// has one and a table elsewhere, both giving the same values. The file is checked on every start,
// so its four quarters are summed side by side: the instruction's latency is then hidden.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace tsuzurion {

// CRC-32C of data[0, size), as iSCSI and ext4 use it ("123456789" gives 0xE3069283).
std::uint32_t Crc32c(const unsigned char* data, std::size_t size);

// The CRC-32C of each of four consecutive parts of data[0, size): the first three of the same
// length, a multiple of 8 bytes, the last one the rest. A damaged stretch of up to 32 bits, or
// any odd number of damaged bits, changes its part's value.
using QuarterChecksums = std::array<std::uint32_t, 4>;
// `summed`, when given, is called with each stretch of data once it is summed (a window of each
// quarter at a time), so that a caller reading a mapped file can let those pages go.
using SummedStretch = std::function<void(const unsigned char* from, std::size_t size)>;
QuarterChecksums Crc32cQuarters(const unsigned char* data, std::size_t size,
                                const SummedStretch& summed = {});

// The same by the table alone, whatever the processor offers: the values to compare with.
std::uint32_t Crc32cByTable(const unsigned char* data, std::size_t size);
QuarterChecksums Crc32cQuartersByTable(const unsigned char* data, std::size_t size,
                                       const SummedStretch& summed = {});

}  // namespace tsuzurion
