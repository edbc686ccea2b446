#include "reading/variant_reading.h"

#include <string_view>
#include <utility>

#include "reading/unread_characters.h"

namespace tsuzurion {

namespace {

class VariantFoldingReader : public IFELanguage {
 public:
  VariantFoldingReader(std::unique_ptr<IFELanguage> inner, VariantSource& source)
      : inner_(std::move(inner)), source_(source) {}

  FeStatus Open() override { return inner_->Open(); }
  FeStatus Close() override { return inner_->Close(); }
  // Names mode and the like analyse the text as typed; FoldVariants is theirs to call.
  MorphemeAnalyzer* Morphemes() override { return inner_->Morphemes(); }

  // Folding only what was left unread keeps every reading the service already gets right (a
  // kanji it knows in its old form, 渡邊, 龍馬) and costs a second read only where it helps.
  FeStatus GetPhonetic(const std::u16string& piece, int start, int length,
                       std::u16string& reading) override {
    const FeStatus status = inner_->GetPhonetic(piece, start, length, reading);
    if (status != FeStatus::Ok || reading.empty())
      return status;
    const std::u16string unread = FindUnreadCharacters(reading);
    if (unread.empty())
      return status;
    // The service accepted start and length, so they lie within the piece.
    const std::u16string_view typed = PieceRange(piece, start, length).value();
    const std::u16string folded = FoldVariants(typed, source_.Table(), unread);
    if (folded == typed)
      return status;
    std::u16string again;
    if (inner_->GetPhonetic(folded, 1, -1, again) == FeStatus::Ok && !again.empty())
      reading = std::move(again);
    return status;
  }

  // The inner service's reading and morphemes in one analysis. Where folding changes the reading,
  // the morphemes stay those of the text as typed, which a caller follows as an edit of it.
  FeStatus GetPhoneticMorphemes(const std::u16string& piece, std::u16string& reading,
                                std::vector<Morpheme>& morphemes) override {
    const FeStatus status = inner_->GetPhoneticMorphemes(piece, reading, morphemes);
    if (status != FeStatus::Ok || reading.empty() || FindUnreadCharacters(reading).empty())
      return status;
    return GetPhonetic(piece, 1, -1, reading);
  }

 private:
  std::unique_ptr<IFELanguage> inner_;
  VariantSource& source_;
};

class VariantFoldingFactory : public IFELanguageFactory {
 public:
  VariantFoldingFactory(std::unique_ptr<IFELanguageFactory> inner, VariantSource& source)
      : inner_(std::move(inner)), source_(source) {}

  std::unique_ptr<IFELanguage> Create(std::u16string& error) override {
    std::unique_ptr<IFELanguage> service = inner_->Create(error);
    if (!service)
      return nullptr;
    return std::make_unique<VariantFoldingReader>(std::move(service), source_);
  }

 private:
  std::unique_ptr<IFELanguageFactory> inner_;
  VariantSource& source_;
};

}  // namespace

std::unique_ptr<IFELanguageFactory> MakeVariantFoldingFactory(
    std::unique_ptr<IFELanguageFactory> inner, VariantSource& source) {
  return std::make_unique<VariantFoldingFactory>(std::move(inner), source);
}

}  // namespace tsuzurion
