/*
 * Reads slices of typed text through a MeCab analyser. The factory keeps only the dictionary
 * folder's path; each Create gets the shared model from LoadMeCabModel and gives it to a new
 * reading object, which holds an analyser of its own. GetPhonetic and the users of Morphemes go
 * through that same analyser.
 */
#include "platform/mecab_reading.h"

#include <vector>

#include "platform/mecab_analyzer.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

class MeCabReading : public IFELanguage {
 public:
  explicit MeCabReading(std::shared_ptr<MeCab::Model> model) : analyzer_(std::move(model)) {}

  bool Ready() const { return analyzer_.Ready(); }

  // The dictionary is already in memory: there is nothing to open or close.
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }

  FeStatus GetPhonetic(const std::u16string& piece, int start, int length,
                       std::u16string& reading) override {
    // Cleared before `piece` is read, so the two must be different strings; an early return then
    // leaves it empty.
    reading.clear();
    const std::optional<std::u16string_view> typed = PieceRange(piece, start, length);
    if (!typed)
      return FeStatus::Failed;
    if (typed->empty())
      return FeStatus::Ok;
    if (!analyzer_.ReadingOf(*typed, reading))
      return FeStatus::Failed;
    if (reading.empty()) {
      // Nothing but variation selectors: keep them rather than lose what was typed.
      reading.assign(*typed);
    }
    return FeStatus::Ok;
  }

  // Points into this object, so it must not be used after the object is gone.
  MorphemeAnalyzer* Morphemes() override { return &analyzer_; }

 private:
  MeCabAnalyzer analyzer_;
};

class MeCabFactory : public IFELanguageFactory {
 public:
  explicit MeCabFactory(std::string dictionary_dir) : dictionary_dir_(std::move(dictionary_dir)) {}

  std::unique_ptr<IFELanguage> Create(std::u16string& error) override {
    std::shared_ptr<MeCab::Model> model = LoadMeCabModel(dictionary_dir_, error);
    if (!model)
      return nullptr;
    auto reading = std::make_unique<MeCabReading>(std::move(model));
    // The model can load and the analyser still lack its tagger or lattice; such an object is
    // dropped here and `error` filled.
    if (!reading->Ready()) {
      error = u"MeCab を起動できません: " + Utf8ToUtf16(dictionary_dir_);
      return nullptr;
    }
    return reading;
  }

 private:
  std::string dictionary_dir_;
};

}  // namespace

std::string DefaultMeCabDictionaryDir() {
  return TSUZURION_MECAB_DICDIR;
}

std::unique_ptr<IFELanguageFactory> MakeMeCabFactory() {
  return MakeMeCabFactory(DefaultMeCabDictionaryDir());
}

std::unique_ptr<IFELanguageFactory> MakeMeCabFactory(std::string dictionary_dir) {
  return std::make_unique<MeCabFactory>(std::move(dictionary_dir));
}

}  // namespace tsuzurion
