// The index cache's checksum: CRC-32C as published, the same by the instruction and by the table
// at every length and alignment, and changed by any damaged byte.
#include "sources/index_cache_checksum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

namespace tsuzurion {
namespace {

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

TEST(IndexCacheChecksumTest, KnownValues) {
  struct Case {
    std::string_view text;
    std::uint32_t crc;
  };
  const Case kCases[] = {
      {"", 0x00000000},
      {"a", 0xC1D04330},
      {"123456789", 0xE3069283},
      // 32 bytes of zeros and of 0xFF (RFC 3720's examples): whole words only.
      {std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32),
       0x8A9136AA},
      {"\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
       "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff",
       0x62A8AB43},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text.size());
    EXPECT_EQ(Crc32c(Bytes(c.text), c.text.size()), c.crc);
    EXPECT_EQ(Crc32cByTable(Bytes(c.text), c.text.size()), c.crc);
  }
}

TEST(IndexCacheChecksumTest, InstructionAndTableAgreeAndQuartersAreTheParts) {
  std::mt19937 random(7);
  std::vector<unsigned char> data(600);
  for (unsigned char& b : data)
    b = static_cast<unsigned char>(random());
  // Every length up to a few words past four quarters, from an odd start as a mapped file's
  // section may begin.
  for (std::size_t start : {0, 3}) {
    for (std::size_t size = 0; size + start <= 300; ++size) {
      SCOPED_TRACE(testing::Message() << start << "+" << size);
      const unsigned char* at = data.data() + start;
      const QuarterChecksums quarters = Crc32cQuarters(at, size);
      EXPECT_EQ(quarters, Crc32cQuartersByTable(at, size));
      const std::size_t quarter = size / 32 * 8;
      for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t length = k < 3 ? quarter : size - 3 * quarter;
        EXPECT_EQ(quarters[k], Crc32c(at + k * quarter, length));
        EXPECT_EQ(quarters[k], Crc32cByTable(at + k * quarter, length));
      }
    }
  }
}

// The stretches reported as summed cover every byte once, windows of each quarter and the last
// part's tail alike, and reporting them changes no value.
TEST(IndexCacheChecksumTest, SummedStretchesCoverTheDataOnce) {
  std::mt19937 random(11);
  std::vector<unsigned char> data((std::size_t{9} << 18) + 37);
  for (unsigned char& b : data)
    b = static_cast<unsigned char>(random());
  for (std::size_t size : {std::size_t{0}, std::size_t{5}, std::size_t{4096}, data.size()}) {
    SCOPED_TRACE(size);
    using Sum = QuarterChecksums (*)(const unsigned char*, std::size_t, const SummedStretch&);
    for (Sum sum : {Sum{Crc32cQuarters}, Sum{Crc32cQuartersByTable}}) {
      std::vector<int> times(size);
      const QuarterChecksums quarters =
          sum(data.data(), size, [&](const unsigned char* from, std::size_t n) {
            ASSERT_GE(from, data.data());
            ASSERT_LE(from + n, data.data() + size);
            for (std::size_t i = 0; i < n; ++i)
              ++times[static_cast<std::size_t>(from - data.data()) + i];
          });
      EXPECT_EQ(quarters, Crc32cQuartersByTable(data.data(), size));
      EXPECT_EQ(std::count(times.begin(), times.end(), 1), static_cast<std::ptrdiff_t>(size));
    }
  }
}

TEST(IndexCacheChecksumTest, EveryDamagedByteIsFound) {
  std::vector<unsigned char> data(203, 0x5A);
  const QuarterChecksums good = Crc32cQuarters(data.data(), data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      data[i] ^= flip;
      EXPECT_NE(Crc32cQuarters(data.data(), data.size()), good) << i;
      data[i] ^= flip;
    }
  }
}

}  // namespace
}  // namespace tsuzurion
