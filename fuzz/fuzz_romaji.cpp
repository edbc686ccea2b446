// The romaji pipeline with a user dictionary. Input (UTF-8): an options line ("1" or "0" for each
// check box), user.txt lines up to an empty line, then the reading. Checks: the dictionary step
// stays within its growth bound (its time is libFuzzer's -timeout); where the literal
// replace-and-restart pipeline finishes, the result is the same; the lines romanized one by one
// give the whole; a stop names a slot that holds an entry.
#include <algorithm>
#include <cstdint>
#include <string>

#include "dictionary/dictionary.h"
#include "fuzz_check.h"
#include "literal_reference.h"
#include "romaji/romaji.h"
#include "text/codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tsuzurion;
  const std::u16string input =
      Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::size_t options_end = std::min(input.find(u'\n'), input.size());
  const std::u16string options_line = input.substr(0, options_end);
  const RomajiOptions options{.Check1 = options_line.size() > 0 && options_line[0] == u'1',
                              .Check2 = options_line.size() > 1 && options_line[1] == u'1'};
  std::size_t reading_start = input.find(u"\n\n", options_end);
  reading_start = reading_start == std::u16string::npos ? input.size() : reading_start;
  UserDictionary dictionary;
  std::size_t k = 0;
  for (std::size_t at = options_end + 1; at < reading_start && k < kUserDictionarySize;) {
    const std::size_t end = std::min(input.find(u'\n', at), reading_start);
    const UserLine line = ParseUserLine(input.substr(at, end - at));
    if (line.kind == UserLineKind::Entry) {
      dictionary.strUserBefore[k] = line.before;
      dictionary.strUserAfter[k++] = line.after;
    }
    at = end + 1;
  }
  const std::u16string reading =
      reading_start + 2 <= input.size() ? input.substr(reading_start + 2) : u"";

  // The text as it reaches the dictionary.
  const std::size_t undictionaried = RomajiConvert(reading, options).size();

  // The step bounds hold the dictionary step to a second or two; libFuzzer's -timeout catches a
  // run past them, and a wall-clock check here would fail on a loaded machine.
  const RomajiResult result = RomajiConvertChecked(reading, options, dictionary);
  // Per block of at least 4096 units, 16 times its length plus 4096.
  FUZZ_CHECK(result.text.size() <=
             (kDictionaryGrowthFactor + 1) * undictionaried + kDictionaryGrowthAllowance);
  if (result.stop) {
    FUZZ_CHECK(result.stop->slot >= 0 && result.stop->slot < static_cast<int>(k));
    FUZZ_CHECK(result.text.empty());
    return 0;
  }
  // A reading matters only within its line (romaji streams by lines): each line alone gives its
  // part of the whole, unless a line's own dictionary bound stops it.
  std::u16string by_lines;
  bool line_stopped = false;
  for (std::size_t at = 0; at < reading.size() && !line_stopped;) {
    const std::size_t end = std::min(reading.find(u'\n', at), reading.size() - 1) + 1;
    const RomajiResult line =
        RomajiConvertChecked(reading.substr(at, end - at), options, dictionary);
    line_stopped = line.stop.has_value();
    by_lines += line.text;
    at = end;
  }
  FUZZ_CHECK(line_stopped || by_lines == result.text);

  // The literal passes are quadratic; they are only asked about short readings.
  if (reading.size() > 200)
    return 0;
  if (const auto literal = testing::LiteralRomajiConvert(reading, options, dictionary)) {
    FUZZ_CHECK(*literal == result.text);
  }
  return 0;
}
