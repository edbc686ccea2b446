// The names dictionary reader alone: EUC-JIS-2004 files in the SKK layout, hand-written.
#include "reading/names_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsuzurion {
namespace {

std::string Data(const char* name) {
  return std::string(TSUZURION_TEST_DATA_DIR) + "/" + name;
}

struct Expected {
  std::u16string reading;
  int rank;
  uint8_t kinds;
};

std::vector<Expected> Readings(const NameIndex& index, std::u16string_view candidate) {
  std::vector<Expected> readings;
  for (const NameReading& r : index.Lookup(candidate))
    readings.push_back({std::u16string(r.reading), r.rank, r.kinds});
  return readings;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.reading == b.reading && a.rank == b.rank && a.kinds == b.kinds;
}

void PrintTo(const Expected& e, std::ostream* os) {
  *os << "{" << e.reading.size() << " units, rank " << e.rank << ", kinds " << int{e.kinds} << "}";
}

class NamesDictionaryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AddNamesFile(Data("names_persons.euc"), kPersonNames, index_), NamesFileStatus::Read);
    ASSERT_EQ(AddNamesFile(Data("names_places.euc"), kPlaceNames, index_), NamesFileStatus::Read);
    index_.Finish();
  }
  NameIndex index_;
};

TEST_F(NamesDictionaryTest, IndexesEachCandidateWithItsReadingsAndRanks) {
  struct Case {
    std::u16string candidate;
    std::vector<Expected> readings;
  };
  const Case kCases[] = {
      {u"葵", {{u"あおい", 0, kPersonNames}}},
      // The note after ';' is not part of the candidate, spaces in it included.
      {u"碧", {{u"あおい", 2, kPersonNames}}},
      {u"蒼", {{u"あおい", 1, kPersonNames}}},
      // A Lisp form and a numeric candidate are skipped and take no rank.
      {u"天", {{u"そら", 1, kPersonNames}}},
      // Lowest rank first; a tie keeps the dictionaries' order.
      {u"陽翔", {{u"はると", 0, kPersonNames}}},
      {u"花見町", {{u"はなみちょう", 0, kPlaceNames}, {u"はなみまち", 0, kPlaceNames}}},
      // Listed twice under one reading, and registered by both dictionaries: one reading, both
      // kinds, the best rank.
      {u"陽向", {{u"ひなた", 0, kPersonNames | kPlaceNames}}},
      {u"日向", {{u"ひなた", 0, kPlaceNames}, {u"ひゅうが", 0, kPlaceNames}}},
      {u"優希", {{u"ゆうき", 1, kPersonNames}}},
      // Keys that are not all hiragana, and the comment lines.
      {u"無効", {}},
      {u"前置", {}},
      {u"hand-written entries in the shape of the SKK name dictionaries", {}},
      // The last candidate of a line without its closing '/'.
      {u"日向\n", {}},
      {u"(concat \"そ\\057ら\")", {}},
      {u"#1空", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    EXPECT_EQ(Readings(index_, c.candidate), c.readings);
    EXPECT_EQ(index_.Contains(c.candidate), !c.readings.empty());
  }
  EXPECT_EQ(index_.MaxCandidateLength(), 3u);
}

TEST(NamesDictionaryFile, LineEndsBytesAndMissingFiles) {
  struct Case {
    const char* file;
    NamesFileStatus status;
    std::u16string present;  // a candidate the file gives, if any
    std::u16string absent;
  };
  const Case kCases[] = {
      {"names_crlf.euc", NamesFileStatus::Read, u"北野", u"北野;地名"},
      // The line with bytes that are not EUC-JIS-2004 is dropped; the next one is read.
      {"names_bad_bytes.euc", NamesFileStatus::Read, u"紅葉", u"楓"},
      {"names_no_entries.euc", NamesFileStatus::NoEntries, u"", u"binary"},
      {"no_such_file.euc", NamesFileStatus::Missing, u"", u"楓"},
      // A folder opens but does not read.
      {".", NamesFileStatus::Unreadable, u"", u"楓"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    NameIndex index;
    EXPECT_EQ(AddNamesFile(Data(c.file), kPlaceNames, index), c.status);
    index.Finish();
    if (!c.present.empty()) {
      EXPECT_TRUE(index.Contains(c.present));
    }
    EXPECT_FALSE(index.Contains(c.absent));
    EXPECT_EQ(index.Empty(), c.present.empty());
  }
}

TEST(NamesDictionaryFile, DecodesTheCharactersOfJisX0213) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case kCases[] = {
      {"\xa4\xa2\xb0\xa1", u"あ亜"},
      // One character of JIS X 0213, two code points: a kana with a semi-voiced mark.
      {"\xa4\xf7", u"か\u309A"},
      // A byte that starts no character, and a sequence cut at the end.
      {"\xa4\xa2\xff\xa4", u"あ\uFFFD\uFFFD"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    EXPECT_EQ(DecodeEucJis2004(c.bytes), c.text);
  }
}

}  // namespace
}  // namespace tsuzurion
