// The CSV reader: hand-picked records, and a whole-text reference parser compared with the
// streaming reader fed in random pieces. Links the reader alone.
#include "cli/csv_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tsuzurion::csv {
namespace {

// Owns copies of a record's parts, so records gathered earlier stay valid while the reader goes
// on. Equality compares each member, so a wrong line number or line end fails a case just as a
// wrong value does.
struct Parsed {
  std::vector<std::string> values;
  std::string raw, line_end;
  bool unterminated = false;
  size_t first_line = 0;
  bool operator==(const Parsed&) const = default;
};

// With seed 0 the input goes in as one piece; another seed cuts it into pieces of 1 to 7 bytes,
// the same cuts for the same seed. Draining after each Feed means a record may be split over
// several calls and must still come out once and whole. Empty input skips the loop and meets only
// Finish.
std::vector<Parsed> ReadAll(std::string_view input, size_t piece_seed = 0,
                            LineEnds line_ends = LineEnds::Lf) {
  Reader reader(line_ends);
  std::mt19937 rng(static_cast<unsigned>(piece_seed));
  std::vector<Parsed> out;
  Record r;
  const auto drain = [&] {
    while (reader.Next(r)) {
      Parsed p{{}, r.raw, r.line_end, r.unterminated_quote, r.first_line};
      for (size_t i = 0; i < r.fields.size(); ++i)
        p.values.push_back(FieldValue(r.RawField(i)));
      out.push_back(p);
    }
  };
  for (size_t at = 0; at < input.size();) {
    // The piece may reach past the end: substr shortens it, and `at` then passes size(), which
    // ends the loop.
    const size_t n = piece_seed ? 1 + rng() % 7 : input.size();
    reader.Feed(input.substr(at, n));
    at += n;
    drain();
  }
  // A last record without a line break, such as "a", can be settled only by the end of the input,
  // so the second drain has to follow Finish.
  reader.Finish();
  drain();
  return out;
}

// The same grammar read over the whole text at once, field by field.
std::vector<Parsed> Reference(std::string_view s) {
  std::vector<Parsed> out;
  size_t i = 0;
  size_t line = 1;
  while (i < s.size()) {
    Parsed p;
    p.first_line = line;
    const size_t start = i;
    for (;;) {  // one field
      std::string value;
      if (i < s.size() && s[i] == '"') {
        size_t j = i + 1;
        for (;;) {
          // Here j equals s.size(), so the loops below stop at once and the open field takes the
          // rest of the text.
          if (j >= s.size()) {
            p.unterminated = true;
            break;
          }
          // The doubled quote is tested before the single one, or "x,""y""" would close at its
          // first inner quote. In this order it gives x,"y" and only the last quote closes.
          if (s[j] == '"' && j + 1 < s.size() && s[j + 1] == '"') {
            value += '"';
            j += 2;
          } else if (s[j] == '"') {
            ++j;
            break;
          } else {
            // Breaks inside quotes end no record but still move the line count, which sets the
            // next record's first_line.
            if (s[j] == '\n')
              ++line;
            value += s[j++];
          }
        }
        i = j;
      }
      // Runs for unquoted fields and also for bytes after a closing quote, so "ab"c becomes abc.
      // Quotes met here are plain data.
      while (i < s.size() && s[i] != ',' && s[i] != '\n' &&
             !(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) {
        value += s[i++];
      }
      p.values.push_back(value);
      // A comma promises another field even where nothing follows: "a," gives a and an empty
      // value.
      if (i < s.size() && s[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    p.raw = std::string(s.substr(start, i - start));
    if (i < s.size()) {
      // The field loop stops at a CR only when an LF follows, so a CR here means CRLF.
      p.line_end = s[i] == '\r' ? "\r\n" : "\n";
      i += p.line_end.size();
      ++line;
    }
    out.push_back(p);
  }
  return out;
}

TEST(CsvReaderTest, RecordsFieldsAndLineEnds) {
  struct Case {
    const char* input;
    std::vector<Parsed> want;
  };
  const Case kCases[] = {
      {"", {}},
      {"a,b\r\nc,d\n",
       {{{"a", "b"}, "a,b", "\r\n", false, 1}, {{"c", "d"}, "c,d", "\n", false, 2}}},
      {"a", {{{"a"}, "a", "", false, 1}}},
      {"\"x,\"\"y\"\"\",z", {{{"x,\"y\"", "z"}, "\"x,\"\"y\"\"\",z", "", false, 1}}},
      // A line break inside quotes belongs to the field; the next record starts two lines on.
      {"\"1\r\n2\",b\r\nc\n",
       {{{"1\r\n2", "b"}, "\"1\r\n2\",b", "\r\n", false, 1}, {{"c"}, "c", "\n", false, 3}}},
      {"a,\n", {{{"a", ""}, "a,", "\n", false, 1}}},
      {"\n\n", {{{""}, "", "\n", false, 1}, {{""}, "", "\n", false, 2}}},
      // A lone CR is data.
      {"a\rb\n", {{{"a\rb"}, "a\rb", "\n", false, 1}}},
      {"a\r", {{{"a\r"}, "a\r", "", false, 1}}},
      {"\"open,\nstill", {{{"open,\nstill"}, "\"open,\nstill", "", true, 1}}},
      // Bytes after a closing quote stay in the field, as spreadsheets read them.
      {"\"ab\"c,d\n", {{{"abc", "d"}, "\"ab\"c,d", "\n", false, 1}}},
      {"a\"b,c\n", {{{"a\"b", "c"}, "a\"b,c", "\n", false, 1}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ReadAll(c.input), c.want);
    EXPECT_EQ(ReadAll(c.input, 7), c.want) << "fed in small pieces";
  }
}

TEST(CsvReaderTest, BareCrEndsRecordsWhereTheFileHasNoLf) {
  struct Case {
    const char* input;
    std::vector<Parsed> want;
  };
  const Case kCases[] = {
      {"a,b\rc\r", {{{"a", "b"}, "a,b", "\r", false, 1}, {{"c"}, "c", "\r", false, 2}}},
      {"a\rb", {{{"a"}, "a", "\r", false, 1}, {{"b"}, "b", "", false, 2}}},
      {"\r\ra\r",
       {{{""}, "", "\r", false, 1}, {{""}, "", "\r", false, 2}, {{"a"}, "a", "\r", false, 3}}},
      // Inside quotes a CR is data and counts as a line.
      {"\"x\ry\",1\rz\r",
       {{{"x\ry", "1"}, "\"x\ry\",1", "\r", false, 1}, {{"z"}, "z", "\r", false, 3}}},
      // A CRLF still ends a record once.
      {"a\r\nb\r", {{{"a"}, "a", "\r\n", false, 1}, {{"b"}, "b", "\r", false, 2}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ReadAll(c.input, 0, LineEnds::Cr), c.want);
    EXPECT_EQ(ReadAll(c.input, 7, LineEnds::Cr), c.want) << "fed in small pieces";
  }
}

TEST(CsvReaderTest, AppendFieldQuotesOnlyWhereNeeded) {
  struct Case {
    const char* value;
    const char* written;
  };
  const Case kCases[] = {
      {"", ""},
      {"YAMADA", "YAMADA"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"1\n2", "\"1\n2\""},
      {"1\r2", "\"1\r2\""},
      {"やまだ", "やまだ"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    std::string out;
    AppendField(out, c.value);
    EXPECT_EQ(out, c.written);
    // Reading the written form back must give the value again, whether or not it was quoted.
    EXPECT_EQ(FieldValue(out), c.value);
  }
}

TEST(CsvReaderTest, MatchesTheReferenceOnRandomInputs) {
  // Quotes and line-break bytes come both alone and in pairs, so neighbours often form the
  // ambiguous sequences. The multi-byte entries, one of them not valid UTF-8, can be cut by a
  // piece boundary.
  const std::vector<std::string> alphabet = {"a",  ",",    "\"",           "\"\"",     "\r",
                                             "\n", "\r\n", "\xE3\x81\x82", "\x82\xA0", " "};
  std::mt19937 rng(20240614);
  for (int round = 0; round < 20000; ++round) {
    std::string input;
    for (size_t n = rng() % 24; n > 0; --n)
      input += alphabet[rng() % alphabet.size()];
    SCOPED_TRACE(::testing::PrintToString(input));
    // Adding one keeps the seed away from 0, which would feed the input whole.
    const std::vector<Parsed> got = ReadAll(input, round + 1);
    ASSERT_EQ(got, Reference(input));
    // Every byte comes back: the records and their line ends make the input again.
    std::string rebuilt;
    for (const Parsed& p : got)
      rebuilt += p.raw + p.line_end;
    ASSERT_EQ(rebuilt, input);
  }
}

}  // namespace
}  // namespace tsuzurion::csv
