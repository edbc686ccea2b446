// The finished names index: moving it (an index over its own storage views it again, one over a
// mapped cache keeps its views), taking the parts of a cache file as they are, and the lookups,
// which find a candidate's records by its first code unit and a binary search. Building it is in
// names_index_entries.cpp (the SKK and ENAMDICT entries), names_index_parts.cpp (files parsed in
// parts and joined), names_index_finish.cpp (sorting and compacting) and names_index_people.cpp
// (the people counted for each part of a full name).

#include "sources/names_index.h"

#include <algorithm>
#include <utility>

namespace tsuzurion {

NameIndex::NameIndex(NameIndex&& other) noexcept {
  *this = std::move(other);
}

NameIndex& NameIndex::operator=(NameIndex&& other) noexcept {
  const bool owned = other.pool_.data() == other.owned_pool_.data();
  owned_pool_ = std::move(other.owned_pool_);
  building_ = std::move(other.building_);
  owned_records_ = std::move(other.owned_records_);
  owned_first_ = std::move(other.owned_first_);
  last_candidate_ = other.last_candidate_;
  last_candidate_length_ = other.last_candidate_length_;
  max_candidate_length_ = other.max_candidate_length_;
  if (owned) {
    View();
  } else {
    pool_ = other.pool_;
    records_ = other.records_;
    first_ = other.first_;
  }
  other.pool_ = {};
  other.records_ = {};
  other.first_ = {};
  other.max_candidate_length_ = 0;
  return *this;
}

void NameIndex::View() {
  pool_ = owned_pool_;
  records_ = owned_records_;
  first_ = owned_first_;
}

bool NameIndex::FromParts(std::u16string_view pool, std::span<const Record> records,
                          std::span<const uint32_t> first, size_t max_candidate_length) {
  *this = NameIndex();
  if (first.size() != kFirstTableSize || first[0] != 0 || first.back() != records.size() ||
      max_candidate_length > 0xFF)
    return false;
  pool_ = pool;
  records_ = records;
  first_ = first;
  max_candidate_length_ = max_candidate_length;
  return true;
}

std::span<const NameIndex::Record> NameIndex::RecordsOf(std::u16string_view candidate) const {
  if (candidate.empty() || first_.empty())
    return {};
  // A damaged table gives no records rather than a range outside them.
  const uint32_t from = first_[candidate[0]], to = first_[candidate[0] + 1u];
  if (from > to || to > records_.size())
    return {};
  const auto begin = records_.begin() + from;
  const auto end = records_.begin() + to;
  const auto low = std::lower_bound(
      begin, end, candidate,
      [this](const Record& r, std::u16string_view c) { return CandidateOf(r) < c; });
  const auto high = std::upper_bound(
      low, end, candidate,
      [this](std::u16string_view c, const Record& r) { return c < CandidateOf(r); });
  // Offsets, not &*low: an empty index has no element to point at.
  return records_.subspan(static_cast<size_t>(low - records_.begin()),
                          static_cast<size_t>(high - low));
}

std::vector<NameReading> NameIndex::Lookup(std::u16string_view candidate) const {
  std::vector<NameReading> readings;
  for (const Record& r : RecordsOf(candidate)) {
    const std::u16string_view reading = ReadingOf(r);
    if (!reading.empty())  // empty only in a damaged cache
      readings.push_back(NameReading{reading, r.rank, r.kinds, r.types, r.words_rank,
                                     std::min<int>(r.family_people + r.given_people, kMaxPeople),
                                     r.family_people, r.given_people, r.family_spellings,
                                     r.given_spellings, r.place_spellings});
  }
  return readings;
}

bool NameIndex::Contains(std::u16string_view candidate) const {
  const std::span<const Record> records = RecordsOf(candidate);
  return std::any_of(records.begin(), records.end(),
                     [this](const Record& r) { return !ReadingOf(r).empty(); });
}

size_t NameIndex::MemoryBytes() const {
  return owned_pool_.capacity() * sizeof(char16_t) + owned_records_.capacity() * sizeof(Record) +
         owned_first_.capacity() * sizeof(uint32_t) + building_.capacity() * sizeof(Building);
}

}  // namespace tsuzurion
