#include "cli/batch.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "cli/csv_reader.h"
#include "cli/ordered_workers.h"
#include "platform/text_codec.h"
#include "reading/commands.h"
#include "reading/unread_characters.h"

namespace tsuzurion {
namespace {

constexpr size_t kBatchBytes = 1 << 16;
constexpr size_t kBatchRecords = 512;
constexpr size_t kDetectBytes = 1 << 16;  // how much input decides the encoding at most
constexpr long kDetectNonAscii = 64;      // or this many bytes outside ASCII

// The end of the line that starts at `start` of `pending`, its line break included; npos while the
// line may still go on in input yet to come (`more`).
size_t CompleteLineEnd(std::string_view pending, size_t start, bool more) {
  const size_t end = pending.find('\n', start);
  if (end != std::string_view::npos)
    return end + 1;
  return more ? std::string_view::npos : pending.size();
}

std::string Numbered(const char* ja, size_t n, const char* en) {
  return std::to_string(n) + ja + " (" + en + " " + std::to_string(n) + ")";
}

// The line that names the characters a reading left as typed.
std::string UnreadMessage(size_t line_number, std::u16string_view unread) {
  return std::to_string(line_number) + " 行目に読めない文字があります: " + Utf16ToUtf8(unread) +
         " (no reading for these characters at line " + std::to_string(line_number) + ")";
}

// Makes one reading service per worker; false (with the message said) when it cannot start.
bool MakeServices(IFELanguageFactory& factory, size_t count,
                  std::vector<std::unique_ptr<IFELanguage>>& services, Reporter& reporter) {
  while (services.size() < count) {
    std::u16string error;
    std::unique_ptr<IFELanguage> service = factory.Create(error);
    if (!service) {
      reporter.Say(Utf16ToUtf8(error));
      return false;
    }
    services.push_back(std::move(service));
  }
  return true;
}

// What a worker hands back for a batch: the bytes to write, the messages, and whether the run
// stops after them.
struct BatchResult {
  std::string out;
  std::vector<std::string> messages;
  int status = kExitOk;
  bool stop = false;
  size_t records = 0;
  std::uint64_t bytes = 0;
};

// Feeds the results to the output in order; counts for the progress bar.
class Writer {
 public:
  Writer(Output& out, Reporter& reporter) : out_(out), reporter_(reporter) {}
  bool Take(BatchResult& result) {
    for (const std::string& message : result.messages)
      reporter_.Say(message);
    if (result.status > status_)
      status_ = result.status;
    records_ += result.records;
    bytes_ += result.bytes;
    reporter_.Progress(records_, bytes_);
    return out_.Write(result.out) && !result.stop;
  }
  void Idle() { out_.Flush(); }
  int status() const { return status_; }

 private:
  Output& out_;
  Reporter& reporter_;
  int status_ = kExitOk;
  size_t records_ = 0;
  std::uint64_t bytes_ = 0;
};

}  // namespace

int StreamText(bool romanize, const ConvertOptions& options, Input& in, Output& out,
               Reporter& reporter, IFELanguageFactory& factory) {
  std::vector<std::unique_ptr<IFELanguage>> service;
  std::string pending;
  std::u16string readings;
  std::u16string romaji;
  size_t line_number = 0;
  int status = kExitOk;
  bool more = true;
  while (more) {
    if (in.WouldWait())
      out.Flush();
    more = in.Read(pending);
    if (in.failed()) {
      reporter.Say(kReadProblem);
      return kExitUsage;
    }
    size_t start = 0;
    while (start < pending.size()) {
      const size_t end = CompleteLineEnd(pending, start, more);
      if (end == std::string::npos)
        break;
      const std::string_view line = std::string_view(pending).substr(start, end - start);
      start = end;
      ++line_number;
      if (!IsValidUtf8(line)) {
        reporter.Say(Numbered(" 行目が正しい UTF-8 ではありません", line_number,
                              "input is not valid UTF-8 at line"));
        return kExitUsage;
      }
      if (!MakeServices(factory, 1, service, reporter))
        return kExitServiceUnavailable;
      readings.clear();
      romaji.clear();
      const TextResult read =
          ReadText(*service[0], Utf8ToUtf16(line), romanize ? &options.romaji : nullptr, readings,
                   romaji, {}, romanize ? options.passport : PassportSetting{});
      if (romanize)
        romaji = ApplyOutputStyle(std::move(romaji), options.style);
      if (!out.Write(Utf16ToUtf8(romanize ? romaji : readings)))
        return kExitUsage;
      if (read.outcome == TextOutcome::NoReading) {
        reporter.Say(Utf16ToUtf8(kNoReadingMessage));
        return kExitNoReading;
      }
      if (read.outcome == TextOutcome::DictionaryStopped) {
        reporter.Say(Utf16ToUtf8(DictionaryStopMessage(*read.stop)));
        return kExitDictionaryStopped;
      }
      if (const std::u16string unread = FindUnreadCharacters(readings); !unread.empty()) {
        reporter.Say(UnreadMessage(line_number, unread));
        status = kExitNoReading;
      }
    }
    pending.erase(0, start);
  }
  return status;
}

namespace {

struct LineBatch {
  std::vector<std::string> lines;  // without "\n"
  size_t first_line = 1;
  std::uint64_t bytes = 0;
};

// Splits the input into batches of whole lines and pushes them; false on a read error.
template <class Pool>
bool PushLines(Input& in, Pool& pool, const std::function<bool()>& before_first) {
  std::string pending;
  LineBatch batch;
  bool started = false;
  const auto push = [&] {
    if (batch.lines.empty())
      return true;
    if (!started) {
      started = true;
      if (!before_first())
        return false;
    }
    const size_t next = batch.first_line + batch.lines.size();
    const bool go_on = pool.Push(std::move(batch));
    batch = LineBatch{};
    batch.first_line = next;
    return go_on;
  };
  for (bool more = true; more;) {
    if (in.WouldWait()) {
      if (!push())
        return true;
      pool.BeforeWait();
    }
    more = in.Read(pending);
    if (in.failed())
      return false;
    size_t start = 0;
    while (start < pending.size()) {
      const size_t next = CompleteLineEnd(pending, start, more);
      if (next == std::string::npos)
        break;
      const size_t end = pending[next - 1] == '\n' ? next - 1 : next;
      batch.lines.emplace_back(pending, start, end - start);
      batch.bytes += next - start;
      start = next;
      if ((batch.bytes >= kBatchBytes || batch.lines.size() >= kBatchRecords) && !push())
        return true;
    }
    pending.erase(0, start);
  }
  push();
  return true;
}

}  // namespace

int ConvertLines(const BatchOptions& options, Input& in, Output& out, Reporter& reporter,
                 IFELanguageFactory& factory) {
  const size_t jobs = options.jobs;
  std::vector<std::unique_ptr<IFELanguage>> services;
  std::vector<RecordResult> scratch(jobs);
  const auto work = [&](size_t worker, LineBatch& batch) {
    BatchResult result;
    result.records = batch.lines.size();
    result.bytes = batch.bytes;
    RecordResult& record = scratch[worker];
    for (size_t i = 0; i < batch.lines.size(); ++i) {
      std::string_view line = batch.lines[i];
      if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
      if (line.empty()) {
        result.out += '\n';
        continue;
      }
      if (!IsValidUtf8(line)) {
        result.messages.push_back(Numbered(" 行目が正しい UTF-8 ではありません",
                                           batch.first_line + i,
                                           "input is not valid UTF-8 at line"));
        result.status = kExitUsage;
        result.stop = true;
        return result;
      }
      ConvertRecord(*services[worker], Utf8ToUtf16(line), options.convert, record);
      if (record.stop) {
        result.messages.push_back(Utf16ToUtf8(DictionaryStopMessage(*record.stop)));
        result.status = kExitDictionaryStopped;
        result.stop = true;
        return result;
      }
      if (record.code == RecordCode::NoReading) {
        result.messages.push_back(Utf16ToUtf8(kNoReadingMessage));
        result.status = kExitNoReading;
      }
      if (record.code == RecordCode::UnreadKanji) {
        result.messages.push_back(UnreadMessage(batch.first_line + i, record.unread));
        result.status = kExitNoReading;
      }
      result.out.append(line);
      result.out += '\t';
      result.out += Utf16ToUtf8(record.reading);
      result.out += '\t';
      result.out += Utf16ToUtf8(record.romaji);
      if (options.convert.alternatives) {
        result.out += '\t';
        result.out += Utf16ToUtf8(record.alternatives);
      }
      result.out += '\n';
    }
    return result;
  };
  Writer writer(out, reporter);
  std::unique_ptr<OrderedWorkers<LineBatch, BatchResult>> pool;
  bool unavailable = false;
  // The services (and the workers) start with the first line, so that an empty input needs none.
  struct Lazy {
    std::unique_ptr<OrderedWorkers<LineBatch, BatchResult>>& pool;
    bool Push(LineBatch batch) { return pool->Push(std::move(batch)); }
    void BeforeWait() {
      if (pool)
        pool->BeforeWait();
    }
  } lazy{pool};
  const bool read_ok = PushLines(in, lazy, [&] {
    if (!MakeServices(factory, jobs, services, reporter)) {
      unavailable = true;
      return false;
    }
    pool = std::make_unique<OrderedWorkers<LineBatch, BatchResult>>(
        jobs, work, [&](BatchResult& r) { return writer.Take(r); }, [&] { writer.Idle(); });
    return true;
  });
  if (pool)
    pool->Finish();
  if (unavailable)
    return kExitServiceUnavailable;
  if (!read_ok) {
    reporter.Say(kReadProblem);
    return kExitUsage;
  }
  return writer.status();
}

namespace {

struct CsvBatch {
  std::vector<csv::Record> records;  // the first `count` are this batch's; buffers kept for reuse
  size_t count = 0;
  size_t first_number = 1;  // record number of the first, counting the header as 1
  std::uint64_t bytes = 0;
};

const char* EncodingName(TextEncoding encoding) {
  return encoding == TextEncoding::Cp932 ? "CP932" : "UTF-8";
}

// A record's place for messages: "記録 3 (5 行目)" / "record 3, line 5".
std::string Where(size_t number, const csv::Record& record, const char* ja, const std::string& en) {
  return "記録 " + std::to_string(number) + " (" + std::to_string(record.first_line) +
         " 行目): " + ja + " (record " + std::to_string(number) + ", line " +
         std::to_string(record.first_line) + ": " + en + ")";
}

// The codecs of one worker.
class Codec {
 public:
  Codec(TextEncoding in, TextEncoding out) : in_(in), out_(out) {}
  bool Decode(std::string_view bytes, std::u16string& text) {
    if (in_ == TextEncoding::Cp932)
      return cp932_.Decode(bytes, text);
    if (!IsValidUtf8(bytes))
      return false;
    text = Utf8ToUtf16(bytes);
    return true;
  }
  bool Encode(std::u16string_view text, std::string& bytes) {
    if (out_ == TextEncoding::Cp932)
      return cp932_.Encode(text, bytes);
    bytes = Utf16ToUtf8(text);
    return true;
  }
  bool SameEncoding() const { return in_ == out_; }

 private:
  TextEncoding in_, out_;
  Cp932Codec cp932_;
};

// How a record is written: converted, or why not.
class CsvConverter {
 public:
  CsvConverter(const BatchOptions& options, size_t column, TextEncoding in, TextEncoding out)
      : options_(options), column_(column), codec_(in, out), in_(in), out_(out) {}

  // Appends the record's line to `result`; false when the run stops here.
  bool Convert(IFELanguage& service, const csv::Record& record, size_t number,
               BatchResult& result) {
    if (record.Blank()) {
      result.out += record.line_end;
      return true;
    }
    std::string problem;
    if (record.unterminated_quote) {
      problem = Where(number, record, "引用符が閉じていません", "unterminated quote");
    } else if (record.fields.size() <= column_) {
      problem = Where(number, record, "変換する列がありません",
                      "no column " + std::to_string(column_ + 1) + ", the record has " +
                          std::to_string(record.fields.size()) + " fields");
    } else if (!codec_.Decode(csv::FieldValue(record.RawField(column_)), text_) ||
               (!codec_.SameEncoding() && !codec_.Decode(record.raw, whole_))) {
      problem = Where(number, record, "入力の文字コードにないバイトがあります",
                      std::string("bytes that are not ") + EncodingName(in_));
    } else {
      ConvertRecord(service, text_, options_.convert, converted_);
      if (converted_.stop) {
        result.messages.push_back(Utf16ToUtf8(DictionaryStopMessage(*converted_.stop)));
        result.status = std::max(result.status, kExitDictionaryStopped);
        result.stop = true;
        return false;
      }
      std::string passed;
      if (!codec_.Encode(converted_.reading, reading_) ||
          !codec_.Encode(converted_.romaji, romaji_) ||
          (!codec_.SameEncoding() && !codec_.Encode(whole_, passed))) {
        problem = Where(number, record, "出力の文字コードで書けない文字があります",
                        std::string("a character that cannot be written in ") + EncodingName(out_));
      } else {
        if (converted_.code == RecordCode::NoReading) {
          result.messages.push_back(
              Where(number, record, "変換文字が長すぎます", "a piece had no reading"));
          result.status = std::max(result.status, kExitNoReading);
        }
        if (converted_.code == RecordCode::UnreadKanji) {
          const std::string unread = Utf16ToUtf8(converted_.unread);
          result.messages.push_back(Where(number, record,
                                          ("読めない文字があります: " + unread).c_str(),
                                          "no reading for " + unread));
          result.status = std::max(result.status, kExitNoReading);
        }
        result.out += codec_.SameEncoding() ? record.raw : passed;
        Append(result.out, reading_, romaji_, CodeName(converted_.code));
        result.out += record.line_end;
        return true;
      }
    }
    result.messages.push_back(std::move(problem));
    switch (options_.on_error) {
      case OnError::Stop:
        result.status = kExitUsage;
        result.stop = true;
        return false;
      case OnError::Skip:
        break;
      case OnError::Keep:
        result.out += record.raw;
        if (!record.unterminated_quote)
          Append(result.out, {}, {}, "error");
        result.out += record.line_end;
        break;
    }
    result.status = std::max(result.status, kExitNoReading);
    return true;
  }

  // The appended fields, each before a comma; the status code only with a status column.
  void Append(std::string& out, std::string_view reading, std::string_view romaji,
              std::string_view code) const {
    out += ',';
    csv::AppendField(out, reading);
    out += ',';
    csv::AppendField(out, romaji);
    if (options_.status_column) {
      out += ',';
      out += code;
    }
  }

 private:
  const BatchOptions& options_;
  size_t column_;
  Codec codec_;
  TextEncoding in_, out_;
  std::u16string text_, whole_;
  std::string reading_, romaji_;
  RecordResult converted_;
};

// The 1-based column number `--column` gives; nullopt for anything but digits, for 0 and for a
// number no column can have.
std::optional<size_t> ColumnNumber(std::string_view s) {
  size_t number = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), number);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || number == 0)
    return std::nullopt;
  return number;
}

// Whether the output starts with a UTF-8 byte-order mark: as --bom or --no-bom say, else when the
// input had one, or was CP932 turned into UTF-8 on request (Excel reads UTF-8 without a mark as
// its code page).
bool WritesByteOrderMark(const BatchOptions& options, bool input_had_one, TextEncoding input,
                         TextEncoding output) {
  if (output != TextEncoding::Utf8)
    return false;
  if (options.bom)
    return *options.bom;
  return input_had_one || (input == TextEncoding::Cp932 && options.output_encoding.has_value());
}

// The message for a --column the header does not have, listing the columns it has with their
// numbers.
std::string NoSuchColumn(const std::string& wanted, const std::vector<std::u16string>& names) {
  std::string listed;
  for (size_t i = 0; i < names.size(); ++i)
    listed += (i ? ", " : "") + std::to_string(i + 1) + " " + Utf16ToUtf8(names[i]);
  const std::string count = std::to_string(names.size());
  if (ColumnNumber(wanted))
    return "列 " + wanted + " はありません。列は " + count + " つです: " + listed + " (no column " +
           wanted + "; the header has " + count + ")";
  return "見出しにその列がありません: " + wanted + "。見出しの列: " + listed +
         " (no such column; the header has these)";
}

}  // namespace

int ConvertCsv(const BatchOptions& options, Input& in, Output& out, Reporter& reporter,
               IFELanguageFactory& factory) {
  const auto read_failed = [&] {
    reporter.Say(kReadProblem);
    return kExitUsage;
  };
  // Enough of the input to choose the encoding by: 64 KiB, or fewer once they hold enough
  // non-ASCII bytes to tell (so that a slow producer's first records need not wait).
  std::string pending;
  bool more = true;
  const auto decided = [&] {
    if (options.encoding != TextEncoding::Auto)
      return !pending.empty();
    const auto non_ascii = std::count_if(pending.begin(), pending.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x80;
    });
    return pending.size() >= kDetectBytes || non_ascii >= kDetectNonAscii;
  };
  while (more && !decided())
    more = in.Read(pending);
  if (in.failed())
    return read_failed();
  const bool bom = std::string_view(pending).starts_with(kUtf8ByteOrderMark);
  TextEncoding encoding = options.encoding;
  if (encoding == TextEncoding::Auto)
    encoding = OpeningIsUtf8(pending, !more) ? TextEncoding::Utf8 : TextEncoding::Cp932;
  const TextEncoding output_encoding = options.output_encoding.value_or(encoding);
  const bool keep_bom = bom && encoding == TextEncoding::Utf8;
  if (options.bom == true && output_encoding != TextEncoding::Utf8) {
    reporter.Say("--bom は UTF-8 の出力にだけ付けられます (--bom needs UTF-8 output)");
    return kExitUsage;
  }
  if (keep_bom)
    pending.erase(0, kUtf8ByteOrderMark.size());

  csv::Reader reader;
  reader.Feed(pending);
  pending.clear();
  if (!more)
    reader.Finish();
  std::uint64_t consumed = keep_bom ? 3 : 0;
  // The next complete record, reading on as needed; false at the end of the input.
  const auto next_record = [&](csv::Record& record) {
    while (!reader.Next(record)) {
      if (!more)
        return false;
      more = in.Read(pending);
      reader.Feed(pending);
      pending.clear();
      if (!more)
        reader.Finish();
    }
    consumed += record.raw.size() + record.line_end.size();
    return true;
  };

  csv::Record first;
  if (!next_record(first))
    return in.failed() ? read_failed() : kExitOk;
  if (WritesByteOrderMark(options, keep_bom, encoding, output_encoding) &&
      !out.Write(kUtf8ByteOrderMark))
    return kExitUsage;

  // The column to convert.
  size_t column = 0;
  size_t number = 1;
  Codec header_codec(encoding, output_encoding);
  if (options.header) {
    if (first.unterminated_quote) {
      reporter.Say(Where(1, first, "引用符が閉じていません", "unterminated quote"));
      return kExitUsage;
    }
    std::vector<std::u16string> names(first.fields.size());
    for (size_t i = 0; i < names.size(); ++i) {
      if (!header_codec.Decode(csv::FieldValue(first.RawField(i)), names[i])) {
        reporter.Say(Where(1, first, "入力の文字コードにないバイトがあります",
                           std::string("bytes that are not ") + EncodingName(encoding)));
        return kExitUsage;
      }
    }
    if (!options.column.empty()) {
      const std::u16string wanted = Utf8ToUtf16(options.column);
      size_t found = 0;
      while (found < names.size() && names[found] != wanted)
        ++found;
      if (found == names.size()) {
        const std::optional<size_t> number = ColumnNumber(options.column);
        found = number ? *number - 1 : SIZE_MAX;
      }
      if (found >= names.size()) {
        reporter.Say(NoSuchColumn(options.column, names));
        return kExitUsage;
      }
      column = found;
    }
    std::string header = first.raw;
    if (!header_codec.SameEncoding()) {
      std::u16string text;
      header_codec.Decode(first.raw, text);
      if (!header_codec.Encode(text, header)) {
        reporter.Say(Where(
            1, first, "出力の文字コードで書けない文字があります",
            std::string("a character that cannot be written in ") + EncodingName(output_encoding)));
        return kExitUsage;
      }
    }
    for (const std::string* name : {&options.reading_column, &options.romaji_column,
                                    options.status_column ? &*options.status_column : nullptr}) {
      if (!name)
        continue;
      std::string encoded;
      header_codec.Encode(Utf8ToUtf16(*name), encoded);
      header += ',';
      csv::AppendField(header, encoded);
    }
    header += first.line_end;
    if (!out.Write(header))
      return kExitUsage;
    ++number;
  } else if (!options.column.empty()) {
    const std::optional<size_t> number = ColumnNumber(options.column);
    if (!number) {
      reporter.Say(
          "--no-header では --column に列の番号 (1 から) を指定します"
          " (--column needs a number with --no-header)");
      return kExitUsage;
    }
    column = *number - 1;
  }

  const size_t jobs = options.jobs;
  std::vector<std::unique_ptr<IFELanguage>> services;
  std::vector<std::unique_ptr<CsvConverter>> converters;
  for (size_t w = 0; w < jobs; ++w)
    converters.push_back(
        std::make_unique<CsvConverter>(options, column, encoding, output_encoding));
  const auto work = [&](size_t worker, CsvBatch& batch) {
    BatchResult result;
    result.records = batch.count;
    result.bytes = batch.bytes;
    for (size_t i = 0; i < batch.count; ++i) {
      if (!converters[worker]->Convert(*services[worker], batch.records[i], batch.first_number + i,
                                       result)) {
        break;
      }
    }
    return result;
  };
  Writer writer(out, reporter);
  std::unique_ptr<OrderedWorkers<CsvBatch, BatchResult>> pool;
  CsvBatch batch;
  batch.first_number = number;
  std::uint64_t batched = consumed;
  bool go_on = true;
  bool unavailable = false;
  // Swaps `record` into the batch (taking back an old record's buffers).
  const auto add = [&](csv::Record& record) {
    if (batch.count == batch.records.size())
      batch.records.emplace_back();
    std::swap(batch.records[batch.count++], record);
  };
  const auto push = [&] {
    if (batch.count == 0)
      return;
    if (!pool) {
      if (!MakeServices(factory, jobs, services, reporter)) {
        unavailable = true;
        go_on = false;
        return;
      }
      pool = std::make_unique<OrderedWorkers<CsvBatch, BatchResult>>(
          jobs, work, [&](BatchResult& r) { return writer.Take(r); }, [&] { writer.Idle(); });
    }
    const size_t next = batch.first_number + batch.count;
    batch.bytes = consumed - batched;
    batched = consumed;
    go_on = pool->Push(std::move(batch));
    if (!pool->TakeSpare(batch))
      batch = CsvBatch{};
    batch.count = 0;
    batch.first_number = next;
  };
  if (!options.header)
    add(first);
  csv::Record record;
  while (go_on) {
    if (!reader.Next(record)) {
      if (!more)
        break;
      // About to read: first hand on what is there when the producer makes us wait.
      if (in.WouldWait()) {
        push();
        if (pool)
          pool->BeforeWait();
        if (!go_on)
          break;
      }
      more = in.Read(pending);
      reader.Feed(pending);
      pending.clear();
      if (!more)
        reader.Finish();
      continue;
    }
    consumed += record.raw.size() + record.line_end.size();
    add(record);
    if (batch.count >= kBatchRecords || consumed - batched >= kBatchBytes)
      push();
  }
  if (go_on)
    push();
  if (pool)
    pool->Finish();
  if (unavailable)
    return kExitServiceUnavailable;
  if (in.failed())
    return read_failed();
  return writer.status();
}

}  // namespace tsuzurion
