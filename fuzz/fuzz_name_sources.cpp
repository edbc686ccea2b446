// The ENAMDICT and KANJIDIC parsers and the kanji alignment: an ENAMDICT text and a KANJIDIC text
// (UTF-8, split at the first NUL) into an index and a table, the statistics learned over them, and
// every candidate aligned with and guessed from the table. Checks what must hold for any input.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "sources/kanji_alignment.h"
#include "text/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = std::min(bytes.find('\0'), bytes.size());
  const std::u16string names_text = tsuzurion::Utf8ToUtf16(bytes.substr(0, nul));
  const std::u16string kanji_text =
      tsuzurion::Utf8ToUtf16(nul < bytes.size() ? bytes.substr(nul + 1) : std::string_view());

  tsuzurion::NameIndex index;
  const std::size_t taken = index.AddEnamdict(names_text);
  index.Finish();
  FUZZ_CHECK(index.Size() <= taken);
  tsuzurion::KanjiTable table;
  table.AddKanjidic(kanji_text);
  table.Finish();
  tsuzurion::LearnKanjiStatistics(index, table);

  for (const auto& record : index.Records()) {
    const std::u16string_view candidate = index.CandidateOf(record);
    const std::u16string_view reading = index.ReadingOf(record);
    FUZZ_CHECK(!candidate.empty() && !reading.empty());
    FUZZ_CHECK(index.Contains(candidate));
    FUZZ_CHECK(record.types != 0 && record.kinds == tsuzurion::kEnamdictNames);
    if (const auto alignment =
            tsuzurion::AlignReading(candidate, reading, table, tsuzurion::NamePlace::Given, true)) {
      std::size_t at = 0;
      for (const auto& piece : alignment->pieces) {
        FUZZ_CHECK(piece.reading_begin == at && piece.reading_end >= piece.reading_begin);
        at = piece.reading_end;
      }
      FUZZ_CHECK(at == reading.size());
    }
    for (const auto& guess :
         tsuzurion::GuessReadings(candidate, table, tsuzurion::NamePlace::Family, 3)) {
      FUZZ_CHECK(guess.pieces.size() <= candidate.size());
      FUZZ_CHECK(guess.pieces.empty() || guess.pieces.back().reading_end == guess.reading.size());
    }
  }
  for (const auto& record : table.Records()) {
    FUZZ_CHECK(!table.ReadingOf(record).empty());
    if (record.kanji == tsuzurion::KanjiTable::kNameSpellingsKey)
      FUZZ_CHECK(table.SpellingsOf(table.ReadingOf(record), tsuzurion::NamePlace::Given) ==
                 record.counts[1]);
    else
      FUZZ_CHECK(table.Contains(record.kanji));
  }
  return 0;
}
