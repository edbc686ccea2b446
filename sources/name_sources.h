// The names sources loaded together: the SKK name dictionaries, ENAMDICT and KANJIDIC into one
// names index and one kanji table with its learned statistics, through the binary index cache
// when a folder for it is given.
#pragma once

#include <string>
#include <vector>

#include "sources/index_cache.h"
#include "sources/names_index.h"

namespace tsuzurion {

struct NamesFile {
  std::string path;
  // kPersonNames, kPlaceNames, kFullNames (SKK), kEnamdictNames, kKanjiReadingsFile or
  // kRareKanjiFile
  NameFileKind kind;
};

struct LoadedNameSources {
  IndexedNames indexed;
  std::vector<std::string> unread;  // the files that were missing or could not be read
  bool from_cache = false;
};

// Reads `files`, or maps the cache in `cache_folder` when it was built from the same files as
// they are now; rebuilds and rewrites the cache otherwise. An empty folder means no cache.
LoadedNameSources LoadNames(const std::vector<NamesFile>& files, const std::string& cache_folder);

// The cache file's name inside its folder.
inline constexpr char kIndexCacheFile[] = "names-index.bin";

}  // namespace tsuzurion
