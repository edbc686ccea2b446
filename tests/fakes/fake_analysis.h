// Stand-ins for the analysis, for tests and fuzzers: an echo service without an analyser (a piece
// reads as itself; the tests feed kana and marks; a piece holding "×" has no reading), and an
// analyser whose paths the test gives per text, with a service and a factory over it.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ife_language.h"
#include "platform/morpheme.h"

namespace tsuzurion {

class EchoService : public IFELanguage {
 public:
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }
  FeStatus GetPhonetic(const std::u16string& piece, int, int, std::u16string& reading) override {
    reading = piece.find(u'×') == std::u16string::npos ? piece : u"";
    return FeStatus::Ok;
  }
};

// Makes EchoService objects; an unavailable one fails as a missing service does.
class EchoFactory : public IFELanguageFactory {
 public:
  explicit EchoFactory(bool available = true) : available_(available) {}
  std::unique_ptr<IFELanguage> Create(std::u16string& error) override {
    if (available_)
      return std::make_unique<EchoService>();
    error = u"読みのサービスを開始できません。";
    return nullptr;
  }

 private:
  bool available_;
};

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

// Texts it was not told about come back as one unknown morpheme read as itself; a text holding
// "×" cannot be analysed. Records the texts it analysed (not those of NBest).
class FakeAnalyzer : public MorphemeAnalyzer {
 public:
  std::map<std::u16string, std::vector<std::vector<Morpheme>>> paths;
  std::vector<std::u16string> analysed;
  int nbest_calls = 0;

  bool Analyze(std::u16string_view text, std::vector<Morpheme>& morphemes) override {
    analysed.emplace_back(text);
    if (text.find(u'×') != std::u16string_view::npos)
      return false;
    std::vector<std::vector<Morpheme>> best;
    Paths(text, 1, best);
    morphemes = best.front();
    return true;
  }
  bool NBest(std::u16string_view text, int n, std::vector<std::vector<Morpheme>>& out) override {
    ++nbest_calls;
    Paths(text, n, out);
    return true;
  }

 private:
  void Paths(std::u16string_view text, int n, std::vector<std::vector<Morpheme>>& out) const {
    const auto found = paths.find(std::u16string(text));
    if (found == paths.end()) {
      Morpheme m;
      m.surface = m.reading = std::u16string(text);
      out = {{m}};
      return;
    }
    out.assign(found->second.begin(),
               found->second.begin() + std::min<std::ptrdiff_t>(n, found->second.size()));
  }
};

// A service over a FakeAnalyzer: its reading is the readings of the analyser's best path.
class FakeAnalysisService : public IFELanguage {
 public:
  explicit FakeAnalysisService(FakeAnalyzer& analyzer) : analyzer_(analyzer) {}
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }
  FeStatus GetPhonetic(const std::u16string& piece, int, int, std::u16string& reading) override {
    std::vector<Morpheme> morphemes;
    reading = analyzer_.Analyze(piece, morphemes) ? JoinReadings(morphemes) : u"";
    return FeStatus::Ok;
  }
  MorphemeAnalyzer* Morphemes() override { return &analyzer_; }

 private:
  FakeAnalyzer& analyzer_;
};

// Makes FakeAnalysisService objects over its one analyser.
class FakeAnalysisFactory : public IFELanguageFactory {
 public:
  std::unique_ptr<IFELanguage> Create(std::u16string&) override {
    return std::make_unique<FakeAnalysisService>(analyzer);
  }
  FakeAnalyzer analyzer;
};

}  // namespace tsuzurion
