#include "sources/index_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "sources/index_cache_checksum.h"

namespace tsuzurion {
namespace {

constexpr char kMagic[8] = {'T', 'S', 'Z', 'N', 'A', 'M', 'E', 'S'};
// 2: the people count of a name record; 3: the pool compacted, the longest candidate in the
// header, the checksum in four lanes; 4: people counted for unclassified readings too; 5: the
// checksums CRC-32C, over the header's fields too; 6: the written names of each reading counted
// by kind; 7: the kanji kinds gained a bit; 8: the written names of each reading kept with the
// kanji readings; 9: SKK's full names of people in the news; 10: the kanji readings counted at
// the names' ends; 11: the people of a name record counted apart as family and as given parts.
constexpr uint32_t kLayoutVersion = 11;
constexpr uint32_t kByteOrder = 0x01020304;

// One array of the file: where it starts and how many elements it has.
struct Section {
  uint64_t offset;
  uint64_t count;
};

struct Header {
  char magic[8];
  QuarterChecksums checksums;  // of every byte after them, the rest of the header included
  uint32_t version;
  uint32_t byte_order;
  uint64_t file_size;
  uint64_t max_candidate_length;
  Section sources;  // the stamps, as bytes
  Section name_pool;
  Section name_records;
  Section first_table;
  Section kanji_pool;
  Section kanji_records;
};

constexpr size_t kChecked = offsetof(Header, version);

// Runs on every start, over the whole file, so that a damaged byte anywhere is found.
QuarterChecksums ChecksumsOf(const unsigned char* file, size_t size,
                             const SummedStretch& summed = {}) {
  return Crc32cQuarters(file + kChecked, size - kChecked, summed);
}

// Lets the whole pages of a summed stretch of the mapped file go. The checksum reads every page
// once, the lookups after it only a few; kept, they would all count in the process's resident
// memory. A page let go comes back from the page cache, unchanged, if a lookup needs it.
void LetGo(const unsigned char* from, size_t size) {
  static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(from) + page - 1) / page * page;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(from) + size) / page * page;
  if (begin < end)
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

// The stamps as bytes: per source, its path's length and bytes, whether it exists, size and time.
std::string EncodeStamps(const std::vector<SourceStamp>& sources) {
  std::string bytes;
  const auto put = [&](const void* data, size_t size) {
    bytes.append(static_cast<const char*>(data), size);
  };
  for (const SourceStamp& s : sources) {
    const uint64_t length = s.path.size();
    put(&length, sizeof length);
    bytes += s.path;
    const uint64_t present = s.stamp.has_value();
    const FileStamp stamp = s.stamp.value_or(FileStamp{});
    put(&present, sizeof present);
    put(&stamp.size, sizeof stamp.size);
    put(&stamp.mtime_ns, sizeof stamp.mtime_ns);
  }
  return bytes;
}

class Mapping {
 public:
  Mapping(void* data, size_t size) : data_(data), size_(size) {}
  ~Mapping() { munmap(data_, size_); }
  Mapping(const Mapping&) = delete;
  Mapping& operator=(const Mapping&) = delete;
  const unsigned char* bytes() const { return static_cast<const unsigned char*>(data_); }
  size_t size() const { return size_; }

 private:
  void* data_;
  size_t size_;
};

// The section as a span of T when it lies within the file, aligned for T; nullopt otherwise.
template <typename T>
std::optional<std::span<const T>> SectionOf(const Mapping& file, const Section& s) {
  if (s.offset % alignof(T) != 0 || s.offset > file.size() ||
      s.count > (file.size() - s.offset) / sizeof(T))
    return std::nullopt;
  return std::span<const T>(reinterpret_cast<const T*>(file.bytes() + s.offset),
                            static_cast<size_t>(s.count));
}

void Append(std::string& out, Section& section, const void* data, size_t count, size_t size) {
  while (out.size() % 8 != 0)
    out.push_back('\0');
  section = {out.size(), count};
  out.append(static_cast<const char*>(data), count * size);
}

}  // namespace

std::vector<SourceStamp> StampsOf(const std::vector<std::string>& paths) {
  std::vector<SourceStamp> stamps;
  stamps.reserve(paths.size());
  for (const std::string& path : paths)
    stamps.push_back({path, StampOf(path)});
  return stamps;
}

std::optional<IndexedNames> ReadIndexCache(const std::string& path,
                                           const std::vector<SourceStamp>& sources) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return std::nullopt;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) < sizeof(Header) ||
      static_cast<uint64_t>(st.st_size) > kMaxDataFileBytes * 2) {
    close(fd);
    return std::nullopt;
  }
  void* data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (data == MAP_FAILED)
    return std::nullopt;
  auto file = std::make_shared<Mapping>(data, static_cast<size_t>(st.st_size));
  Header header;
  std::memcpy(&header, file->bytes(), sizeof header);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kLayoutVersion ||
      header.byte_order != kByteOrder || header.file_size != file->size() ||
      header.checksums != ChecksumsOf(file->bytes(), file->size(), LetGo))
    return std::nullopt;
  const auto stamps = SectionOf<char>(*file, header.sources);
  const std::string expected = EncodeStamps(sources);
  if (!stamps || std::string_view(stamps->data(), stamps->size()) != expected)
    return std::nullopt;
  const auto name_pool = SectionOf<char16_t>(*file, header.name_pool);
  const auto name_records = SectionOf<NameIndex::Record>(*file, header.name_records);
  const auto first = SectionOf<uint32_t>(*file, header.first_table);
  const auto kanji_pool = SectionOf<char16_t>(*file, header.kanji_pool);
  const auto kanji_records = SectionOf<KanjiTable::Record>(*file, header.kanji_records);
  if (!name_pool || !name_records || !first || !kanji_pool || !kanji_records)
    return std::nullopt;
  IndexedNames indexed;
  if (!indexed.names.FromParts(
          std::u16string_view(name_pool->data(), name_pool->size()), *name_records, *first,
          static_cast<size_t>(std::min<uint64_t>(header.max_candidate_length, uint64_t{0x100}))) ||
      !indexed.kanji.FromParts(std::u16string_view(kanji_pool->data(), kanji_pool->size()),
                               *kanji_records))
    return std::nullopt;
  indexed.storage = std::move(file);
  return indexed;
}

bool WriteIndexCache(const std::string& path, const std::vector<SourceStamp>& sources,
                     const NameIndex& names, const KanjiTable& kanji) {
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kLayoutVersion;
  header.byte_order = kByteOrder;
  header.max_candidate_length = names.MaxCandidateLength();
  std::string out(sizeof header, '\0');
  const std::string stamps = EncodeStamps(sources);
  Append(out, header.sources, stamps.data(), stamps.size(), 1);
  Append(out, header.name_pool, names.Pool().data(), names.Pool().size(), sizeof(char16_t));
  Append(out, header.name_records, names.Records().data(), names.Records().size(),
         sizeof(NameIndex::Record));
  Append(out, header.first_table, names.FirstTable().data(), names.FirstTable().size(),
         sizeof(uint32_t));
  Append(out, header.kanji_pool, kanji.Pool().data(), kanji.Pool().size(), sizeof(char16_t));
  Append(out, header.kanji_records, kanji.Records().data(), kanji.Records().size(),
         sizeof(KanjiTable::Record));
  header.file_size = out.size();
  std::memcpy(out.data(), &header, sizeof header);
  header.checksums = ChecksumsOf(reinterpret_cast<const unsigned char*>(out.data()), out.size());
  std::memcpy(out.data(), &header, sizeof header);

  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0)
    return false;
  size_t written = 0;
  while (written < out.size()) {
    const ssize_t n = write(fd, out.data() + written, out.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    written += static_cast<size_t>(n);
  }
  // No fsync: it may wait seconds on a busy disk, and a file a crash leaves torn or empty is found
  // by its size and checksum on the next start and built again; the rename alone keeps a reader
  // from ever seeing half a file.
  const bool ok = written == out.size();
  if (close(fd) != 0 || !ok || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::string DefaultIndexCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/')
    return std::string(xdg) + "/tsuzurion";
  // A relative HOME, as a relative XDG_CACHE_HOME, is no place: it would put the cache under
  // whatever folder the program runs in.
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/')
    return std::string(home) + "/.cache/tsuzurion";
  return {};
}

}  // namespace tsuzurion
