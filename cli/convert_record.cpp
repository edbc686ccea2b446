#include "cli/convert_record.h"

#include <utility>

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
  }
  return "";
}

ConvertRequest RequestOf(const ConvertOptions& options, bool romanize) {
  ConvertRequest request;
  request.romanize = romanize;
  request.long_vowel_repeats = options.romaji.LongVowelRepeats();
  request.n_apostrophe = options.romaji.NApostrophe();
  request.passport = romanize && options.passport.on;
  request.passport_style = options.passport.style;
  request.names = options.names;
  request.ranked_alternatives = options.alternatives;
  request.style = options.style;
  return request;
}

void ConvertRecord(Converter& converter, std::u16string_view text, const ConvertOptions& options,
                   RecordResult& result) {
  ConvertResult converted = converter.Convert(text, RequestOf(options));
  result.reading = std::move(converted.reading);
  result.romaji = std::move(converted.romaji);
  result.code = converted.status;
  result.alternatives.clear();
  for (size_t i = 0; options.alternatives && i < converted.alternatives.size(); ++i)
    result.alternatives += (i ? u"/" : u"") + converted.alternatives[i];
  result.unread = std::move(converted.unread);
  result.stop = converted.stop;
}

}  // namespace tsuzurion
