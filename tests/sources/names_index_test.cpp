// The names dictionary reader alone: EUC-JIS-2004 files in the SKK layout, hand-written.
#include "sources/names_index.h"

#include <utility>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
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

TEST(NamesDictionaryFile, SkkNotesSayTheKindOfName) {
  NameIndex index;
  index.AddDictionary(u"たかし /隆;名/高志;人名 姓/孝/\n", kPersonNames);
  index.AddDictionary(u"たかし /高石;地名/\n", kPlaceNames);
  index.Finish();
  struct Case {
    std::u16string candidate;
    uint16_t types;
  };
  const Case kCases[] = {
      {u"隆", kListedGiven},
      {u"高志", kListedSurname},
      // 人名 alone says neither.
      {u"孝", 0},
      {u"高石", kListedPlace},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    const std::vector<NameReading> readings = index.Lookup(c.candidate);
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].types, c.types);
  }
}

// Of SKK's list of rarer kanji only what its notes call a name is one, never a single kanji.
TEST(NamesDictionaryFile, TheRareKanjiListGivesOnlyItsNames) {
  NameIndex index;
  index.AddDictionary(u"くさなぎ /草彅;姓/\nなぎ /彅/\nさき /﨑;名/\nはえ /鰷𩸽/\n",
                      kRareKanjiFile);
  index.Finish();
  const std::vector<NameReading> readings = index.Lookup(u"草彅");
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].reading, u"くさなぎ");
  EXPECT_EQ(readings[0].types, kListedSurname);
  EXPECT_EQ(readings[0].kinds, kRareKanjiFile);
  // A kanji alone, noted as a name or not, and one line's two candidates written together.
  EXPECT_FALSE(index.Contains(u"彅"));
  EXPECT_FALSE(index.Contains(u"﨑"));
  EXPECT_FALSE(index.Contains(u"鰷𩸽"));
}

TEST(EnamdictFile, NamesOfPersonsAndPlacesWithTheirKinds) {
  NameIndex index;
  ASSERT_EQ(AddEnamdictFile(Data("enamdict_sample.euc"), index), NamesFileStatus::Read);
  ASSERT_EQ(AddNamesFile(Data("names_persons.euc"), kPersonNames, index), NamesFileStatus::Read);
  index.Finish();
  struct Row {
    std::u16string reading;
    int rank;
    uint8_t kinds;
    uint16_t types;
  };
  struct Case {
    std::u16string candidate;
    std::vector<Row> readings;
  };
  const Case kCases[] = {
      {u"大谷",
       {{u"おおたに", kUnranked, kEnamdictNames, kListedPlace | kListedSurname},
        {u"おおや", kUnranked, kEnamdictNames, kListedPlace | kListedSurname},
        {u"おたに", kUnranked, kEnamdictNames, kListedSurname}}},
      // Listed by both: the SKK rank, both sources and both kinds (名 in the SKK note).
      {u"陽翔",
       {{u"はると", 0, kPersonNames | kEnamdictNames, kListedGiven | kListedUnclassified}}},
      // The tags of every sense.
      {u"山田", {{u"やまだ", kUnranked, kEnamdictNames, kListedSurname | kListedPlace}}},
      // A full name with the person's dates: a known person's.
      {u"大谷翔平",
       {{u"おおたにしょうへい", kUnranked, kEnamdictNames | kDatedPerson, kListedFullName}}},
      // A company, a name in kana, a cut entry and a reading that is not hiragana.
      {u"豊田通商", {}},
      {u"サトウ", {}},
      {u"壊れ", {}},
      {u"半角", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    const std::vector<NameReading> got = index.Lookup(c.candidate);
    ASSERT_EQ(got.size(), c.readings.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].reading, c.readings[i].reading);
      EXPECT_EQ(got[i].rank, c.readings[i].rank);
      EXPECT_EQ(got[i].kinds, c.readings[i].kinds);
      EXPECT_EQ(got[i].types, c.readings[i].types);
    }
  }
}

// SKK's full names: each spelling of a line a full name with the line's reading, its note
// dropped, unranked; a line's spellings and a spelling's readings are kept apart.
TEST(FullNamesFile, EachSpellingAFullNameOfTheReading) {
  NameIndex index;
  ASSERT_EQ(AddNamesFile(Data("full_names_sample.euc"), kFullNames, index), NamesFileStatus::Read);
  index.Finish();
  struct Case {
    std::u16string candidate;
    std::vector<std::u16string> readings;
  };
  const Case kCases[] = {
      {u"哀川翔", {u"あいかわしょう"}},
      {u"會川昇", {u"あいかわしょう"}},
      {u"佐藤健", {u"さとうけん", u"さとうたける"}},
      // Kana in a name, and a kanji of JIS X 0213 with the note that says so.
      {u"山内ジョージ", {u"やまうちじょーじ"}},
      {u"岩﨑大", {u"いわさきだい"}},
      // The notes are no names; a spelling without its closing '/' is cut.
      {u"俳優", {}},
      {u"フルネーム", {}},
      {u"壊れ", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    const std::vector<NameReading> got = index.Lookup(c.candidate);
    ASSERT_EQ(got.size(), c.readings.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].reading, c.readings[i]);
      EXPECT_EQ(got[i].rank, kUnranked);
      EXPECT_EQ(got[i].kinds, kFullNames);
      EXPECT_EQ(got[i].types, kListedFullName);
    }
  }
}

// A person SKK's full names list counts among a part's people only when another source lists
// the person too, and then once.
TEST(FullNamesFile, CountsForPeopleOnlyWithAnotherSource) {
  const std::u16string parts =
      u"大谷 [おおたに] /(s) Ootani/\n育江 [いくえ] /(f) Ikue/\n"
      u"佐藤 [さとう] /(s) Satou/\n健 [けん] /(m) Ken/\n";
  for (const bool in_enamdict : {false, true}) {
    SCOPED_TRACE(in_enamdict ? "listed by ENAMDICT too" : "SKK's alone");
    NameIndex index;
    index.AddEnamdict(parts +
                      (in_enamdict ? u"大谷育江 [おおたにいくえ] /(h) Ootani Ikue/\n" : u""));
    ASSERT_EQ(AddNamesFile(Data("full_names_sample.euc"), kFullNames, index),
              NamesFileStatus::Read);
    index.Finish();
    const auto people = [&](std::u16string_view name) {
      const std::vector<NameReading> readings = index.Lookup(name);
      return readings.empty() ? -1 : readings[0].people;
    };
    EXPECT_EQ(people(u"大谷"), in_enamdict ? 1 : 0);
    EXPECT_EQ(people(u"育江"), in_enamdict ? 1 : 0);
    EXPECT_EQ(people(u"健"), 0);
  }
}

// Files cut into parts, each parsed into an index of its own and taken at once, make the index
// that parsing them whole makes: the parts' texts and order moved to their places.
TEST(EnamdictFile, PartsTakenAtOnceMakeTheWholeFilesIndex) {
  const DataFile enamdict = ReadDataFile(Data("enamdict_sample.euc"));
  const DataFile persons = ReadDataFile(Data("names_persons.euc"));
  ASSERT_EQ(enamdict.status, DataFileStatus::Read);
  ASSERT_EQ(persons.status, DataFileStatus::Read);
  NameIndex whole;
  AddNamesText(persons.bytes, kPersonNames, whole);
  AddNamesText(enamdict.bytes, kEnamdictNames, whole);
  whole.Finish();
  for (const size_t cut : {1, 3, 1000}) {
    SCOPED_TRACE("parts " + std::to_string(cut));
    NameIndex in_parts;
    // Absorbed after what the index already holds.
    AddNamesText(persons.bytes, kPersonNames, in_parts);
    const std::vector<std::string_view> texts = CutAfterLines(enamdict.bytes, cut);
    std::vector<NameIndex> parts(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
      AddNamesText(texts[i], kEnamdictNames, parts[i]);
    EXPECT_EQ(in_parts.Absorb(parts), std::vector<bool>(texts.size(), true));
    in_parts.Finish();
    EXPECT_EQ(in_parts.Pool(), whole.Pool());
    ASSERT_EQ(in_parts.Size(), whole.Size());
    for (size_t i = 0; i < whole.Size(); ++i) {
      const NameIndex::Record &a = in_parts.Records()[i], &b = whole.Records()[i];
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "record " << i;
    }
  }
}

// The people a reading of a family or given name is known by: the listed full names made of it.
TEST(EnamdictFile, CountsThePeopleOfEachReadingOfAPart) {
  NameIndex index;
  index.AddEnamdict(
      u"大谷 [おおたに] /(s) Ootani/\n"
      u"大谷 [おおや] /(s) Ooya/\n"
      u"翔平 [しょうへい] /(g) Shouhei/\n"
      u"育江 [いくえ] /(f) Ikue/\n"
      u"大谷育江 [おおたにいくえ] /(h) Ootani Ikue/\n"
      u"大谷翔平 [おおたにしょうへい] /(h) Ootani Shouhei/\n"
      u"大 [おお] /(s) Oo/\n"
      u"谷翔平 [たにしょうへい] /(g) Tanishouhei/\n"
      // No given name listed for its rest: counts for nothing.
      u"大谷一 [おおやはじめ] /(h) Ooya Hajime/\n"
      // A given name listed unclassified counts when nothing listed as its kind splits it.
      u"陽翔 [はると] /(u) Haruto/\n"
      u"大谷陽翔 [おおたにはると] /(h) Ootani Haruto/\n");
  index.Finish();
  struct Case {
    std::u16string name, reading;
    int family, given;  // the people whose family part it is, and whose given part
  };
  const Case kCases[] = {
      // 大谷育江 and 大谷陽翔: 大谷翔平 splits two ways (大谷 + 翔平, 大 + 谷翔平) and counts for
      // none.
      {u"大谷", u"おおたに", 2, 0},         {u"大谷", u"おおや", 0, 0},
      {u"育江", u"いくえ", 0, 1},           {u"翔平", u"しょうへい", 0, 0},
      {u"谷翔平", u"たにしょうへい", 0, 0}, {u"陽翔", u"はると", 0, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    std::optional<NameReading> found;
    for (const NameReading& r : index.Lookup(c.name)) {
      if (r.reading == c.reading)
        found = r;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->family_people, c.family);
    EXPECT_EQ(found->given_people, c.given);
    EXPECT_EQ(found->people, c.family + c.given);
  }
}

// How many written names the sources list with each reading, by kind: a candidate counts once
// for each kind it is listed as, whichever file lists it; full names count for none.
TEST(EnamdictFile, CountsTheWrittenNamesOfEachReadingByKind) {
  NameIndex index;
  index.AddEnamdict(
      u"里帆 [りほ] /(f) Riho/\n"
      u"莉帆 [りほ] /(f) Riho/\n"
      u"理穂 [りほ] /(u) Riho/\n"
      u"利穂 [りほ] /(s,f) Riho/\n"
      u"里穂 [りほ] /(p) Riho/\n"
      u"里帆 [さとほ] /(f) Satoho/\n"
      u"吉岡里帆 [よしおかりほ] /(h) Yoshioka Riho/\n"
      u"吉岡 [よしおか] /(s) Yoshioka/\n");
  index.AddDictionary(u"りほ /里帆/理穂;名/\n", kPersonNames);
  index.Finish();
  struct Case {
    std::u16string name, reading;
    int family, given, place;
  };
  const Case kCases[] = {
      // 里帆 and 理穂 are listed by both files: once each.
      {u"里帆", u"りほ", 1, 4, 1},
      {u"里穂", u"りほ", 1, 4, 1},
      {u"里帆", u"さとほ", 0, 1, 0},
      {u"吉岡", u"よしおか", 1, 0, 0},
      {u"吉岡里帆", u"よしおかりほ", 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    std::optional<NameReading> found;
    for (const NameReading& r : index.Lookup(c.name)) {
      if (r.reading == c.reading)
        found = r;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->family_spellings, c.family);
    EXPECT_EQ(found->given_spellings, c.given);
    EXPECT_EQ(found->place_spellings, c.place);
  }
}

// One candidate with very many readings: each added once, in time linear in their number.
TEST(NamesDictionaryFile, OneCandidateWithManyReadings) {
  std::u16string text;
  constexpr size_t kReadings = 40000;
  for (size_t i = 0; i < kReadings; ++i) {
    std::u16string key;
    for (size_t n = i;; n /= 80) {
      key.push_back(static_cast<char16_t>(u'ぁ' + n % 80));
      if (n < 80)
        break;
    }
    text += key + u" /同/\n";
  }
  NameIndex index;
  EXPECT_EQ(index.AddDictionary(text, kPersonNames), kReadings);
  index.Finish();
  EXPECT_EQ(index.Lookup(u"同").size(), kReadings);
}

TEST(NamesIndexParts, AcceptsItsOwnPartsAndRefusesBrokenOnes) {
  NameIndex built;
  ASSERT_EQ(AddNamesFile(Data("names_persons.euc"), kPersonNames, built), NamesFileStatus::Read);
  built.Finish();
  const std::u16string pool(built.Pool());
  const std::vector<NameIndex::Record> records(built.Records().begin(), built.Records().end());
  const std::vector<uint32_t> first(built.FirstTable().begin(), built.FirstTable().end());
  const size_t longest = built.MaxCandidateLength();
  NameIndex viewed;
  ASSERT_TRUE(viewed.FromParts(pool, records, first, longest));
  EXPECT_EQ(viewed.Lookup(u"陽翔").size(), built.Lookup(u"陽翔").size());
  EXPECT_EQ(viewed.MaxCandidateLength(), longest);
  std::vector<std::u16string> candidates;
  candidates.reserve(records.size());
  for (const NameIndex::Record& r : records)
    candidates.emplace_back(built.CandidateOf(r));

  // Parts whose sizes do not fit are refused whole.
  struct Refused {
    const char* what;
    void (*damage)(std::vector<uint32_t>&, size_t&);
  };
  const Refused kRefused[] = {
      {"table short", [](auto& f, size_t&) { f.pop_back(); }},
      {"table past the records", [](auto& f, size_t&) { f.back() += 1; }},
      {"table not from the start", [](auto& f, size_t&) { f.front() = 1; }},
      {"longest past a record's length", [](auto&, size_t& l) { l = 0x100; }},
  };
  for (const Refused& c : kRefused) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> f = first;
    size_t l = longest;
    c.damage(f, l);
    NameIndex index;
    EXPECT_FALSE(index.FromParts(pool, records, f, l));
    EXPECT_TRUE(index.Empty());
    EXPECT_FALSE(index.Contains(u"陽翔"));
  }

  // Damaged records and buckets are not looked at when the index is made, only when a lookup
  // reaches them: it then answers less, and never from outside the pool.
  struct Damaged {
    const char* what;
    void (*damage)(std::vector<NameIndex::Record>&, std::vector<uint32_t>&);
  };
  const Damaged kDamaged[] = {
      {"reading past the pool", [](auto& r, auto&) { r.back().reading = 0xFFFFFF00u; }},
      {"candidate past the pool",
       [](auto& r, auto&) {
         r.front().candidate_length = 0xFF;
         r.front().candidate = 0xFFFFFF00u;
       }},
      {"empty reading", [](auto& r, auto&) { r[1].reading_length = 0; }},
      {"records out of order", [](auto& r, auto&) { std::swap(r.front(), r.back()); }},
      {"a bucket that ends before it starts", [](auto&, auto& f) { f[u'陽' + 1u] = 0; }},
      {"a bucket past the records", [](auto&, auto& f) { f[u'陽'] = 0xFFFFFFF0u; }},
  };
  const std::u16string_view inside(pool);
  for (const Damaged& c : kDamaged) {
    SCOPED_TRACE(c.what);
    std::vector<NameIndex::Record> r = records;
    std::vector<uint32_t> f = first;
    c.damage(r, f);
    NameIndex index;
    ASSERT_TRUE(index.FromParts(pool, r, f, longest));
    for (const std::u16string& candidate : candidates) {
      for (const NameReading& reading : index.Lookup(candidate)) {
        ASSERT_FALSE(reading.reading.empty());
        EXPECT_GE(reading.reading.data(), inside.data());
        EXPECT_LE(reading.reading.data() + reading.reading.size(), inside.data() + inside.size());
      }
    }
    EXPECT_TRUE(index.Contains(u"葵"));  // its records and bucket are whole
  }
}

}  // namespace
}  // namespace tsuzurion
