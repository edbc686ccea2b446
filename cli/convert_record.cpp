/*
 * Converts one record and fits the outcome to the batch's columns. ConvertRecord sends the
 * converter the request RequestOf builds; ConvertRecordWithKana either relies on that or romanizes
 * the file's kana itself. Both finish with FinishName, which needs the final romaji. A caller may
 * reuse one RecordResult for many records, so each path has to set or clear all of its fields.
 */
#include "cli/convert_record.h"

#include <utility>

#include "cli/kana_field.h"
#include "reading/unread_characters.h"

namespace tsuzurion {

std::string_view CodeName(RecordCode code) {
  switch (code) {
    case RecordCode::None:
      return "";
    case RecordCode::UnreadKanji:
      return "unread-kanji";
    case RecordCode::NoReading:
      return "no-reading";
    case RecordCode::Alternatives:
      return "alternatives";
    case RecordCode::KanaDiffers:
      return "kana-differs";
    case RecordCode::Check:
      return "check";
    case RecordCode::Guessed:
      return "guessed";
  }
  return "";
}

ConvertRequest RequestOf(const ConvertOptions& options, bool romanize) {
  ConvertRequest request;
  request.romanize = romanize;
  request.long_vowel_repeats = options.romaji.LongVowelRepeats();
  request.n_apostrophe = options.romaji.NApostrophe();
  // A request for the reading alone turns passport mode off even when the option is on.
  request.passport = romanize && options.passport.on;
  request.passport_style = options.passport.style;
  request.names = options.names;
  request.guess_unread = options.guess_unread;
  request.ranked_alternatives = options.alternatives;
  request.style = options.style;
  request.spaced = options.spaced;
  request.dictionary = options.dictionary;
  return request;
}

std::u16string ReadingColumnText(std::u16string_view reading, const ConvertOptions& options) {
  if (options.reading_output == ReadingOutput::Katakana)
    return ReadingAsKatakana(reading);
  return std::u16string(reading);
}

std::u16string InNameOrder(std::u16string_view romaji, NameOrder order) {
  if (order == NameOrder::FamilyGiven)
    return std::u16string(romaji);
  // For SATO TARO followed by CR LF the last other character is at 8, so end is 9 and the break is
  // put back after the reordered name. With nothing but line breaks, or empty text, npos + 1 wraps
  // to 0 and the whole text is kept as the tail.
  const size_t end = romaji.find_last_not_of(u"\r\n") + 1;
  const NameParts parts = SplitName(romaji.substr(0, end));
  return OrderedName(parts.family, parts.given, order) + std::u16string(romaji.substr(end));
}

namespace {

// A record read without a guess's help, and one where a kanji was read by a guess.
RecordCode CodeOf(RowStatus status, bool guessed) {
  // A guess shows in the code only when the status is None; other statuses outrank it, though the
  // guessed kanji stay listed in the result.
  if (status == RowStatus::None && guessed)
    return RecordCode::Guessed;
  switch (status) {
    case RowStatus::None:
      return RecordCode::None;
    case RowStatus::NoReading:
      return RecordCode::NoReading;
    case RowStatus::Alternatives:
      return RecordCode::Alternatives;
    case RowStatus::UnreadKanji:
      return RecordCode::UnreadKanji;
  }
  return RecordCode::None;
}

// Names mode says which rows to check: only where a name's choice is really uncertain, not
// wherever a name has other readings.
RecordCode NamesCodeOf(const ConvertResult& converted) {
  // Missing readings outrank doubt. Alternatives goes on to RowDoubt, so names mode never reports
  // that code itself.
  if (converted.status != RowStatus::None && converted.status != RowStatus::Alternatives)
    return CodeOf(converted.status, false);
  switch (RowDoubt(converted)) {
    case NameDoubt::Guessed:
      return RecordCode::Guessed;
    case NameDoubt::Check:
      return RecordCode::Check;
    case NameDoubt::None:
      break;
  }
  return RecordCode::None;
}

// The name's parts, and the romaji in the order asked.
void FinishName(const ConvertOptions& options, RecordResult& result) {
  result.family.clear();
  result.given.clear();
  if (!options.name_parts)
    return;
  // Split while the family name still comes first; the parts are moved out only after OrderedName
  // has read them.
  NameParts parts = SplitName(result.romaji);
  if (options.style.order != NameOrder::FamilyGiven)
    result.romaji = OrderedName(parts.family, parts.given, options.style.order);
  result.family = std::move(parts.family);
  result.given = std::move(parts.given);
}

}  // namespace

void ConvertRecord(Converter& converter, std::u16string_view text, const ConvertOptions& options,
                   RecordResult& result, PassportDecisions* kept) {
  ConvertResult converted = converter.Convert(text, RequestOf(options));
  result.reading = std::move(converted.reading);
  result.romaji = std::move(converted.romaji);
  // Worked out before guessed is moved away below, since CodeOf depends on whether it is empty.
  result.code =
      options.names ? NamesCodeOf(converted) : CodeOf(converted.status, !converted.guessed.empty());
  result.alternatives.clear();
  for (size_t i = 0; options.alternatives && i < converted.alternatives.size(); ++i)
    result.alternatives += (i ? u"/" : u"") + converted.alternatives[i];
  result.unread = std::move(converted.unread);
  result.guessed = std::move(converted.guessed);
  result.stop = converted.stop;
  // Relies on the converter adding a message whenever it sets stop, with the stop's sentence last;
  // back() on an empty list is undefined.
  result.stop_message = converted.stop ? converted.messages.back() : std::u16string();
  if (kept)
    *kept = std::move(converted.decisions);
  FinishName(options, result);
}

void ConvertRecordWithKana(Converter& converter, std::u16string_view text, std::u16string_view kana,
                           const ConvertOptions& options, RecordResult& result) {
  if (IsBlankField(kana)) {
    ConvertRecord(converter, text, options, result);
    return;
  }
  if (options.kana == KanaUse::Check) {
    ConvertRecord(converter, text, options, result);
    // A mismatch replaces even UnreadKanji or Guessed. NoReading and a stop keep their own
    // outcome, because the reading is then cut short and would differ anyway.
    if (result.code != RecordCode::NoReading && !result.stop && !SameKana(result.reading, kana))
      result.code = RecordCode::KanaDiffers;
    return;
  }
  PassportDecisions analysis;
  if (options.passport.on) {
    // Run for its long-vowel decisions: the reading and romaji it leaves are overwritten below.
    // After a stop the result is already complete.
    ConvertRecord(converter, text, options, result, &analysis);
    if (result.stop)
      return;
  } else {
    // No ConvertRecord ran on this path, so the previous record's alternatives would otherwise
    // remain.
    result.alternatives.clear();
  }
  result.reading = KanaFieldReading(kana);
  const UserDictionary& dictionary = options.dictionary ? *options.dictionary : kNoUserDictionary;
  const RomajiResult romaji =
      options.passport.on
          ? PassportRomaji(result.reading, &analysis, options.passport.style, dictionary)
          : RomajiConvertChecked(result.reading, options.romaji, dictionary);
  // The converter gets the style in its request, but this romaji did not come from it, so the
  // style is applied here.
  result.romaji = ApplyOutputStyle(NarrowConvert(romaji.text), options.style);
  result.stop = romaji.stop;
  result.stop_message =
      romaji.stop ? DictionaryStopMessage(*romaji.stop, dictionary) : std::u16string();
  result.unread = FindUnreadCharacters(result.reading);
  result.guessed.clear();  // the file's kana read it
  // The kana field may itself hold characters that cannot be read; the code then reports them just
  // as for a guessed reading.
  result.code = result.unread.empty() ? RecordCode::None : RecordCode::UnreadKanji;
  FinishName(options, result);
}

}  // namespace tsuzurion
