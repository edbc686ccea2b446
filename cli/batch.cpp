#include "cli/batch.h"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/batch_pump.h"
#include "cli/cli.h"
#include "cli/line_reader.h"
#include "reading/converter.h"
#include "reading/passport.h"
#include "romaji/output_style.h"
#include "romaji/romaji.h"
#include "text/codec.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

std::string NotUtf8Message(size_t line_number) {
  const std::string n = std::to_string(line_number);
  return n + " 行目が正しい UTF-8 ではありません (input is not valid UTF-8 at line " + n + ")";
}

std::string TooLongMessage(size_t line_number, size_t limit) {
  const std::string n = std::to_string(line_number);
  const std::string mib = std::to_string(limit >> 20);
  return n + " 行目が " + mib + " MiB を超えています (line " + n + " is longer than " + mib +
         " MiB; --max-record raises the limit)";
}

// The length of the front of `text` that ends where a piece of the whole line would: every piece
// whose window lies inside `text`.
size_t SettledPieces(std::u16string_view text, IFELanguage& service) {
  size_t at = 0;
  while (text.size() - at > kLongLineLength)
    at = PieceEnd(text, at, service);
  return at;
}

// The output style of a part of a line, as it would be on the whole line: a word cut between
// two parts stays one word (`before` is the romaji just before the part, 0 at a line's start).
std::u16string StyledPart(std::u16string romaji, const OutputStyle& style, char16_t& before) {
  if (romaji.empty())
    return romaji;
  const char16_t last = romaji.back();
  if (before != 0) {
    romaji = ApplyOutputStyle(before + std::move(romaji), style);
    romaji.erase(0, 1);
  } else {
    romaji = ApplyOutputStyle(std::move(romaji), style);
  }
  before = last;
  return romaji;
}

// Adds the characters of `found` that `unread` does not hold yet, in their order.
void AddUnread(std::u16string_view found, std::u16string& unread) {
  for (size_t i = 0; i < found.size(); ++i) {
    const size_t n = IsHighSurrogate(found[i]) && i + 1 < found.size() ? 2 : 1;
    if (unread.find(found.substr(i, n)) == std::u16string::npos)
      unread.append(found.substr(i, n));
    i += n - 1;
  }
}

// The line that names the characters a reading left as typed.
std::string UnreadMessage(size_t line_number, std::u16string_view unread) {
  return std::to_string(line_number) + " 行目に読めない文字があります: " + Utf16ToUtf8(unread) +
         " (no reading for these characters at line " + std::to_string(line_number) + ")";
}

// The line that names the kanji whose reading was guessed.
std::string GuessedMessage(size_t line_number, std::u16string_view guessed) {
  return std::to_string(line_number) + " 行目の読みを推測しました: " + Utf16ToUtf8(guessed) +
         " (guessed a reading for these characters at line " + std::to_string(line_number) + ")";
}

// A line of --lines: "input<TAB>reading<TAB>romaji[<TAB>alternatives]".
class LineConverter {
 public:
  explicit LineConverter(const ConvertOptions& options) : options_(options) {}

  bool Convert(Converter& converter, const TextLine& input, size_t number, BatchResult& result) {
    if (input.too_long) {
      result.messages.push_back(TooLongMessage(number, input.bytes.size()));
      result.Raise(kExitUsage);
      return false;
    }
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
      result.messages.push_back(Utf16ToUtf8(record_.stop_message));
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
    } else if (!record_.guessed.empty()) {
      result.messages.push_back(GuessedMessage(number, record_.guessed));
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

// Lines are gathered into blocks of about this size, each romanized in one call.
constexpr size_t kRomajiBlockBytes = size_t{1} << 16;

// The romaji of whole lines, written; the status says whether the run goes on.
int RomanizeBlock(const std::string& block, const ConvertOptions& options,
                  const UserDictionary& dictionary, Output& out, Reporter& reporter) {
  const std::u16string text = Utf8ToUtf16(block);
  const PassportSetting& passport = options.passport;
  const RomajiResult converted = passport.on
                                     ? PassportRomaji(text, nullptr, passport.style, dictionary)
                                     : RomajiConvertChecked(text, options.romaji, dictionary);
  if (converted.stop) {
    reporter.Say(Utf16ToUtf8(DictionaryStopMessage(*converted.stop, dictionary)));
    return kExitDictionaryStopped;
  }
  if (!out.Write(Utf16ToUtf8(ApplyOutputStyle(NarrowConvert(converted.text), options.style))))
    return kExitUsage;
  return kExitOk;
}

}  // namespace

int RomanizeStream(const ConvertOptions& options, const UserDictionary& dictionary, Input& in,
                   Output& out, Reporter& reporter) {
  RecordStream<LineReader> stream(in, LineReader(), {}, true, 0);
  std::string block;
  TextLine line;
  size_t line_number = 0;
  for (;;) {
    const bool got = stream.TryNext(line);
    const bool bad = got && !IsValidUtf8(line.bytes);
    if (got && !bad) {
      ++line_number;
      block += line.bytes;
      if (block.size() < kRomajiBlockBytes)
        continue;
    }
    // Before a wait, a bad line or the end, what came so far goes out.
    if (!block.empty()) {
      if (const int status = RomanizeBlock(block, options, dictionary, out, reporter))
        return status;
      block.clear();
    }
    if (bad) {
      reporter.Say(NotUtf8Message(line_number + 1));
      return kExitUsage;
    }
    if (got)
      continue;
    if (!stream.more())
      break;
    if (stream.WouldWait())
      out.Flush();
    stream.ReadMore();
  }
  if (stream.failed()) {
    reporter.Say(kReadProblem);
    return kExitUsage;
  }
  return kExitOk;
}

int StreamText(bool romanize, const ConvertOptions& options, size_t window, Input& in, Output& out,
               Reporter& reporter, const ConverterSources& sources) {
  RecordStream<LineReader> stream(in, LineReader(window), {}, true, 0);
  const ConvertRequest request = RequestOf(options, romanize);
  // A line in parts is styled here, so that a word cut between two parts stays one word.
  ConvertRequest part_request = request;
  part_request.style = {};
  std::vector<std::unique_ptr<Converter>> converter;
  std::unique_ptr<IFELanguage> cutter;  // finds where the pieces of a long line end
  ConvertResult result;
  std::u16string text;
  std::u16string carried;  // the end of a long line's part, read with the part after it
  std::u16string unread;   // of the line so far
  std::u16string guessed;  // of the line so far
  char16_t before = 0;     // the last romaji of the line so far
  TextLine line;
  size_t line_number = 0;
  bool continued = false;  // `line` goes on with the line before
  int status = kExitOk;
  for (;; continued = line.partial) {
    if (!stream.TryNext(line)) {
      if (!stream.more())
        break;
      if (stream.WouldWait())
        out.Flush();
      stream.ReadMore();
      continue;
    }
    if (!continued) {
      ++line_number;
      before = 0;
    }
    if (!IsValidUtf8(line.bytes)) {
      reporter.Say(NotUtf8Message(line_number));
      return kExitUsage;
    }
    if (!MakeConverters(sources, 1, converter, reporter))
      return kExitServiceUnavailable;
    if (!line.partial && !continued) {
      converter[0]->Convert(Utf8ToUtf16(line.bytes), request, result);
      if (romanize && options.name_parts)
        result.romaji = InNameOrder(result.romaji, options.style.order);
    } else {
      text = std::move(carried) + Utf8ToUtf16(line.bytes);
      carried.clear();
      // A part is read up to its last piece that the text after it cannot change.
      if (line.partial) {
        std::u16string error;
        if (!cutter && !(cutter = sources.readings.Create(error))) {
          reporter.Say(Utf16ToUtf8(error));
          return kExitServiceUnavailable;
        }
        const size_t settled = SettledPieces(text, *cutter);
        carried.assign(text, settled);
        text.resize(settled);
      }
      converter[0]->Convert(text, part_request, result);
      if (romanize)
        result.romaji = StyledPart(std::move(result.romaji), request.style, before);
    }
    if (!out.Write(Utf16ToUtf8(romanize ? result.romaji : result.reading)))
      return kExitUsage;
    for (const std::u16string& message : result.messages)
      reporter.Say(Utf16ToUtf8(message));
    if (result.outcome == ConvertOutcome::NoReading)
      return kExitNoReading;
    if (result.outcome == ConvertOutcome::DictionaryStopped)
      return kExitDictionaryStopped;
    AddUnread(result.unread, unread);
    AddUnread(result.guessed, guessed);
    if (!line.partial && !unread.empty()) {
      reporter.Say(UnreadMessage(line_number, unread));
      status = kExitNoReading;
    } else if (!line.partial && !guessed.empty()) {
      reporter.Say(GuessedMessage(line_number, guessed));
    }
    if (!line.partial) {
      unread.clear();
      guessed.clear();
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
  RecordStream<LineReader> stream(in, LineReader(LineReader::kUnbounded, options.max_record_bytes),
                                  {}, true, 0);
  std::vector<std::unique_ptr<LineConverter>> converters;
  for (size_t w = 0; w < options.jobs; ++w)
    converters.push_back(std::make_unique<LineConverter>(options.convert));
  return PumpBatches(stream, converters, 1, out, reporter, sources);
}

}  // namespace tsuzurion
