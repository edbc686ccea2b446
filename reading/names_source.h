// Where names mode finds its dictionary: a source that hands out the names index, loaded once on
// first use. The files' source reads the SKK name dictionaries installed with the system; tests
// pass a source of their own.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "reading/names_dictionary.h"

namespace tsuzurion {

class NamesSource {
 public:
  virtual ~NamesSource() = default;
  // The index, loaded on the first call (from any thread); empty when nothing could be read.
  virtual const NameIndex& Index() = 0;
  // Index has run.
  virtual bool Loaded() const = 0;
  // The one sentence that says which files were not read, the first time it is asked (loading
  // them if Index has not run); nullopt after that and when every file was read.
  virtual std::optional<std::u16string> TakeProblem() = 0;
};

struct NamesFile {
  std::string path;
  NameFileKind kind;
};

// The SKK dictionaries of personal and place names the program was built to find.
std::vector<NamesFile> DefaultNamesFiles();

class FileNamesSource : public NamesSource {
 public:
  explicit FileNamesSource(std::vector<NamesFile> files);
  const NameIndex& Index() override;
  bool Loaded() const override { return loaded_flag_; }
  std::optional<std::u16string> TakeProblem() override;

 private:
  std::vector<NamesFile> files_;
  std::once_flag loaded_;
  NameIndex index_;
  std::u16string problem_;
  std::atomic<bool> loaded_flag_{false};
  std::atomic<bool> told_{false};
};

// The process's source over DefaultNamesFiles, shared by every conversion.
NamesSource& DefaultNamesSource();

// The sentence for files that were not read, naming them and the package that holds them.
std::u16string NamesFilesProblem(const std::vector<std::string>& unread);

}  // namespace tsuzurion
