// Where names mode finds its sources: a source that hands out the names index and the kanji
// readings, loaded once on first use. The files' source reads the SKK name dictionaries, ENAMDICT
// and KANJIDIC installed with the system, through the binary index cache; tests pass a source of
// their own.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sources/kanji_table.h"
#include "sources/name_sources.h"
#include "sources/names_index.h"

namespace tsuzurion {

class NamesSource {
 public:
  virtual ~NamesSource() = default;
  // The index, loaded on the first call (from any thread); empty when nothing could be read.
  virtual const NameIndex& Index() = 0;
  // The kanji readings, loaded with the index; empty unless a source gives them.
  virtual const KanjiTable& Kanji();
  // Index has run.
  virtual bool Loaded() const = 0;
  // The one sentence that says which files were not read, the first time it is asked (loading
  // them if Index has not run); nullopt after that and when every file was read.
  virtual std::optional<std::u16string> TakeProblem() = 0;
};

// The SKK dictionaries of personal and place names, ENAMDICT, KANJIDIC and SKK's list of rarer
// kanji the program was built to find.
std::vector<NamesFile> DefaultNamesFiles();

class FileNamesSource : public NamesSource {
 public:
  // `cache_folder`: where the binary index cache lives; empty for none.
  explicit FileNamesSource(std::vector<NamesFile> files, std::string cache_folder = {});
  const NameIndex& Index() override;
  const KanjiTable& Kanji() override;
  // The index came from the cache (after Index).
  bool FromCache() const { return from_cache_; }
  bool Loaded() const override { return loaded_flag_; }
  std::optional<std::u16string> TakeProblem() override;

 private:
  std::vector<NamesFile> files_;
  std::string cache_folder_;
  std::once_flag loaded_;
  IndexedNames indexed_;
  bool from_cache_ = false;
  std::u16string problem_;
  std::atomic<bool> loaded_flag_{false};
  std::atomic<bool> told_{false};
};

// The process's source over DefaultNamesFiles, shared by every conversion.
NamesSource& DefaultNamesSource();

// The sentence for files that were not read, naming them and the packages that hold them; `all`
// when no file was read.
std::u16string NamesFilesProblem(const std::vector<NamesFile>& unread, bool all);

}  // namespace tsuzurion
