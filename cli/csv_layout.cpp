#include "cli/csv_layout.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace tsuzurion {
namespace {

constexpr size_t kDetectBytes = 1 << 16;  // how much input decides the encoding at most
constexpr long kDetectNonAscii = 64;      // or this many bytes outside ASCII

// The 1-based column number `--column` gives; nullopt for anything but digits, for 0 and for a
// number no column can have.
std::optional<size_t> ColumnNumber(std::string_view s) {
  size_t number = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), number);
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || number == 0)
    return std::nullopt;
  return number;
}

// The column `--column` names among the header's `names`: a name first, else a number.
std::optional<size_t> FindColumn(const std::vector<std::u16string>& names,
                                 const std::string& wanted) {
  const auto found = std::find(names.begin(), names.end(), Utf8ToUtf16(wanted));
  if (found != names.end())
    return static_cast<size_t>(found - names.begin());
  const std::optional<size_t> number = ColumnNumber(wanted);
  if (number && *number <= names.size())
    return *number - 1;
  return std::nullopt;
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

CsvLayout Problem(std::string message) {
  CsvLayout layout;
  layout.problem = std::move(message);
  return layout;
}

CsvLayout WithoutHeader(const BatchOptions& options) {
  CsvLayout layout;
  if (!options.kana_column.empty()) {
    const std::optional<size_t> number = ColumnNumber(options.kana_column);
    if (!number) {
      return Problem(
          "--no-header では --kana-column に列の番号 (1 から) を指定します"
          " (--kana-column needs a number with --no-header)");
    }
    layout.kana_column = *number - 1;
  }
  if (options.column.empty())
    return layout;
  const std::optional<size_t> number = ColumnNumber(options.column);
  if (!number) {
    return Problem(
        "--no-header では --column に列の番号 (1 から) を指定します"
        " (--column needs a number with --no-header)");
  }
  layout.column = *number - 1;
  return layout;
}

// The headers of the appended columns, in order.
std::vector<const std::string*> AddedHeaders(const BatchOptions& options) {
  std::vector<const std::string*> headers;
  for (const AddedColumn column : options.columns) {
    switch (column) {
      case AddedColumn::Reading:
        headers.push_back(&options.reading_column);
        break;
      case AddedColumn::Romaji:
        if (options.name_columns) {
          headers.push_back(&options.family_column);
          headers.push_back(&options.given_column);
        } else {
          headers.push_back(&options.romaji_column);
        }
        break;
      case AddedColumn::Status:
        if (options.status_column)
          headers.push_back(&*options.status_column);
        break;
      case AddedColumn::Alternatives:
        headers.push_back(&options.alternatives_column);
        break;
    }
  }
  return headers;
}

}  // namespace

const char* EncodingName(TextEncoding encoding) {
  return encoding == TextEncoding::Cp932 ? "CP932" : "UTF-8";
}

std::string RecordMessage(size_t number, const csv::Record& record, std::string_view ja,
                          std::string_view en) {
  const std::string n = std::to_string(number);
  const std::string line = std::to_string(record.first_line);
  return "記録 " + n + " (" + line + " 行目): " + std::string(ja) + " (record " + n + ", line " +
         line + ": " + std::string(en) + ")";
}

std::string TooLongMessage(size_t number, const csv::Record& record, size_t limit) {
  const std::string mib = std::to_string(limit >> 20);
  return RecordMessage(number, record, "レコードが " + mib + " MiB を超えています",
                       "longer than " + mib + " MiB; --max-record raises the limit");
}

bool CsvCodec::Decode(std::string_view bytes, std::u16string& text) {
  if (in_ == TextEncoding::Cp932)
    return cp932_.Decode(bytes, text);
  if (!IsValidUtf8(bytes))
    return false;
  text = Utf8ToUtf16(bytes);
  return true;
}

bool CsvCodec::Valid(std::string_view bytes) {
  if (in_ == TextEncoding::Utf8)
    return IsValidUtf8(bytes);
  return cp932_.Decode(bytes, scratch_);
}

bool CsvCodec::Reencode(std::string_view bytes, std::string& out) {
  if (SameEncoding()) {
    out.assign(bytes);
    return true;
  }
  return Decode(bytes, scratch_) && Encode(scratch_, out);
}

bool CsvCodec::Encode(std::u16string_view text, std::string& bytes) {
  if (out_ == TextEncoding::Cp932)
    return cp932_.Encode(text, bytes);
  bytes = Utf16ToUtf8(text);
  return true;
}

CsvEncodings DetectCsvEncoding(Input& in, const BatchOptions& options, std::string& opening,
                               bool& more) {
  const auto decided = [&] {
    // The line ends are told by the first: is there an LF before 64 KiB?
    if (opening.find('\n') == std::string::npos && opening.size() < kDetectBytes)
      return false;
    if (options.encoding != TextEncoding::Auto)
      return true;
    const auto non_ascii = std::count_if(opening.begin(), opening.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x80;
    });
    return opening.size() >= kDetectBytes || non_ascii >= kDetectNonAscii;
  };
  more = true;
  while (more && !decided())
    more = in.Read(opening);
  CsvEncodings encodings;
  encodings.in = options.encoding;
  if (encodings.in == TextEncoding::Auto)
    encodings.in = OpeningIsUtf8(opening, !more) ? TextEncoding::Utf8 : TextEncoding::Cp932;
  encodings.out = options.output_encoding.value_or(encodings.in);
  encodings.bom = encodings.in == TextEncoding::Utf8 &&
                  std::string_view(opening).starts_with(kUtf8ByteOrderMark);
  encodings.bare_cr =
      opening.find('\n') == std::string::npos && opening.find('\r') != std::string::npos;
  encodings.write_bom = WritesByteOrderMark(options, encodings.bom, encodings.in, encodings.out);
  return encodings;
}

namespace {

// The header's fields as text; false when the line holds bytes that are not in the input's encoding.
bool DecodeNames(const csv::Record& first, CsvCodec& codec, std::vector<std::u16string>& names) {
  names.assign(first.fields.size(), std::u16string());
  for (size_t i = 0; i < names.size(); ++i) {
    if (!codec.Decode(csv::FieldValue(first.RawField(i)), names[i]))
      return false;
  }
  // The line is copied as it stands, so every byte of it counts, as in a record: a quote inside a
  // field can end a two-byte CP932 character that the unquoted name reads whole.
  std::u16string whole;
  return codec.SameEncoding() ? codec.Valid(first.raw) : codec.Decode(first.raw, whole);
}

// The columns that --column and --kana-column name among the header's `names`; a problem when one
// is not there.
CsvLayout ColumnsNamed(const std::vector<std::u16string>& names, const BatchOptions& options) {
  CsvLayout layout;
  if (!options.column.empty()) {
    const std::optional<size_t> column = FindColumn(names, options.column);
    if (!column)
      return Problem(NoSuchColumn(options.column, names));
    layout.column = *column;
  }
  if (!options.kana_column.empty()) {
    const std::optional<size_t> column = FindColumn(names, options.kana_column);
    if (!column)
      return Problem(NoSuchColumn(options.kana_column, names));
    layout.kana_column = *column;
  }
  return layout;
}

// Into `line`, the header line to write: the header record in the output's encoding, then the
// names of the added columns; the problem when one cannot be written in it.
std::optional<std::string> HeaderLine(const csv::Record& first, const BatchOptions& options,
                                      CsvCodec& codec, std::string& line) {
  line = first.raw;
  if (!codec.SameEncoding()) {
    std::u16string text;
    codec.Decode(first.raw, text);
    if (!codec.Encode(text, line)) {
      return RecordMessage(
          1, first, "出力の文字コードで書けない文字があります",
          std::string("a character that cannot be written in ") + EncodingName(codec.out()));
    }
  }
  for (const std::string* name : AddedHeaders(options)) {
    std::string encoded;
    if (!codec.Encode(Utf8ToUtf16(*name), encoded)) {
      return "見出しの名前を出力の文字コードで書けません: " + *name + " (the column name " + *name +
             " cannot be written in " + EncodingName(codec.out()) + ")";
    }
    line += ',';
    csv::AppendField(line, encoded);
  }
  line += first.line_end;
  return std::nullopt;
}

}  // namespace

CsvLayout ResolveHeader(const csv::Record* header, const BatchOptions& options, CsvCodec& codec) {
  if (!header)
    return WithoutHeader(options);
  const csv::Record& first = *header;
  if (first.too_long)
    return Problem(TooLongMessage(1, first, options.max_record_bytes));
  if (first.unterminated_quote)
    return Problem(RecordMessage(1, first, "引用符が閉じていません", "unterminated quote"));
  std::vector<std::u16string> names;
  if (!DecodeNames(first, codec, names)) {
    return Problem(RecordMessage(1, first, "入力の文字コードにないバイトがあります",
                                 std::string("bytes that are not ") + EncodingName(codec.in())));
  }
  CsvLayout layout = ColumnsNamed(names, options);
  if (layout.problem)
    return layout;
  if (std::optional<std::string> problem = HeaderLine(first, options, codec, layout.header))
    return Problem(std::move(*problem));
  return layout;
}

}  // namespace tsuzurion
