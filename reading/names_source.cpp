/*
 * Loads the names index and the kanji table on first use and keeps them with a sentence about the
 * files that could not be read. Index does the loading under a once flag; Kanji and TakeProblem go
 * through it, so they may be called in any order. The references FileNamesSource hands out point
 * into the object and must not outlive it.
 */
#include "reading/names_source.h"

#include <algorithm>

namespace tsuzurion {
namespace {

// Paths are ASCII in practice; other bytes are passed on one by one.
std::u16string Widen(const std::string& text) {
  std::u16string wide;
  // Through unsigned char, a byte such as 0xE3 becomes 0x00E3; a signed char would widen to
  // 0xFFE3.
  for (const char c : text)
    wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return wide;
}

}  // namespace

std::vector<NamesFile> DefaultNamesFiles() {
  const std::string dir = TSUZURION_NAMES_DICDIR;
  return {{dir + "/SKK-JISYO.jinmei", kPersonNames},  {dir + "/SKK-JISYO.geo", kPlaceNames},
          {TSUZURION_ENAMDICT, kEnamdictNames},       {dir + "/SKK-JISYO.fullname", kFullNames},
          {TSUZURION_KANJIDIC, kKanjiReadingsFile},   {dir + "/SKK-JISYO.JIS3_4", kRareKanjiFile},
          {dir + "/utf8/SKK-JISYO.L.utf8", kSkkWords}};
}

std::u16string NamesFilesProblem(const std::vector<NamesFile>& unread, bool all) {
  std::u16string files, packages;
  for (const NamesFile& file : unread) {
    files += (files.empty() ? u"" : u"、") + Widen(file.path);
    const std::u16string package = file.kind == kEnamdictNames       ? u"enamdict"
                                   : file.kind == kKanjiReadingsFile ? u"kanjidic"
                                                                     : u"skkdic-extra";
    // A substring search is enough to list a package once, as no package name here contains
    // another.
    if (packages.find(package) == std::u16string::npos)
      packages += (packages.empty() ? u"" : u"、") + package;
  }
  return u"人名・地名の辞書 " + files + u" を読めないため、人名・地名は " +
         (all ? u"MeCab の辞書だけ" : u"ほかの辞書と MeCab の辞書") + u"で読みます（Debian の " +
         packages + u" パッケージに入っています）。";
}

FileNamesSource::FileNamesSource(std::vector<NamesFile> files, std::string cache_folder)
    : files_(std::move(files)), cache_folder_(std::move(cache_folder)) {}

const NameIndex& FileNamesSource::Index() {
  // Concurrent callers wait here until the load ends; if it throws, the next call tries again.
  std::call_once(loaded_, [this] {
    LoadedNameSources loaded = LoadNames(files_, cache_folder_);
    indexed_ = std::move(loaded.indexed);
    from_cache_ = loaded.from_cache;
    std::vector<NamesFile> unread;
    for (const NamesFile& file : files_) {
      if (std::find(loaded.unread.begin(), loaded.unread.end(), file.path) != loaded.unread.end())
        unread.push_back(file);
    }
    if (!unread.empty())
      problem_ = NamesFilesProblem(unread, unread.size() == files_.size());
    // Set last, so whoever sees Loaded() true finds the fields above already filled.
    loaded_flag_ = true;
  });
  return indexed_.names;
}

const KanjiTable& FileNamesSource::Kanji() {
  Index();
  return indexed_.kanji;
}

const KanjiTable& NamesSource::Kanji() {
  static const KanjiTable kNone;
  return kNone;
}

std::optional<std::u16string> FileNamesSource::TakeProblem() {
  Index();
  // The exchange lets one caller through when several threads ask at once.
  if (problem_.empty() || told_.exchange(true))
    return std::nullopt;
  return problem_;
}

NamesSource& DefaultNamesSource() {
  static FileNamesSource source(DefaultNamesFiles(), DefaultIndexCacheFolder());
  return source;
}

}  // namespace tsuzurion
