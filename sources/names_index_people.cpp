// The people the names index knows by a reading of a family or given name: for each listed full
// name, the one split of it into a listed family name and a listed given name whose readings make
// up its reading, counted for both parts, each in its role. And how many ways each reading is
// written as each kind of name. Run by Finish, over the finished records.

#include "sources/names_index.h"

#include <algorithm>
#include <utility>

#include "sources/parallel.h"

namespace tsuzurion {

// A full name counts for the one split whose parts have readings that make up its reading, a
// family name's then a given name's; a full name that splits so in two ways counts for none.
void NameIndex::CountPeople() {
  const auto find = [this](std::u16string_view part, std::u16string_view reading,
                           uint16_t type) -> size_t {
    const std::span<const Record> of = RecordsOf(part);
    for (const Record& r : of) {
      if ((r.types & type) && ReadingOf(r) == reading)
        return static_cast<size_t>(&r - records_.data());
    }
    return records_.size();
  };
  // The full names are looked at in runs on several threads; the counts are added after.
  const size_t runs = PartsFor(owned_records_.size());
  std::vector<std::vector<std::pair<size_t, size_t>>> counted(runs);
  ForEachPart(runs, [&](size_t run) {
    const size_t begin = PartBegin(owned_records_.size(), runs, run);
    const size_t end = PartBegin(owned_records_.size(), runs, run + 1);
    for (size_t i = begin; i < end; ++i) {
      const Record& r = owned_records_[i];
      // SKK's people in the news of 2004-2006 are counted only where another source lists them
      // too: counted alone, their generation's readings outrank today's given names'.
      if (!(r.types & kListedFullName) || r.kinds == kFullNames)
        continue;
      const std::u16string_view name = CandidateOf(r), reading = ReadingOf(r);
      std::pair<size_t, size_t> found{records_.size(), records_.size()};
      int ways = 0;
      const auto split = [&](uint16_t family_types, uint16_t given_types) {
        ways = 0;
        for (size_t k = 1; k < name.size() && ways < 2; ++k) {
          for (const Record& f : RecordsOf(name.substr(0, k))) {
            const std::u16string_view family = ReadingOf(f);
            if (!(f.types & family_types) || !reading.starts_with(family) ||
                family.size() == reading.size())
              continue;
            const size_t given = find(name.substr(k), reading.substr(family.size()), given_types);
            if (given == records_.size())
              continue;
            found = {static_cast<size_t>(&f - records_.data()), given};
            ++ways;
          }
        }
      };
      split(kListedSurname, kListedAnyGiven);
      // Many given names are listed unclassified (晴翔 はると): a part listed so counts when no
      // part listed as its kind does.
      if (ways == 0)
        split(kListedSurname | kListedUnclassified, kListedAnyGiven | kListedUnclassified);
      if (ways == 1)
        counted[run].push_back(found);
    }
  });
  const auto add = [](uint8_t& people) {
    people = static_cast<uint8_t>(std::min<int>(people + 1, kMaxPeople));
  };
  for (const auto& run : counted) {
    for (const auto& [family, given] : run) {
      add(owned_records_[family].family_people);
      add(owned_records_[given].given_people);
    }
  }
}

// Each reading's candidates counted by kind. Once the pool is compacted a reading has one place
// in it, so its records are told by that offset: the counts are kept by offset, in one pass over
// the records, and given back to them in another.
void NameIndex::CountSpellings() {
  struct Counts {
    uint8_t family = 0, given = 0, place = 0;
  };
  std::vector<Counts> by_reading(pool_.size());
  const auto add = [](uint8_t& count) {
    count = static_cast<uint8_t>(std::min<int>(count + 1, kMaxSpellings));
  };
  for (const Record& r : owned_records_) {
    Counts& c = by_reading[r.reading];
    if (r.types & kListedSurname)
      add(c.family);
    if (r.types & (kListedAnyGiven | kListedUnclassified))
      add(c.given);
    if (r.types & (kListedPlace | kListedStation))
      add(c.place);
  }
  for (Record& r : owned_records_) {
    const Counts& c = by_reading[r.reading];
    r.family_spellings = c.family;
    r.given_spellings = c.given;
    r.place_spellings = c.place;
  }
}

}  // namespace tsuzurion
