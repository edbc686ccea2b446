// One record of a batch (a line of --lines, a field of --csv) converted on its own: its reading,
// its romaji and a short status code. The modes of a batch are values of ConvertOptions, so a new
// mode is a member here and a branch in ConvertRecord.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reading/converter.h"
#include "reading/passport.h"
#include "romaji/output_style.h"
#include "romaji/romaji.h"

namespace tsuzurion {

// What a record's kana from the file (--kana-column) is for.
enum class KanaUse {
  Reading,  // the reading: no guess from the kanji (but passport mode's word boundaries)
  Check,    // a check of the guess: a record whose guess says other kana is marked
};

// How the reading column of --lines and --csv is written.
enum class ReadingOutput { Hiragana, Katakana };

struct ConvertOptions {
  RomajiOptions romaji;
  std::shared_ptr<const UserDictionary> dictionary;  // none when null
  bool names = false;                                // names mode
  // A kanji nothing reads gets a guessed reading (always in names mode).
  bool guess_unread = false;
  // Names mode: keep the other readings of the record's names, ranked.
  bool alternatives = false;
  PassportSetting passport;  // on: long vowels decided per morpheme, the options forced
  OutputStyle style;         // case and ASCII of the finished romaji
  KanaUse kana = KanaUse::Reading;
  // A blank between the words of the analysis in the romaji; passport and names mode keep their
  // own blanks.
  bool spaced = false;
  // Names mode: the romaji split into family and given name (RecordResult::family, given) and put
  // in style.order.
  bool name_parts = false;
  ReadingOutput reading_output = ReadingOutput::Hiragana;
};

// What a status column says about a record: the converter's status, or that the file's kana
// and the guess disagree. A piece without a reading stops the record's reading and romaji
// before it.
enum class RecordCode {
  None,
  NoReading,
  Alternatives,
  UnreadKanji,
  KanaDiffers,  // KanaUse::Check: the guessed reading and the file's kana disagree
  Check,        // names mode, in place of Alternatives: the best reading is not clearly ahead
  Guessed,      // a reading was built kanji by kanji (a name no source lists, a kanji unread)
};

// The code as written in a status column ("" for None).
std::string_view CodeName(RecordCode code);

struct RecordResult {
  std::u16string reading;
  std::u16string romaji;
  RecordCode code = RecordCode::None;
  // With ConvertOptions::alternatives: the record's other readings, best first, '/' between them.
  std::u16string alternatives;
  // With ConvertOptions::name_parts: the romaji's family and given name (one name: family).
  std::u16string family, given;
  // With UnreadKanji: the characters left in the reading as typed, each once.
  std::u16string unread;
  // The kanji whose reading was guessed, each once.
  std::u16string guessed;
  // A user dictionary entry passed a bound: the run stops (the dictionary, not the record, is
  // at fault).
  std::optional<DictionaryStop> stop;
  std::u16string stop_message;  // with stop: the sentence that names the entry
};

// The converter's request for a record (or, with `romanize` false, the reading alone).
ConvertRequest RequestOf(const ConvertOptions& options, bool romanize = true);

// `kept`, when given, receives passport mode's long-vowel decisions over the reading.
void ConvertRecord(Converter& converter, std::u16string_view text, const ConvertOptions& options,
                   RecordResult& result, PassportDecisions* kept = nullptr);

// ConvertRecord for a record whose kana the file gives, used as options.kana says. With
// KanaUse::Reading the reading is the kana's; in passport mode the analysis of `text` still
// decides the long vowels of the words whose kana it gives alike, the kana rule the rest. A blank
// kana field leaves the guess.
void ConvertRecordWithKana(Converter& converter, std::u16string_view text, std::u16string_view kana,
                           const ConvertOptions& options, RecordResult& result);

// The reading as the reading column writes it.
std::u16string ReadingColumnText(std::u16string_view reading, const ConvertOptions& options);

// A name's romaji (a line break after it kept) in `order`: TARO SATO for SATO TARO.
std::u16string InNameOrder(std::u16string_view romaji, NameOrder order);

}  // namespace tsuzurion
