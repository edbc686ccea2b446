// The converter: Japanese text to its hiragana reading and its romaji, a piece (a line with its
// break) at a time, with the options of one conversion as values in a request. The window's
// commands, the CLI's batches, the library, the fuzzers and the benchmarks all call it.
//
// Thread safety: a Converter is used by one thread at a time. Any number of converters, one per
// thread, may share one ConverterSources (the MeCab model and the name and variant sources are
// read-only once loaded, and load once under their own locks).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ife_language.h"
#include "reading/names_reader.h"
#include "reading/names_source.h"
#include "reading/passport.h"
#include "reading/segments.h"
#include "reading/variant_kanji.h"
#include "romaji/output_style.h"
#include "romaji/romaji.h"

namespace tsuzurion {

class PieceAnalyser;
class RewriterList;

// What every converter of a process reads: the analyser's factory (MeCab, or a stand-in), the
// names source and the variant kanji. All must outlive the converters made over them.
struct ConverterSources {
  // Implicit, so a caller with the factory alone gets the installed names dictionaries and
  // variant kanji.
  ConverterSources(IFELanguageFactory& readings_factory,
                   NamesSource& names_source = DefaultNamesSource(),
                   VariantSource& variant_source = DefaultVariantSource())
      : readings(readings_factory), names(names_source), variants(variant_source) {}
  IFELanguageFactory& readings;
  NamesSource& names;
  VariantSource& variants;
};

// The options of one conversion.
struct ConvertRequest {
  bool romanize = true;             // false: the reading alone
  bool long_vowel_repeats = false;  // ー repeats the letter before it
  bool n_apostrophe = false;        // ん before a vowel is written N'
  bool passport = false;            // long O and U decided per word, ー dropped, no N'
  PassportStyle passport_style = PassportStyle::Omit;
  bool names = false;  // each line that is a name is read as the names dictionary registers it
  // Names mode: the other readings ranked by the analyser's best paths (else they may come in
  // the dictionary's order; the reading chosen is the same).
  bool ranked_alternatives = false;
  // A kanji nothing reads gets a reading guessed from its single readings (always in names mode).
  bool guess_unread = false;
  OutputStyle style;  // case and ASCII of the finished romaji
  // A blank between the words of the analysis in the romaji (東京都 に 行きました); passport and
  // names mode keep their own blanks.
  bool spaced = false;
  // The user dictionary applied after the rules; none when null. Shared, never changed.
  std::shared_ptr<const UserDictionary> dictionary;
  // The result also holds the segments of every piece (ConvertResult::segments).
  bool segments = false;
};

// How a conversion ended.
enum class ConvertOutcome {
  Done,                // every piece went through (or the text was empty)
  NoReading,           // a piece had no reading: the results stop before it
  DictionaryStopped,   // a user dictionary entry passed a bound: the results stop before it
  Cancelled,           // the progress callback said no: the results are partial
  ServiceUnavailable,  // the reading service could not start: nothing was read
};

// What a status column says about one converted text, the first that applies.
enum class RowStatus {
  None,
  NoReading,     // a piece had no reading
  Alternatives,  // names mode found more than one reading
  UnreadKanji,   // a kanji was left without a reading
};

// One word of the converted text, as the rewriters left it.
struct ConvertedSegment {
  std::u16string surface;  // as the analyser saw it (half-width kana widened)
  std::u16string reading;  // hiragana; empty for a word a rewriter read with the one before it
  // The reading romanized alone, in the request's options (passport mode: the kana rule); the
  // text's romaji may join across words (っ, ー) where this does not.
  std::u16string romaji;
  std::u16string partOfSpeech;  // the analyser's fields; empty between words and for names
  bool known = false;
  SegmentSource source = SegmentSource::AsTyped;
  std::vector<std::u16string> alternatives;  // other readings, best first (names mode)
  bool operator==(const ConvertedSegment&) const = default;
};

struct ConvertResult {
  ConvertOutcome outcome = ConvertOutcome::Done;
  RowStatus status = RowStatus::None;
  std::u16string reading;
  std::u16string romaji;  // empty unless the request romanizes
  // Passport mode: the long-vowel decisions over `reading`, for a later edit of it.
  PassportDecisions decisions;
  // Names mode: the other readings of the text's names, best first, each line's in turn.
  std::vector<std::u16string> alternatives;
  // Names mode: how sure the names' readings are (a status column's check and guessed).
  NameDoubt doubt = NameDoubt::None;
  // The characters left in the reading as typed, each once.
  std::u16string unread;
  // The kanji whose reading was guessed, each once (request.guess_unread, names mode).
  std::u16string guessed;
  // With DictionaryStopped: the entry and its bound.
  std::optional<DictionaryStop> stop;
  // The sentences for the user, in Japanese: why the conversion stopped, when it did.
  std::vector<std::u16string> messages;
  // With ConvertRequest::segments: the words of the pieces read, in order.
  std::vector<ConvertedSegment> segments;
};

// How sure a names-mode row is: the names' doubt, else guessed where only its ordinary text was.
NameDoubt RowDoubt(const ConvertResult& result);

// Asked between pieces with the code units done so far and in all; false cancels.
using ConvertProgress = std::function<bool(std::size_t done, std::size_t total)>;

// A piece is a line with its line break; a line longer than this many code units is read in
// windows of this size, each cut at a boundary between the words the analyser found in it.
inline constexpr std::size_t kLongLineLength = 4096;
// The message of a piece without a reading.
inline constexpr char16_t kNoReadingMessage[] = u"変換文字が長すぎます";

// The one sentence that tells the user which entry of `dictionary` stopped the dictionary step.
std::u16string DictionaryStopMessage(const DictionaryStop& stop, const UserDictionary& dictionary);

// Where the piece of `text` that starts at `from` ends: after its line break ("\n", "\r\n" or
// "\r"), at the end of the text, or, within a long line, at a word boundary of `service`'s
// analyser (at the window's end when the service offers no morphemes).
std::size_t PieceEnd(std::u16string_view text, std::size_t from, IFELanguage& service);

class Converter {
 public:
  explicit Converter(const ConverterSources& sources);
  ~Converter();
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Starts the reading service unless it runs; false with the reason in `error` when it cannot.
  // Convert starts it itself; this lets a caller fail before it changes anything.
  bool Start(std::u16string& error);

  // Converts `text` piece by piece. A piece without a reading, or a dictionary entry past a
  // bound, stops the conversion with what came before that piece kept. One text converted in
  // parts gives the same result as the whole wherever the parts end where a piece would.
  ConvertResult Convert(std::u16string_view text, const ConvertRequest& request,
                        const ConvertProgress& progress = {});
  // The same into `result`, reusing its storage (a batch of short records).
  void Convert(std::u16string_view text, const ConvertRequest& request, ConvertResult& result,
               const ConvertProgress& progress = {});

 private:
  RewriterList& RewritersFor(const ConvertRequest& request);
  // Cuts the piece of `text` that starts at `at`, reads it into piece_ and reading_ (empty when
  // it has no reading) and returns where it ends.
  size_t ReadPiece(std::u16string_view text, size_t at, RewriterList& rewriters);
  // Adds the piece just read to `result`; false when it stops the conversion (no reading, or a
  // user dictionary entry past a bound).
  bool AddPiece(const ConvertRequest& request, ConvertResult& result);
  bool AddRomaji(const ConvertRequest& request, ConvertResult& result);
  // The whole text's romaji styled, its status and unread characters.
  static void Finish(const ConvertRequest& request, ConvertResult& result);

  const ConverterSources sources_;
  std::unique_ptr<IFELanguage> service_;
  std::unique_ptr<PieceAnalyser> analyser_;
  std::unique_ptr<RewriterList> rewriters_;
  // Kept between pieces, so its storage is reused; a long line's window is analysed into it.
  PieceSegments piece_;
  std::u16string reading_;  // piece_'s reading
  std::u16string spaced_;   // with --spaced, reading_ with blanks between its words
};

}  // namespace tsuzurion
