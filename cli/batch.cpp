#include "cli/batch.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/batch_pump.h"
#include "cli/cli.h"
#include "cli/line_reader.h"
#include "reading/converter.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string NotUtf8Message(size_t line_number) {
  const std::string n = std::to_string(line_number);
  return n + " 行目が正しい UTF-8 ではありません (input is not valid UTF-8 at line " + n + ")";
}

// The line that names the characters a reading left as typed.
std::string UnreadMessage(size_t line_number, std::u16string_view unread) {
  return std::to_string(line_number) + " 行目に読めない文字があります: " + Utf16ToUtf8(unread) +
         " (no reading for these characters at line " + std::to_string(line_number) + ")";
}

// A line of --lines: "input<TAB>reading<TAB>romaji[<TAB>alternatives]".
class LineConverter {
 public:
  explicit LineConverter(const ConvertOptions& options) : options_(options) {}

  bool Convert(Converter& converter, const TextLine& input, size_t number, BatchResult& result) {
    const std::string_view line = input.Text();
    if (line.empty()) {
      result.out += '\n';
      return true;
    }
    if (!IsValidUtf8(line)) {
      result.messages.push_back(NotUtf8Message(number));
      result.Raise(kExitUsage);
      return false;
    }
    ConvertRecord(converter, Utf8ToUtf16(line), options_, record_);
    if (record_.stop) {
      result.messages.push_back(Utf16ToUtf8(DictionaryStopMessage(*record_.stop)));
      result.Raise(kExitDictionaryStopped);
      return false;
    }
    if (record_.code == RecordCode::NoReading) {
      result.messages.push_back(Utf16ToUtf8(kNoReadingMessage));
      result.Raise(kExitNoReading);
    }
    if (record_.code == RecordCode::UnreadKanji) {
      result.messages.push_back(UnreadMessage(number, record_.unread));
      result.Raise(kExitNoReading);
    }
    result.out.append(line);
    result.out += '\t';
    result.out += Utf16ToUtf8(ReadingColumnText(record_.reading, options_));
    result.out += '\t';
    result.out += Utf16ToUtf8(record_.romaji);
    if (options_.alternatives) {
      result.out += '\t';
      result.out += Utf16ToUtf8(record_.alternatives);
    }
    result.out += '\n';
    return true;
  }

 private:
  const ConvertOptions& options_;
  RecordResult record_;
};

}  // namespace

int StreamText(bool romanize, const ConvertOptions& options, Input& in, Output& out,
               Reporter& reporter, const ConverterSources& sources) {
  RecordStream<LineReader> stream(in, LineReader{}, {}, true, 0);
  const ConvertRequest request = RequestOf(options, romanize);
  std::vector<std::unique_ptr<Converter>> converter;
  ConvertResult result;
  TextLine line;
  size_t line_number = 0;
  int status = kExitOk;
  for (;;) {
    if (!stream.TryNext(line)) {
      if (!stream.more())
        break;
      if (stream.WouldWait())
        out.Flush();
      stream.ReadMore();
      continue;
    }
    ++line_number;
    if (!IsValidUtf8(line.bytes)) {
      reporter.Say(NotUtf8Message(line_number));
      return kExitUsage;
    }
    if (!MakeConverters(sources, 1, converter, reporter))
      return kExitServiceUnavailable;
    converter[0]->Convert(Utf8ToUtf16(line.bytes), request, result);
    if (romanize && options.name_parts)
      result.romaji = InNameOrder(result.romaji, options.style.order);
    if (!out.Write(Utf16ToUtf8(romanize ? result.romaji : result.reading)))
      return kExitUsage;
    for (const std::u16string& message : result.messages)
      reporter.Say(Utf16ToUtf8(message));
    if (result.outcome == ConvertOutcome::NoReading)
      return kExitNoReading;
    if (result.outcome == ConvertOutcome::DictionaryStopped)
      return kExitDictionaryStopped;
    if (!result.unread.empty()) {
      reporter.Say(UnreadMessage(line_number, result.unread));
      status = kExitNoReading;
    }
  }
  if (stream.failed()) {
    reporter.Say(kReadProblem);
    return kExitUsage;
  }
  return status;
}

int ConvertLines(const BatchOptions& options, Input& in, Output& out, Reporter& reporter,
                 const ConverterSources& sources) {
  RecordStream<LineReader> stream(in, LineReader{}, {}, true, 0);
  std::vector<std::unique_ptr<LineConverter>> converters;
  for (size_t w = 0; w < options.jobs; ++w)
    converters.push_back(std::make_unique<LineConverter>(options.convert));
  return PumpBatches(stream, converters, 1, out, reporter, sources);
}

}  // namespace tsuzurion
