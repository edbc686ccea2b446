// The streaming conversions of tsuzurion-cli: reading and convert over a stream (line by line,
// the batch conversion's own piece path), --lines (TSV) and --csv (the records with a reading and
// a romaji column appended), the last two on several workers with output in input order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/convert_record.h"
#include "cli/stream_io.h"
#include "reading/converter.h"

namespace tsuzurion {

enum class TextEncoding { Auto, Utf8, Cp932 };
enum class OnError { Stop, Skip, Keep };
// The columns --csv appends, in the order --columns gives.
enum class AddedColumn { Reading, Romaji, Status, Alternatives };

struct BatchOptions {
  ConvertOptions convert;
  unsigned jobs = 1;
  // --max-record: a CSV record or a --lines line longer than this is an error that stops the run.
  size_t max_record_bytes = size_t{64} << 20;
  // reading and convert: the length beyond which a line is read in parts.
  size_t line_window = size_t{16} << 20;
  // --csv
  bool header = true;
  std::string column;  // a header name or a 1-based number; empty: the first column
  std::string reading_column = "よみ";
  std::string romaji_column = "ローマ字";
  std::optional<std::string> status_column;  // the header of the status column, when wanted
  TextEncoding encoding = TextEncoding::Auto;
  std::optional<TextEncoding> output_encoding;  // unset: the input's
  OnError on_error = OnError::Stop;
  // --bom / --no-bom: whether UTF-8 output starts with a byte-order mark. Unset: when the input
  // had one, or was CP932 and --output-encoding utf-8 was asked for (as Excel needs).
  std::optional<bool> bom;
  // The columns appended after the record's own; the options' parser fills in the default
  // (reading, romaji, and status with a status column).
  std::vector<AddedColumn> columns;
  std::string alternatives_column = "ほかの読み";
  // --name-columns: the romaji column is two, the family and the given name.
  bool name_columns = false;
  std::string family_column = "姓ローマ字";
  std::string given_column = "名ローマ字";
  // --kana-column: the column that holds each record's kana (a header name or a 1-based
  // number); empty: none.
  std::string kana_column;
};

// Each returns the exit status; messages go through `reporter`.
// A line longer than `window` bytes is read in parts cut where the reading's pieces end, with
// the same output as the whole, so that memory stays flat however long the line.
int StreamText(bool romanize, const ConvertOptions& options, size_t window, Input& in, Output& out,
               Reporter& reporter, const ConverterSources& sources);
int ConvertLines(const BatchOptions& options, Input& in, Output& out, Reporter& reporter,
                 const ConverterSources& sources);
// romaji: readings romanized as they arrive, in blocks of whole lines (a reading matters only
// within its line, so a block gives what the whole input would), so that memory stays flat
// however long the input; a single line is held whole, and one longer than `line_limit` bytes
// stops the run.
int RomanizeStream(const ConvertOptions& options, const UserDictionary& dictionary,
                   size_t line_limit, Input& in, Output& out, Reporter& reporter);
int ConvertCsv(const BatchOptions& options, Input& in, Output& out, Reporter& reporter,
               const ConverterSources& sources);

}  // namespace tsuzurion
