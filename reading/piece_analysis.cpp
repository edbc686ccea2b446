#include "reading/piece_analysis.h"

namespace tsuzurion {

bool PieceAnalyser::Analyse(std::u16string_view text, AnalysisDetail detail, PieceSegments& piece) {
  piece.text = text;
  if (MorphemeAnalyzer* analyzer = service_.Morphemes()) {
    piece.analysed = true;
    MorphemeVectorSlots slots(piece.segments);
    if (!analyzer->AnalyzeInto(text, detail == AnalysisDetail::Readings, slots)) {
      piece.segments.clear();
      return false;
    }
    StartSegments(piece.segments);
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
