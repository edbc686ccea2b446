// The CSV reader on any bytes: fed whole, and fed in pieces cut where the input's own bytes say,
// it gives the same records; the records' raw bytes and line ends put together give the input
// back; and each field's value written with AppendField reads back as the same value. A plain
// whole-input parse of RFC 4180 gives the same field values. A first byte from 0x80 up reads the
// input with bare CR line ends.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/csv_reader.h"
#include "fuzz_check.h"

namespace {

using tsuzurion::csv::LineEnds;
using tsuzurion::csv::Reader;
using tsuzurion::csv::Record;

std::vector<Record> ReadAll(std::string_view bytes, std::size_t piece, LineEnds ends) {
  Reader reader(ends);
  std::vector<Record> records;
  Record record;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    reader.Feed(bytes.substr(at, piece));
    while (reader.Next(record))
      records.push_back(record);
  }
  reader.Finish();
  while (reader.Next(record))
    records.push_back(record);
  return records;
}

// Field values of every record: quotes open a field only at its start, a doubled quote inside
// quotes is one quote, bytes after a closing quote are kept, a record ends at LF or CR LF outside
// quotes (a lone CR is data, unless `bare_cr`: then it ends the record too).
std::vector<std::vector<std::string>> Reference(std::string_view bytes, bool bare_cr) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false, at_start = true, any = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    any = true;
    if (quoted) {
      if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
        field.push_back('"');
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field.push_back(c);
      }
      continue;
    }
    if (c == '"' && at_start) {
      quoted = true;
      at_start = false;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
      at_start = true;
    } else if (c == '\n' || (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ||
               (c == '\r' && bare_cr)) {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
      fields.push_back(field);
      records.push_back(fields);
      fields.clear();
      field.clear();
      at_start = true;
      any = false;
    } else {
      field.push_back(c);
      at_start = false;
    }
  }
  if (any) {
    fields.push_back(field);
    records.push_back(fields);
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool bare_cr = size > 0 && data[0] >= 0x80;
  const LineEnds ends = bare_cr ? LineEnds::Cr : LineEnds::Lf;
  const std::vector<Record> whole = ReadAll(bytes, bytes.size() + 1, ends);
  const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 7;
  const std::vector<Record> pieces = ReadAll(bytes, piece, ends);
  FUZZ_CHECK(whole.size() == pieces.size());
  std::string joined;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    FUZZ_CHECK(whole[i].raw == pieces[i].raw && whole[i].line_end == pieces[i].line_end);
    FUZZ_CHECK(whole[i].fields.size() == pieces[i].fields.size() && !whole[i].fields.empty());
    joined += whole[i].raw + whole[i].line_end;
  }
  FUZZ_CHECK(joined == bytes);

  const auto expected = Reference(bytes, bare_cr);
  FUZZ_CHECK(expected.size() == whole.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    FUZZ_CHECK(expected[i].size() == whole[i].fields.size());
    for (std::size_t f = 0; f < whole[i].fields.size(); ++f) {
      const std::string value = tsuzurion::csv::FieldValue(whole[i].RawField(f));
      FUZZ_CHECK(value == expected[i][f]);
      std::string written;
      tsuzurion::csv::AppendField(written, value);
      const std::vector<Record> again = ReadAll(written, written.size() + 1, ends);
      // A value with a line break is one quoted field of one record.
      FUZZ_CHECK(again.size() == (written.empty() ? 0u : 1u));
      if (!again.empty()) {
        FUZZ_CHECK(again[0].fields.size() == 1);
        FUZZ_CHECK(tsuzurion::csv::FieldValue(again[0].RawField(0)) == value);
      }
    }
  }
  return 0;
}
