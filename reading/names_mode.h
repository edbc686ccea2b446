// Names mode as a reading service of its own: it wraps the ordinary service, reads each line that
// is a name the way the names dictionary registers it, and leaves every other line to the
// service. The commands run over it unchanged. Also: the alternatives of the name under the
// cursor of the reading pane.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ife_language.h"
#include "reading/names_reader.h"
#include "reading/names_source.h"

namespace tsuzurion {

// Reads name lines through the names dictionary and hands the rest to the service it wraps.
class NamesReadingService : public IFELanguage {
 public:
  NamesReadingService(std::unique_ptr<IFELanguage> inner, NamesSource& source,
                      NameAlternatives alternatives);
  FeStatus Open() override { return inner_->Open(); }
  FeStatus Close() override { return inner_->Close(); }
  FeStatus GetPhonetic(const std::u16string& piece, int start, int length,
                       std::u16string& reading) override;
  MorphemeAnalyzer* Morphemes() override { return inner_->Morphemes(); }

  // The other readings of the name lines read since the last call, best first, each line's in
  // turn.
  std::vector<std::u16string> TakeAlternatives() { return std::exchange(alternatives_, {}); }

 private:
  std::unique_ptr<IFELanguage> inner_;
  NamesSource& source_;
  NameAlternatives order_;
  std::vector<std::u16string> alternatives_;
};

// Makes NamesReadingService objects over the objects of `inner`.
class NamesReadingFactory : public IFELanguageFactory {
 public:
  // `inner` and `source` must outlive the factory and the objects it makes. `alternatives`: how
  // carefully the other readings are ordered (the reading chosen is the same).
  NamesReadingFactory(IFELanguageFactory& inner, NamesSource& source,
                      NameAlternatives alternatives = NameAlternatives::Ranked);
  std::unique_ptr<IFELanguage> Create(std::u16string& error) override;

 private:
  IFELanguageFactory& inner_;
  NamesSource& source_;
  NameAlternatives alternatives_;
};

// The name under `position` (code units into `readings`, the reading pane) and the readings it
// may take instead. The line of `readings` holding the position is matched with the same line of
// `input` read as a name; nullopt when that line is no name, its reading was edited beyond the
// name's readings, or the service cannot start.
std::optional<NameSpan> NameChoicesAt(const std::u16string& input, const std::u16string& readings,
                                      size_t position, IFELanguageFactory& factory,
                                      NamesSource& source);

}  // namespace tsuzurion
