// The binary index cache: the names index and the kanji readings written once to a file and mapped
// on later starts. The file says which source files (path, size, time) it was built from; a file
// built from others, of another layout, cut short or damaged anywhere is treated as absent.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sources/data_file.h"
#include "sources/kanji_table.h"
#include "sources/names_index.h"

namespace tsuzurion {

// A source file as the cache records it; a missing file has no stamp.
struct SourceStamp {
  std::string path;
  std::optional<FileStamp> stamp;
  bool operator==(const SourceStamp&) const = default;
};
std::vector<SourceStamp> StampsOf(const std::vector<std::string>& paths);

// The index and the table, over memory they may share with a mapped file.
struct IndexedNames {
  std::shared_ptr<const void> storage;  // keeps a mapping alive; null when they own their memory
  NameIndex names;
  KanjiTable kanji;
};

// The cache at `path` when it holds an index built from exactly `sources`; nullopt otherwise.
std::optional<IndexedNames> ReadIndexCache(const std::string& path,
                                           const std::vector<SourceStamp>& sources);
// Writes the cache atomically (a temporary file renamed over `path`); false when it cannot.
bool WriteIndexCache(const std::string& path, const std::vector<SourceStamp>& sources,
                     const NameIndex& names, const KanjiTable& kanji);

// Where the cache lives: $XDG_CACHE_HOME/tsuzurion, else $HOME/.cache/tsuzurion; empty when
// neither is set to an absolute path.
std::string DefaultIndexCacheFolder();

}  // namespace tsuzurion
