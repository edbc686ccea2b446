#include "reading/piece_analysis.h"

namespace tsuzurion {

bool PieceAnalyser::Analyse(std::u16string_view text, AnalysisDetail detail, PieceSegments& piece,
                            WordListener* words) {
  piece.text = text;
  if (MorphemeAnalyzer* analyzer = service_.Morphemes()) {
    if (detail == AnalysisDetail::WholeReading)
      return ReadWhole(text, *analyzer, piece, words);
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

// The reading the words would give put together, in one segment over the text as typed. A text the
// analyser leaves no word of (nothing but variation selectors) has none, as when analysed.
bool PieceAnalyser::ReadWhole(std::u16string_view text, MorphemeAnalyzer& analyzer,
                              PieceSegments& piece, WordListener* words) {
  piece.analysed = false;
  piece.segments.resize(1);
  Segment& whole = piece.segments.front();
  if (words ? !analyzer.ReadingWithWords(text, whole.reading, *words)
            : !analyzer.ReadingOf(text, whole.reading)) {
    piece.segments.clear();
    return false;
  }
  if (whole.reading.empty()) {
    piece.segments.clear();
    return true;
  }
  whole.surface.assign(text);
  whole.pronunciation.clear();
  whole.partOfSpeech.clear();
  whole.known = false;
  whole.between = false;
  StartSegments(piece.segments);
  whole.source = SegmentSource::AsTyped;
  return true;
}

}  // namespace tsuzurion
