#include "reading/piece_analysis.h"

namespace tsuzurion {

bool PieceAnalyser::Analyse(std::u16string_view text, AnalysisDetail detail, PieceSegments& piece) {
  piece.text = text;
  if (MorphemeAnalyzer* analyzer = service_.Morphemes()) {
    piece.analysed = true;
    const bool analysed = detail == AnalysisDetail::Full
                              ? analyzer->Analyze(text, morphemes_)
                              : analyzer->AnalyzeForReading(text, morphemes_);
    if (!analysed) {
      piece.segments.clear();
      return false;
    }
    TakeMorphemes(morphemes_, piece.segments);
    return true;
  }
  piece.analysed = false;
  piece.segments.clear();
  typed_.assign(text);
  // As the window reads it: a reading is a reading, whatever the status said.
  service_.GetPhonetic(typed_, 1, -1, reading_);
  if (reading_.empty())
    return false;
  Segment& whole = piece.segments.emplace_back();
  whole.surface = typed_;
  whole.reading = reading_;
  whole.source = SegmentSource::AsTyped;
  return true;
}

}  // namespace tsuzurion
