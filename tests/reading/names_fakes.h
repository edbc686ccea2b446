// Fakes for names mode: an analyser with paths given per text, and a names source over
// dictionary texts in memory.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/morpheme.h"
#include "reading/names_source.h"

namespace tsuzurion {

inline constexpr char16_t kGivenName[] = u"名詞,固有名詞,人名,名";
inline constexpr char16_t kSurname[] = u"名詞,固有名詞,人名,姓";
inline constexpr char16_t kPlace[] = u"名詞,固有名詞,地域,一般";
inline constexpr char16_t kNoun[] = u"名詞,一般";

// One morpheme a path is made of.
inline Morpheme Word(std::u16string surface, std::u16string reading,
                     std::u16string part_of_speech = kNoun) {
  Morpheme m;
  m.surface = std::move(surface);
  m.reading = std::move(reading);
  m.partOfSpeech = std::move(part_of_speech);
  m.known = true;
  return m;
}

// Texts it was not told about come back as one unknown morpheme read as itself.
class FakeAnalyzer : public MorphemeAnalyzer {
 public:
  std::map<std::u16string, std::vector<std::vector<Morpheme>>> paths;
  int nbest_calls = 0;

  bool Analyze(std::u16string_view text, std::vector<Morpheme>& morphemes) override {
    std::vector<std::vector<Morpheme>> best;
    NBest(text, 1, best);
    morphemes = best.front();
    return true;
  }
  bool NBest(std::u16string_view text, int n, std::vector<std::vector<Morpheme>>& out) override {
    ++nbest_calls;
    const auto found = paths.find(std::u16string(text));
    if (found == paths.end()) {
      Morpheme m;
      m.surface = m.reading = std::u16string(text);
      out = {{m}};
      return true;
    }
    out.assign(found->second.begin(),
               found->second.begin() + std::min<std::ptrdiff_t>(n, found->second.size()));
    return true;
  }
};

class MemoryNamesSource : public NamesSource {
 public:
  // `persons` and `places` in the SKK layout; an empty source stands for missing files.
  MemoryNamesSource(std::u16string persons, std::u16string places) {
    if (!persons.empty())
      index_.AddDictionary(std::move(persons), kPersonNames);
    if (!places.empty())
      index_.AddDictionary(std::move(places), kPlaceNames);
    index_.Finish();
    if (index_.Empty())
      problem_ = u"辞書がありません";
  }
  const NameIndex& Index() override {
    ++loads;
    return index_;
  }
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
  std::u16string problem_;
  bool told_ = false;
};

}  // namespace tsuzurion
