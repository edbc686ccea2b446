#include "sources/name_sources.h"

#include <sys/stat.h>

#include <cerrno>

#include "sources/kanji_alignment.h"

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

LoadedNameSources Build(const std::vector<NamesFile>& files) {
  LoadedNameSources loaded;
  for (const NamesFile& file : files) {
    bool read = false;
    if (file.kind == kKanjiReadingsFile)
      read = AddKanjidicFile(file.path, loaded.indexed.kanji) == KanjiFileStatus::Read;
    else if (file.kind == kSkkWords)
      read = AddUtf8NamesFile(file.path, file.kind, loaded.indexed.names) == NamesFileStatus::Read;
    else if (file.kind == kEnamdictNames)
      read = AddEnamdictFile(file.path, loaded.indexed.names) == NamesFileStatus::Read;
    else
      read = AddNamesFile(file.path, file.kind, loaded.indexed.names) == NamesFileStatus::Read;
    if (!read)
      loaded.unread.push_back(file.path);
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
