// CSV records (RFC 4180) read from bytes as they arrive, each kept as its raw bytes with the
// ranges of its fields, so that a record can be written back byte for byte. Works on any
// encoding whose bytes for the comma, the double quote, CR and LF mean only those characters
// (UTF-8, code page 932). A record ends at LF or CRLF outside quotes, and a CR alone is data;
// files whose lines end in a CR alone (old Mac spreadsheets) are read with LineEnds::Cr.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzurion::csv {

struct Field {
  size_t begin = 0;  // byte range in Record::raw
  size_t end = 0;
};

struct Record {
  std::string raw;                  // the record's bytes without its line end
  std::string line_end;             // "\r\n", "\n", or "" for a last record without one
  std::vector<Field> fields;        // at least one
  bool unterminated_quote = false;  // the input ended inside a quoted field
  bool too_long = false;            // the record passed the reader's limit: `raw` is its front
  size_t first_line = 1;            // line of the input where the record starts

  std::string_view RawField(size_t i) const {
    return std::string_view(raw).substr(fields[i].begin, fields[i].end - fields[i].begin);
  }
  // An empty line: no bytes before its line end.
  bool Blank() const { return raw.empty() && !line_end.empty(); }
  // The record's size in the input.
  size_t Bytes() const { return raw.size() + line_end.size(); }
};

// The value of a raw field: a quoted field without its quotes and with each doubled quote made
// one; bytes after the closing quote are kept as they are, as spreadsheets do.
std::string FieldValue(std::string_view raw_field);

// A field as written: quoted (with doubled quotes) only when it holds a comma, a double quote,
// CR or LF.
void AppendField(std::string& out, std::string_view value);

enum class LineEnds {
  Lf,  // LF or CRLF
  Cr,  // also a CR alone
};

class Reader {
 public:
  using RecordType = Record;

  static constexpr size_t kUnbounded = static_cast<size_t>(-1);

  // `limit`: a record longer than this many bytes is the last one, marked too long.
  explicit Reader(LineEnds line_ends = LineEnds::Lf, size_t limit = kUnbounded)
      : cr_ends_(line_ends == LineEnds::Cr), limit_(limit) {}

  // Takes the next bytes of the input; records they complete become available to Next.
  void Feed(std::string_view bytes);
  // The input has ended: the record in progress (if any bytes began it) becomes available.
  void Finish();
  // Swaps the next complete record into `record` (whose buffers the reader uses again); false
  // when none is ready.
  bool Next(Record& record);
  // A record passed the limit: no more records come.
  bool Stopped() const { return stopped_; }

 private:
  enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
  void Byte(char c);
  void EndField();
  void EndRecord(std::string_view line_end);

  bool cr_ends_;
  size_t limit_;
  bool stopped_ = false;
  State state_ = State::FieldStart;
  bool pending_cr_ = false;  // a CR outside quotes, waiting to see whether LF follows
  size_t field_begin_ = 0;
  size_t line_ = 1;
  Record current_;
  std::vector<Record> ready_;  // [next_ready_, ready_end_) are complete
  size_t next_ready_ = 0;
  size_t ready_end_ = 0;
};

}  // namespace tsuzurion::csv
