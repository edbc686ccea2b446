// How a CSV input is read and its output laid out: the encodings (told, or chosen from the
// opening bytes) and what the header decides (the column to convert, the header line written),
// each a function of its own; and the codec the records go through.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/batch.h"
#include "cli/csv_reader.h"
#include "cli/stream_io.h"
#include "text/codec.h"

namespace tsuzurion {

const char* EncodingName(TextEncoding encoding);

// A record's place in a message: "記録 3 (5 行目): … (record 3, line 5: …)".
std::string RecordMessage(size_t number, const csv::Record& record, std::string_view ja,
                          std::string_view en);

// The message for a record longer than `limit` bytes: whatever --on-error says, the run stops.
std::string TooLongMessage(size_t number, const csv::Record& record, size_t limit);

// The input's and the output's encoding, one object per thread.
class CsvCodec {
 public:
  CsvCodec(TextEncoding in, TextEncoding out) : in_(in), out_(out) {}
  // False when `bytes` are not text in the input's encoding.
  bool Decode(std::string_view bytes, std::u16string& text);
  // False when `text` holds a character the output's encoding cannot hold.
  bool Encode(std::u16string_view text, std::string& bytes);
  // True when `bytes` are text in the input's encoding.
  bool Valid(std::string_view bytes);
  // `bytes` of the input's encoding in the output's; false when they cannot be read or written.
  bool Reencode(std::string_view bytes, std::string& out);
  bool SameEncoding() const { return in_ == out_; }
  TextEncoding in() const { return in_; }
  TextEncoding out() const { return out_; }

 private:
  TextEncoding in_, out_;
  Cp932Codec cp932_;
  std::u16string scratch_;
};

struct CsvEncodings {
  TextEncoding in = TextEncoding::Utf8;
  TextEncoding out = TextEncoding::Utf8;
  bool bom = false;        // the UTF-8 input opens with a byte-order mark, which no record holds
  bool write_bom = false;  // the output opens with one
  bool bare_cr = false;    // lines end in a CR alone: no LF in the opening, but a CR
};

// Reads the opening of `in` into `opening` and chooses the encodings and line ends from it (the
// encodings unless told). The opening reaches the first LF at least; then, with the input's
// encoding told, it is what is ready; else 64 KiB, or less once it holds enough non-ASCII bytes to
// tell, so that a slow producer's first records need not wait.
// `more`: the input goes on; after a read error in.failed() is true.
CsvEncodings DetectCsvEncoding(Input& in, const BatchOptions& options, std::string& opening,
                               bool& more);

// What the header (or --no-header) decides.
struct CsvLayout {
  size_t column = 0;                   // the column to convert, from 0
  std::optional<size_t> kana_column;   // the column of the records' kana, from 0
  std::string header;                  // the header line to write; empty without a header
  std::optional<std::string> problem;  // a usage error: nothing is to be converted
};

// The layout for a header record `header` (nullptr with --no-header) under `options`.
CsvLayout ResolveHeader(const csv::Record* header, const BatchOptions& options, CsvCodec& codec);

}  // namespace tsuzurion
