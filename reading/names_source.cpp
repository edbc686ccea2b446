#include "reading/names_source.h"

namespace tsuzurion {
namespace {

// Paths are ASCII in practice; other bytes are passed on one by one.
std::u16string Widen(const std::string& text) {
  std::u16string wide;
  for (const char c : text)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return wide;
}

}  // namespace

std::vector<NamesFile> DefaultNamesFiles() {
  const std::string dir = TSUZURION_NAMES_DICDIR;
  return {{dir + "/SKK-JISYO.jinmei", kPersonNames}, {dir + "/SKK-JISYO.geo", kPlaceNames}};
}

std::u16string NamesFilesProblem(const std::vector<std::string>& unread) {
  std::u16string files;
  for (const std::string& path : unread)
    files += (files.empty() ? u"" : u"、") + Widen(path);
  return u"人名・地名の辞書 " + files +
         u" を読めないため、人名・地名は MeCab の辞書だけで読みます（Debian の skkdic-extra "
         u"パッケージに入っています）。";
}

FileNamesSource::FileNamesSource(std::vector<NamesFile> files) : files_(std::move(files)) {}

const NameIndex& FileNamesSource::Index() {
  std::call_once(loaded_, [this] {
    std::vector<std::string> unread;
    for (const NamesFile& file : files_) {
      if (AddNamesFile(file.path, file.kind, index_) != NamesFileStatus::Read)
        unread.push_back(file.path);
    }
    index_.Finish();
    if (!unread.empty())
      problem_ = NamesFilesProblem(unread);
    loaded_flag_ = true;
  });
  return index_;
}

std::optional<std::u16string> FileNamesSource::TakeProblem() {
  Index();
  if (problem_.empty() || told_.exchange(true))
    return std::nullopt;
  return problem_;
}

NamesSource& DefaultNamesSource() {
  static FileNamesSource source(DefaultNamesFiles());
  return source;
}

}  // namespace tsuzurion
