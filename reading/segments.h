// The segments of a piece: one analysis of the piece gives a sequence of words (surface, reading,
// pronunciation, part of speech, known), and the rewriters (reading/rewriter.h) edit that sequence.
// The piece's reading, its passport decisions, its alternatives and its unread characters are all
// read off the final segments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/morpheme.h"
#include "reading/passport.h"
#include "sources/kanji_alignment.h"

namespace tsuzurion {

// Where a segment's reading came from.
enum class SegmentSource {
  Dictionary,   // the analyser's dictionary
  Unknown,      // the analyser guessed the word from its character classes
  NamesSource,  // the names dictionaries (SKK, ENAMDICT, KANJIDIC)
  Rule,         // a rewriter's rule (counters, variant kanji)
  Guess,        // read kanji by kanji where no source lists the word
  AsTyped,      // no reading to give: the text between words, or a service without an analysis
};

// One word of a piece. The Morpheme part is what the analyser gave (a rewriter may change the
// reading; the pronunciation stays the analyser's).
struct Segment : Morpheme {
  SegmentSource source = SegmentSource::AsTyped;
  // Other readings of the surface, best first (names mode).
  std::vector<std::u16string> alternatives;
  // A name's reading over its kanji, where the names sources align one.
  std::vector<AlignedPiece> alignment;
  // Within a name line read as a name: the blank between two names, typed or added.
  bool name_blank = false;
  // A name whose best reading, or the split before it, is not clearly ahead of the next.
  bool uncertain = false;
};

// One piece (a line with its break, or a window of a long line) on its way through the rewriters.
struct PieceSegments {
  std::u16string_view text;  // as typed
  std::vector<Segment> segments;
  // False when the service gave a reading without an analysis: one segment holds it.
  bool analysed = true;
  // Passport mode: the long-vowel decisions, taken from the segments as they stand where the
  // basis is taken (by the kana rule when the piece had no analysis), then carried to the final
  // reading.
  bool basis_taken = false;
  bool basis_by_kana = false;
  PassportDecisions decisions;
};

// The readings of `segments` put together.
std::u16string JoinSegmentReadings(const std::vector<Segment>& segments);

// The piece's reading: its segments' readings, or the piece as typed when the analysis gave none
// (a piece of nothing but variation selectors keeps them rather than lose what was typed).
std::u16string PieceReading(const PieceSegments& piece);

// Whether the piece's reading may hold a character left unread: a quick look for the code units of
// ideographs (and surrogates), which most readings are without.
bool MayHoldUnread(const PieceSegments& piece);

// Other readings of the whole piece, one segment changed at a time, best first, at most `limit`;
// the piece's line break is no part of them.
std::vector<std::u16string> PieceAlternatives(const PieceSegments& piece, size_t limit);

// Segments whose Morpheme parts an analysis has just written: each one's source is the analyser's,
// and nothing a rewriter adds is left from the segment's earlier use.
void StartSegments(std::vector<Segment>& segments);

}  // namespace tsuzurion
