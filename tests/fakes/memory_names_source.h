// A stand-in names source for tests: the names dictionaries as texts in memory, counting the
// loads, with the missing-dictionary message when both are empty; or no names at all and only a
// table of kanji readings, for the guesses that need KANJIDIC alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reading/names_source.h"

namespace tsuzurion {

// The readings of a KANJIDIC text, finished.
inline KanjiTable KanjidicTable(std::u16string_view kanjidic) {
  KanjiTable table;
  table.AddKanjidic(kanjidic);
  table.Finish();
  return table;
}

class MemoryNamesSource : public NamesSource {
 public:
  // `persons` and `places` in the SKK layout, `enamdict` in ENAMDICT's, `kanjidic` in KANJIDIC's;
  // an empty source stands for missing files.
  MemoryNamesSource(const std::u16string& persons, const std::u16string& places,
                    const std::u16string& enamdict = {}, const std::u16string& kanjidic = {}) {
    if (!kanjidic.empty())
      kanji_ = KanjidicTable(kanjidic);
    if (!persons.empty())
      index_.AddDictionary(persons, kPersonNames);
    if (!places.empty())
      index_.AddDictionary(places, kPlaceNames);
    if (!enamdict.empty())
      index_.AddEnamdict(enamdict);
    index_.Finish();
    if (index_.Empty())
      problem_ = u"辞書がありません";
  }
  // No names, only the finished `kanji` (empty: nothing to guess from); nothing to tell.
  explicit MemoryNamesSource(KanjiTable kanji) : kanji_(std::move(kanji)) { index_.Finish(); }

  const NameIndex& Index() override {
    ++loads;
    return index_;
  }
  const KanjiTable& Kanji() override { return kanji_; }
  bool Loaded() const override { return loads > 0; }
  std::optional<std::u16string> TakeProblem() override {
    if (problem_.empty() || told_)
      return std::nullopt;
    told_ = true;
    return problem_;
  }
  int loads = 0;

 private:
  NameIndex index_;
  KanjiTable kanji_;
  std::u16string problem_;
  bool told_ = false;
};

}  // namespace tsuzurion
