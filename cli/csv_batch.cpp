#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_pump.h"
#include "cli/cli.h"
#include "cli/csv_layout.h"
#include "cli/csv_reader.h"
#include "reading/converter.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

// A record of --csv: the record as it came (re-encoded when the encodings differ), then the
// columns asked for (reading, romaji or the family and given name, status, other readings); or,
// for a bad record, what --on-error says.
class CsvConverter {
 public:
  CsvConverter(const BatchOptions& options, const CsvLayout& layout, const CsvEncodings& encodings)
      : options_(options),
        column_(layout.column),
        kana_column_(layout.kana_column),
        codec_(encodings.in, encodings.out) {}

  bool Convert(Converter& converter, const csv::Record& record, size_t number,
               BatchResult& result) {
    if (record.Blank()) {
      result.out += record.line_end;
      return true;
    }
    if (record.too_long) {
      result.messages.push_back(TooLongMessage(number, record, options_.max_record_bytes));
      result.Raise(kExitUsage);
      return false;
    }
    std::string problem = DecodeFields(record, number);
    if (problem.empty()) {
      if (kana_column_)
        ConvertRecordWithKana(converter, text_, kana_, options_.convert, converted_);
      else
        ConvertRecord(converter, text_, options_.convert, converted_);
      if (converted_.stop) {
        result.messages.push_back(Utf16ToUtf8(converted_.stop_message));
        result.Raise(kExitDictionaryStopped);
        return false;
      }
      problem = WriteConverted(record, number, result);
      if (problem.empty())
        return true;
    }
    return Bad(record, number, std::move(problem), result);
  }

 private:
  // The field to convert (and the kana field) decoded, the whole record checked or decoded too;
  // what is wrong with the record, empty when nothing is.
  std::string DecodeFields(const csv::Record& record, size_t number) {
    if (record.unterminated_quote)
      return RecordMessage(number, record, "引用符が閉じていません", "unterminated quote");
    if (const size_t needed = std::max(column_, kana_column_.value_or(0));
        record.fields.size() <= needed) {
      return RecordMessage(number, record, "変換する列がありません",
                           "no column " + std::to_string(needed + 1) + ", the record has " +
                               std::to_string(record.fields.size()) + " fields");
    }
    if (!codec_.Decode(csv::FieldValue(record.RawField(column_)), text_) ||
        (kana_column_ && !codec_.Decode(csv::FieldValue(record.RawField(*kana_column_)), kana_)) ||
        !(codec_.SameEncoding() ? codec_.Valid(record.raw) : codec_.Decode(record.raw, whole_))) {
      // Every field counts, converted or not: a record is text in the input's encoding.
      return RecordMessage(number, record, "入力の文字コードにないバイトがあります",
                           std::string("bytes that are not ") + EncodingName(codec_.in()));
    }
    return {};
  }

  // The converted record's row and messages; what is wrong, empty when nothing is: the output's
  // encoding may not hold the added fields or the record.
  std::string WriteConverted(const csv::Record& record, size_t number, BatchResult& result) {
    std::string passed;
    if (!EncodeAdded() || (!codec_.SameEncoding() && !codec_.Encode(whole_, passed))) {
      return RecordMessage(
          number, record, "出力の文字コードで書けない文字があります",
          std::string("a character that cannot be written in ") + EncodingName(codec_.out()));
    }
    Report(number, record, result);
    result.out += codec_.SameEncoding() ? record.raw : passed;
    Append(result.out, CodeName(converted_.code));
    result.out += record.line_end;
    return {};
  }

  // The converted record's added fields in the output's encoding; false when one cannot be.
  bool EncodeAdded() {
    const RecordResult& r = converted_;
    if (options_.name_columns) {
      if (!codec_.Encode(r.family, family_) || !codec_.Encode(r.given, given_))
        return false;
    } else if (!codec_.Encode(r.romaji, romaji_)) {
      return false;
    }
    return codec_.Encode(ReadingColumnText(r.reading, options_.convert), reading_) &&
           codec_.Encode(r.alternatives, alternatives_);
  }

  // The messages of a converted record: a piece without a reading, kanji left unread.
  void Report(size_t number, const csv::Record& record, BatchResult& result) const {
    if (converted_.code == RecordCode::NoReading) {
      result.messages.push_back(
          RecordMessage(number, record, "変換文字が長すぎます", "a piece had no reading"));
      result.Raise(kExitNoReading);
    }
    if (converted_.code == RecordCode::UnreadKanji) {
      const std::string unread = Utf16ToUtf8(converted_.unread);
      result.messages.push_back(RecordMessage(number, record, "読めない文字があります: " + unread,
                                              "no reading for " + unread));
      result.Raise(kExitNoReading);
    } else if (!converted_.guessed.empty()) {
      const std::string guessed = Utf16ToUtf8(converted_.guessed);
      result.messages.push_back(RecordMessage(number, record, "読みを推測しました: " + guessed,
                                              "guessed a reading for " + guessed));
    }
  }

  // A record that cannot be converted: stops the run, or is skipped or kept as --on-error says.
  bool Bad(const csv::Record& record, size_t number, std::string problem, BatchResult& result) {
    result.messages.push_back(std::move(problem));
    switch (options_.on_error) {
      case OnError::Stop:
        result.Raise(kExitUsage);
        return false;
      case OnError::Skip:
        break;
      case OnError::Keep:
        // Kept in the output's encoding like every other record, or not at all: never a mix.
        if (!codec_.Reencode(record.raw, kept_)) {
          result.messages.push_back(RecordMessage(
              number, record, "出力の文字コードにできないため書きません",
              std::string("not kept: it cannot be written in ") + EncodingName(codec_.out())));
          break;
        }
        result.out += kept_;
        if (!record.unterminated_quote) {
          reading_.clear();
          romaji_.clear();
          family_.clear();
          given_.clear();
          alternatives_.clear();
          Append(result.out, "error");
        }
        result.out += record.line_end;
        break;
    }
    result.Raise(kExitNoReading);
    return true;
  }

  // The added fields, each after a comma, as the header lists them.
  void Append(std::string& out, std::string_view code) const {
    const auto field = [&out](std::string_view value) {
      out += ',';
      csv::AppendField(out, value);
    };
    for (const AddedColumn column : options_.columns) {
      switch (column) {
        case AddedColumn::Reading:
          field(reading_);
          break;
        case AddedColumn::Romaji:
          if (options_.name_columns) {
            field(family_);
            field(given_);
          } else {
            field(romaji_);
          }
          break;
        case AddedColumn::Status:
          if (options_.status_column) {
            out += ',';
            out += code;
          }
          break;
        case AddedColumn::Alternatives:
          field(alternatives_);
          break;
      }
    }
  }

  const BatchOptions& options_;
  size_t column_;
  std::optional<size_t> kana_column_;
  CsvCodec codec_;
  std::u16string text_, kana_, whole_;
  std::string reading_, romaji_, family_, given_, alternatives_, kept_;
  RecordResult converted_;
};

}  // namespace

int ConvertCsv(const BatchOptions& options, Input& in, Output& out, Reporter& reporter,
               const ConverterSources& sources) {
  std::string opening;
  bool more = true;
  const CsvEncodings encodings = DetectCsvEncoding(in, options, opening, more);
  if (in.failed()) {
    reporter.Say(kReadProblem);
    return kExitUsage;
  }
  if (options.bom == true && encodings.out != TextEncoding::Utf8) {
    reporter.Say("--bom は UTF-8 の出力にだけ付けられます (--bom needs UTF-8 output)");
    return kExitUsage;
  }
  const size_t skipped = encodings.bom ? kUtf8ByteOrderMark.size() : 0;
  RecordStream<csv::Reader> stream(
      in,
      csv::Reader(encodings.bare_cr ? csv::LineEnds::Cr : csv::LineEnds::Lf,
                  options.max_record_bytes),
      std::string_view(opening).substr(skipped), more, skipped);
  opening.clear();
  csv::Record first;
  if (!stream.Next(first)) {
    if (!stream.failed())
      return kExitOk;
    reporter.Say(kReadProblem);
    return kExitUsage;
  }
  CsvCodec header_codec(encodings.in, encodings.out);
  const CsvLayout layout = ResolveHeader(options.header ? &first : nullptr, options, header_codec);
  if (layout.problem) {
    reporter.Say(*layout.problem);
    return kExitUsage;  // nothing written, not even the byte order mark
  }
  if (encodings.write_bom && !out.Write(kUtf8ByteOrderMark))
    return kExitUsage;
  if (!options.header)
    stream.PutBack(std::move(first));
  else if (!out.Write(layout.header))
    return kExitUsage;
  std::vector<std::unique_ptr<CsvConverter>> converters;
  for (size_t w = 0; w < options.jobs; ++w)
    converters.push_back(std::make_unique<CsvConverter>(options, layout, encodings));
  return PumpBatches(stream, converters, options.header ? 2 : 1, out, reporter, sources);
}

}  // namespace tsuzurion
