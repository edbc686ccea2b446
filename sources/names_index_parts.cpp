// Names files read in parts: each file cut after line feeds into parts of about a megabyte, each
// part decoded and parsed into an index of its own on its own thread, and the parts absorbed in
// their order, so the index is the one that parsing the whole file on one thread makes.

#include "sources/names_index.h"

#include <algorithm>
#include <limits>

#include "sources/parallel.h"
#include "text/codec.h"

namespace tsuzurion {

bool NameIndex::Absorb(NameIndex&& part) {
  if (owned_pool_.size() + part.owned_pool_.size() > std::numeric_limits<uint32_t>::max() / 2 ||
      building_.size() + part.building_.size() > std::numeric_limits<uint32_t>::max())
    return false;
  const auto shift = static_cast<uint32_t>(owned_pool_.size());
  const auto order = static_cast<uint32_t>(building_.size());
  owned_pool_ += part.owned_pool_;
  pool_ = owned_pool_;
  building_.reserve(building_.size() + part.building_.size());
  for (Building b : part.building_) {
    b.record.candidate += shift;
    b.record.reading += shift;
    b.order += order;
    building_.push_back(b);
  }
  max_candidate_length_ = std::max(max_candidate_length_, part.max_candidate_length_);
  part = NameIndex();
  return true;
}

std::vector<bool> NameIndex::Absorb(std::span<NameIndex> parts) {
  // Where each part's texts and records go, decided in turn as Absorb would.
  std::vector<bool> taken(parts.size(), false);
  std::vector<size_t> pool_at(parts.size()), building_at(parts.size());
  size_t pool_size = owned_pool_.size(), building_size = building_.size();
  for (size_t p = 0; p < parts.size(); ++p) {
    const NameIndex& part = parts[p];
    if (pool_size + part.owned_pool_.size() > std::numeric_limits<uint32_t>::max() / 2 ||
        building_size + part.building_.size() > std::numeric_limits<uint32_t>::max())
      continue;
    taken[p] = true;
    pool_at[p] = pool_size;
    building_at[p] = building_size;
    pool_size += part.owned_pool_.size();
    building_size += part.building_.size();
    max_candidate_length_ = std::max(max_candidate_length_, part.max_candidate_length_);
  }
  owned_pool_.resize(pool_size);
  building_.resize(building_size);
  ForEachPart(parts.size(), [&](size_t p) {
    if (!taken[p])
      return;
    NameIndex& part = parts[p];
    std::copy(part.owned_pool_.begin(), part.owned_pool_.end(),
              owned_pool_.begin() + static_cast<std::ptrdiff_t>(pool_at[p]));
    const auto shift = static_cast<uint32_t>(pool_at[p]);
    const auto order = static_cast<uint32_t>(building_at[p]);
    Building* out = building_.data() + building_at[p];
    for (Building b : part.building_) {
      b.record.candidate += shift;
      b.record.reading += shift;
      b.order += order;
      *out++ = b;
    }
    part = NameIndex();
  });
  pool_ = owned_pool_;
  return taken;
}

size_t NamesFileParts(size_t bytes) {
  // Parts of about a megabyte: many more than threads for ENAMDICT, so that they even out.
  constexpr size_t kBytesPerPart = size_t{1} << 20;
  return std::clamp<size_t>(bytes / kBytesPerPart, 1, BuildThreads() * 4);
}

size_t AddNamesText(std::string_view bytes, NameFileKind kind, NameIndex& index) {
  switch (kind) {
    case kEnamdictNames:
      return index.AddEnamdict(DecodeEuc(bytes, EucEncoding::Jp));
    case kSkkWords:
      return index.AddDictionary(Utf8ToUtf16(bytes), kind);
    default:
      return index.AddDictionary(DecodeEucJis2004(bytes), kind);
  }
}

namespace {

// Reads the names file at `path` in parts, each decoded and parsed on its own thread, and takes
// them in their order, which makes the index that parsing it whole makes.
NamesFileStatus AddFileInParts(const std::string& path, NameFileKind kind, NameIndex& index) {
  const DataFile file = ReadDataFile(path);
  switch (file.status) {
    case DataFileStatus::Read:
      break;
    case DataFileStatus::Missing:
    case DataFileStatus::CannotOpen:
      return NamesFileStatus::Missing;
    default:
      return NamesFileStatus::Unreadable;
  }
  const std::vector<std::string_view> texts =
      CutAfterLines(file.bytes, NamesFileParts(file.bytes.size()));
  std::vector<NameIndex> parsed(texts.size());
  std::vector<size_t> taken(texts.size(), 0);
  ForEachPart(texts.size(), [&](size_t i) { taken[i] = AddNamesText(texts[i], kind, parsed[i]); });
  const std::vector<bool> absorbed = index.Absorb(parsed);
  size_t total = 0;
  for (size_t i = 0; i < texts.size(); ++i)
    total += absorbed[i] ? taken[i] : 0;
  return total == 0 ? NamesFileStatus::NoEntries : NamesFileStatus::Read;
}

}  // namespace

NamesFileStatus AddNamesFile(const std::string& path, NameFileKind kind, NameIndex& index) {
  return AddFileInParts(path, kind, index);
}

NamesFileStatus AddUtf8NamesFile(const std::string& path, NameFileKind kind, NameIndex& index) {
  return AddFileInParts(path, kind, index);
}

NamesFileStatus AddEnamdictFile(const std::string& path, NameIndex& index) {
  return AddFileInParts(path, kEnamdictNames, index);
}

}  // namespace tsuzurion
