#include "cli/batch.h"

#include <memory>
#include <optional>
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
    if (!DecodeValidUtf8(line, text_)) {
      result.messages.push_back(NotUtf8Message(number));
      result.Raise(kExitUsage);
      return false;
    }
    ConvertRecord(converter, text_, options_, record_);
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
  std::u16string text_;  // the line, decoded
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

int RomanizeStream(const ConvertOptions& options, const UserDictionary& dictionary,
                   size_t line_limit, Input& in, Output& out, Reporter& reporter) {
  RecordStream<LineReader> stream(in, LineReader(LineReader::kUnbounded, line_limit), {}, true, 0);
  std::string block;
  TextLine line;
  size_t line_number = 0;
  for (;;) {
    const bool got = stream.TryNext(line);
    const bool bad = got && (line.too_long || !IsValidUtf8(line.bytes));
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
      reporter.Say(line.too_long ? TooLongMessage(line_number + 1, line_limit)
                                 : NotUtf8Message(line_number + 1));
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

namespace {

// The state of one StreamText run: a line is converted whole, a long line in parts, each written
// as soon as it is read.
class TextStreamer {
 public:
  TextStreamer(bool romanize, const ConvertOptions& options, Output& out, Reporter& reporter,
               const ConverterSources& sources)
      : romanize_(romanize),
        options_(options),
        out_(out),
        reporter_(reporter),
        sources_(sources),
        request_(RequestOf(options, romanize)),
        part_request_(request_) {
    // A line in parts is styled here, so that a word cut between two parts stays one word.
    part_request_.style = {};
  }

  int Run(RecordStream<LineReader>& stream) {
    TextLine line;
    for (;; continued_ = line.partial) {
      if (!stream.TryNext(line)) {
        if (!stream.more())
          break;
        if (stream.WouldWait())
          out_.Flush();
        stream.ReadMore();
        continue;
      }
      if (const std::optional<int> end = Take(line))
        return *end;
    }
    if (stream.failed()) {
      reporter_.Say(kReadProblem);
      return kExitUsage;
    }
    return status_;
  }

 private:
  // A line, or a part of a long one: converted, written and its messages said; the exit status
  // when the run ends with it.
  std::optional<int> Take(const TextLine& line) {
    if (!continued_) {
      ++line_number_;
      before_ = 0;
    }
    if (!DecodeValidUtf8(line.bytes, decoded_)) {
      reporter_.Say(NotUtf8Message(line_number_));
      return kExitUsage;
    }
    if (!MakeConverters(sources_, 1, converter_, reporter_))
      return kExitServiceUnavailable;
    if (!line.partial && !continued_)
      ConvertLine();
    else if (!ConvertPart(line))
      return kExitServiceUnavailable;
    Utf16ToUtf8Into(romanize_ ? result_.romaji : result_.reading, written_);
    if (!out_.Write(written_))
      return kExitUsage;
    for (const std::u16string& message : result_.messages)
      reporter_.Say(Utf16ToUtf8(message));
    if (result_.outcome == ConvertOutcome::NoReading)
      return kExitNoReading;
    if (result_.outcome == ConvertOutcome::DictionaryStopped)
      return kExitDictionaryStopped;
    SayDoubts(line);
    return std::nullopt;
  }

  void ConvertLine() {
    converter_[0]->Convert(decoded_, request_, result_);
    if (romanize_ && options_.name_parts)
      result_.romaji = InNameOrder(result_.romaji, options_.style.order);
  }

  // A part is read, after what the part before carried, up to its last piece that the text after
  // it cannot change. False when the analyser that finds the pieces cannot start.
  bool ConvertPart(const TextLine& line) {
    text_ = std::move(carried_) + decoded_;
    carried_.clear();
    if (line.partial) {
      std::u16string error;
      if (!cutter_ && !(cutter_ = sources_.readings.Create(error))) {
        reporter_.Say(Utf16ToUtf8(error));
        return false;
      }
      const size_t settled = SettledPieces(text_, *cutter_);
      carried_.assign(text_, settled);
      text_.resize(settled);
    }
    converter_[0]->Convert(text_, part_request_, result_);
    if (romanize_)
      result_.romaji = StyledPart(std::move(result_.romaji), request_.style, before_);
    return true;
  }

  // At the end of a line, what it left unread or guessed, gathered over its parts.
  void SayDoubts(const TextLine& line) {
    AddUnread(result_.unread, unread_);
    AddUnread(result_.guessed, guessed_);
    if (line.partial)
      return;
    if (!unread_.empty()) {
      reporter_.Say(UnreadMessage(line_number_, unread_));
      status_ = kExitNoReading;
    } else if (!guessed_.empty()) {
      reporter_.Say(GuessedMessage(line_number_, guessed_));
    }
    unread_.clear();
    guessed_.clear();
  }

  const bool romanize_;
  const ConvertOptions& options_;
  Output& out_;
  Reporter& reporter_;
  const ConverterSources& sources_;
  const ConvertRequest request_;
  ConvertRequest part_request_;
  std::vector<std::unique_ptr<Converter>> converter_;
  std::unique_ptr<IFELanguage> cutter_;  // finds where the pieces of a long line end
  ConvertResult result_;
  std::u16string decoded_;  // the line or part as read
  std::u16string text_;
  std::string written_;     // what goes out of it
  std::u16string carried_;  // the end of a long line's part, read with the part after it
  std::u16string unread_;   // of the line so far
  std::u16string guessed_;  // of the line so far
  char16_t before_ = 0;     // the last romaji of the line so far
  size_t line_number_ = 0;
  bool continued_ = false;  // the line taken goes on with the one before
  int status_ = kExitOk;
};

}  // namespace

int StreamText(bool romanize, const ConvertOptions& options, size_t window, Input& in, Output& out,
               Reporter& reporter, const ConverterSources& sources) {
  RecordStream<LineReader> stream(in, LineReader(window), {}, true, 0);
  return TextStreamer(romanize, options, out, reporter, sources).Run(stream);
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
