// The one analysis of a piece: the analyser's words of the piece, in a single call, as segments.
// A service without an analyser (a stand-in) gives its reading as one segment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ife_language.h"
#include "reading/segments.h"

namespace tsuzurion {

enum class AnalysisDetail {
  // The piece's reading alone, as one segment: no rewriter needs its words, so none are made.
  WholeReading,
  Readings,  // surfaces and readings, the word boundaries
  Full,      // also the parts of speech and pronunciations
};

class PieceAnalyser {
 public:
  explicit PieceAnalyser(IFELanguage& service) : service_(service) {}

  // Fills piece.segments from `text`; false when the service has no reading for it. With `words`
  // (and an analyser behind the service), a whole reading is made as the words are read, and each
  // is told to `words`.
  bool Analyse(std::u16string_view text, AnalysisDetail detail, PieceSegments& piece,
               WordListener* words = nullptr);
  MorphemeAnalyzer* Analyzer() { return service_.Morphemes(); }

 private:
  bool ReadWhole(std::u16string_view text, MorphemeAnalyzer& analyzer, PieceSegments& piece,
                 WordListener* words);

  IFELanguage& service_;
  std::u16string typed_;
  std::u16string reading_;
};

}  // namespace tsuzurion
