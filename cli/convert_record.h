// One record of a batch (a line of --lines, a field of --csv) converted on its own: its reading,
// its romaji and a short status code. The modes of a batch are values of ConvertOptions, so a new
// mode is a member here and a branch in ConvertRecord.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "reading/converter.h"
#include "reading/passport.h"
#include "romaji/output_style.h"
#include "romaji/romaji.h"

namespace tsuzurion {

struct ConvertOptions {
  RomajiOptions romaji;
  bool names = false;  // names mode
  // Names mode: keep the other readings of the record's names, ranked.
  bool alternatives = false;
  PassportSetting passport;  // on: long vowels decided per morpheme, the options forced
  OutputStyle style;         // case and ASCII of the finished romaji
};

// A piece without a reading stops the record's reading and romaji before it.
using RecordCode = RowStatus;

// The code as written in a status column ("" for None).
std::string_view CodeName(RecordCode code);

struct RecordResult {
  std::u16string reading;
  std::u16string romaji;
  RecordCode code = RecordCode::None;
  // With ConvertOptions::alternatives: the record's other readings, best first, '/' between them.
  std::u16string alternatives;
  // With UnreadKanji: the characters left in the reading as typed, each once.
  std::u16string unread;
  // A user dictionary entry passed a bound: the run stops (the dictionary, not the record, is
  // at fault).
  std::optional<DictionaryStop> stop;
};

// The converter's request for a record (or, with `romanize` false, the reading alone).
ConvertRequest RequestOf(const ConvertOptions& options, bool romanize = true);

void ConvertRecord(Converter& converter, std::u16string_view text, const ConvertOptions& options,
                   RecordResult& result);

}  // namespace tsuzurion
