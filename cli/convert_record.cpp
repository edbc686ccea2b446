#include "cli/convert_record.h"

#include <utility>

#include "reading/commands.h"
#include "reading/names_mode.h"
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
  }
  return "";
}

void ConvertRecord(IFELanguage& service, std::u16string_view text, const ConvertOptions& options,
                   RecordResult& result) {
  result.reading.clear();
  result.romaji.clear();
  result.code = RecordCode::None;
  result.alternatives.clear();
  result.unread.clear();
  TextResult read =
      ReadText(service, text, &options.romaji, result.reading, result.romaji, {}, options.passport);
  if (read.outcome == TextOutcome::NoReading)
    result.code = RecordCode::NoReading;
  result.romaji = ApplyOutputStyle(std::move(result.romaji), options.style);
  if (auto* names = dynamic_cast<NamesReadingService*>(&service)) {
    const std::vector<std::u16string> others = names->TakeAlternatives();
    if (!others.empty() && result.code == RecordCode::None)
      result.code = RecordCode::Alternatives;
    for (size_t i = 0; options.alternatives && i < others.size(); ++i)
      result.alternatives += (i ? u"/" : u"") + others[i];
  }
  result.stop = read.stop;
  result.unread = FindUnreadCharacters(result.reading);
  if (result.code == RecordCode::None && !result.unread.empty())
    result.code = RecordCode::UnreadKanji;
}

}  // namespace tsuzurion
