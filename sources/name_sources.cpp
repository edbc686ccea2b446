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

// Reads one names file (SKK or ENAMDICT) into `index`.
bool ReadNamesFile(const NamesFile& file, NameIndex& index) {
  if (file.kind == kSkkWords)
    return AddUtf8NamesFile(file.path, file.kind, index) == NamesFileStatus::Read;
  if (file.kind == kEnamdictNames)
    return AddEnamdictFile(file.path, index) == NamesFileStatus::Read;
  return AddNamesFile(file.path, file.kind, index) == NamesFileStatus::Read;
}

// Each names file is read into an index of its own on its own thread, the KANJIDIC files in turn
// on one more; the indexes are then taken in the files' order, which makes the index that
// reading the files one after another makes.
LoadedNameSources Build(const std::vector<NamesFile>& files) {
  LoadedNameSources loaded;
  std::vector<NameIndex> parts(files.size());
  std::vector<char> read(files.size(), 0);
  ForEachPart(files.size() + 1, [&](size_t part) {
    if (part < files.size()) {
      if (files[part].kind != kKanjiReadingsFile)
        read[part] = ReadNamesFile(files[part], parts[part]);
      return;
    }
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i].kind == kKanjiReadingsFile)
        read[i] = AddKanjidicFile(files[i].path, loaded.indexed.kanji) == KanjiFileStatus::Read;
    }
  });
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].kind != kKanjiReadingsFile && read[i])
      read[i] = loaded.indexed.names.Absorb(std::move(parts[i]));
    if (!read[i])
      loaded.unread.push_back(files[i].path);
  }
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
