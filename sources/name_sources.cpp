#include "sources/name_sources.h"

#include <sys/stat.h>

#include <cerrno>

#include "sources/kanji_alignment.h"
#include "sources/parallel.h"

namespace tsuzurion {
namespace {

bool MakeFolders(const std::string& folder) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at == folder.size() || folder[at] == '/') {
      const std::string part = folder.substr(0, at);
      if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    }
  }
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A part of a names file, to be parsed on a thread of its own.
struct Part {
  size_t file;
  std::string_view text;
};

// The names files that were read, each cut after lines into parts of about equal size.
std::vector<Part> PartsOf(const std::vector<NamesFile>& files, const std::vector<DataFile>& bytes) {
  std::vector<Part> parts;
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].kind == kKanjiReadingsFile || bytes[i].status != DataFileStatus::Read)
      continue;
    for (const std::string_view text :
         CutAfterLines(bytes[i].bytes, NamesFileParts(bytes[i].bytes.size())))
      parts.push_back({i, text});
  }
  return parts;
}

// The paths of the files that were not read: a names file is read when it gave entries and each
// of its parts was taken; `read` says so already for the KANJIDIC files.
std::vector<std::string> UnreadFiles(const std::vector<NamesFile>& files,
                                     const std::vector<Part>& parts,
                                     const std::vector<size_t>& taken,
                                     const std::vector<bool>& absorbed, std::vector<char> read) {
  std::vector<char> whole(files.size(), 1);
  for (size_t p = 0; p < parts.size(); ++p) {
    read[parts[p].file] |= taken[p] > 0;
    whole[parts[p].file] &= absorbed[p];
  }
  std::vector<std::string> unread;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!read[i] || !whole[i])
      unread.push_back(files[i].path);
  }
  return unread;
}

// Every file is read on its own thread; then the names files, cut into parts of about equal
// size, are each parsed into an index of its own, the kanji files in turn as one more part,
// all on the same threads; the indexes are then taken in the files' and parts' order, which makes
// the index that reading the files one after another makes.
LoadedNameSources Build(const std::vector<NamesFile>& files) {
  LoadedNameSources loaded;
  std::vector<DataFile> bytes(files.size());
  ForEachPart(files.size(), [&](size_t i) {
    if (files[i].kind != kKanjiReadingsFile)
      bytes[i] = ReadDataFile(files[i].path);
  });
  const std::vector<Part> parts = PartsOf(files, bytes);
  std::vector<NameIndex> parsed(parts.size());
  std::vector<size_t> taken(parts.size(), 0);
  std::vector<char> read(files.size(), 0);
  // The KANJIDIC part first: it is the largest.
  ForEachPart(parts.size() + 1, [&](size_t part) {
    if (part > 0) {
      taken[part - 1] =
          AddNamesText(parts[part - 1].text, files[parts[part - 1].file].kind, parsed[part - 1]);
      return;
    }
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i].kind == kKanjiReadingsFile)
        read[i] = AddKanjidicFile(files[i].path, loaded.indexed.kanji) == KanjiFileStatus::Read;
    }
    // The rarer kanji after KANJIDIC, which reads the kanji it covers; their names are parsed
    // with the other names files'.
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i].kind == kRareKanjiFile)
        read[i] = AddRareKanjiFile(files[i].path, loaded.indexed.kanji) == KanjiFileStatus::Read;
    }
  });
  bytes = {};
  const std::vector<bool> absorbed = loaded.indexed.names.Absorb(parsed);
  loaded.unread = UnreadFiles(files, parts, taken, absorbed, std::move(read));
  loaded.indexed.names.Finish();
  loaded.indexed.kanji.Finish();
  LearnKanjiStatistics(loaded.indexed.names, loaded.indexed.kanji);
  return loaded;
}

}  // namespace

LoadedNameSources LoadNames(const std::vector<NamesFile>& files, const std::string& cache_folder) {
  std::vector<SourceStamp> stamps;
  stamps.reserve(files.size());
  for (const NamesFile& file : files)
    stamps.push_back({file.path + '\n' + std::to_string(file.kind), StampOf(file.path)});
  const std::string cache = cache_folder.empty() ? "" : cache_folder + "/" + kIndexCacheFile;
  if (!cache.empty()) {
    if (std::optional<IndexedNames> cached = ReadIndexCache(cache, stamps)) {
      LoadedNameSources loaded;
      loaded.indexed = std::move(*cached);
      loaded.from_cache = true;
      for (size_t i = 0; i < files.size(); ++i) {
        if (!stamps[i].stamp)
          loaded.unread.push_back(files[i].path);
      }
      return loaded;
    }
  }
  LoadedNameSources loaded = Build(files);
  // A file that was unreadable although present is not cached as read: the next start tries it
  // again.
  if (!cache.empty() && MakeFolders(cache_folder)) {
    bool stable = true;
    for (const std::string& path : loaded.unread) {
      for (const SourceStamp& s : stamps)
        stable = stable && !(s.path.starts_with(path + '\n') && s.stamp);
    }
    if (stable)
      WriteIndexCache(cache, stamps, loaded.indexed.names, loaded.indexed.kanji);
  }
  return loaded;
}

}  // namespace tsuzurion
