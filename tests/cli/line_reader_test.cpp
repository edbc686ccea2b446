// The line reader: fed whole or in pieces of every size, it gives the same lines, each with its
// line break, and the last line without one once the input ends.
#include "cli/line_reader.h"

#include "text/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsuzurion {
namespace {

std::vector<std::string> ReadLines(std::string_view input, size_t piece) {
  LineReader reader;
  std::vector<std::string> lines;
  TextLine line;
  for (size_t at = 0; at < input.size(); at += piece) {
    reader.Feed(input.substr(at, piece));
    while (reader.Next(line))
      lines.push_back(line.bytes);
  }
  reader.Finish();
  while (reader.Next(line))
    lines.push_back(line.bytes);
  return lines;
}

TEST(LineReader, SameLinesHoweverTheInputIsCut) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {"", {}},
      {"\n", {"\n"}},
      {"a\nbc\n", {"a\n", "bc\n"}},
      {"a\nbc", {"a\n", "bc"}},
      {"\n\n\n", {"\n", "\n", "\n"}},
      // A CR is part of its line; only LF ends one.
      {"a\r\nb\rc\n", {"a\r\n", "b\rc\n"}},
      {"東京\n大阪", {"東京\n", "大阪"}},
      // A long line after short ones, and short ones after it.
      {"x\n" + std::string(300, 'y') + "\nz\n", {"x\n", std::string(300, 'y') + "\n", "z\n"}},
  };
  for (const Case& c : kCases) {
    for (size_t piece = 1; piece <= c.input.size() + 1; ++piece) {
      SCOPED_TRACE(c.input + " in pieces of " + std::to_string(piece));
      EXPECT_EQ(ReadLines(c.input, piece), c.lines);
    }
  }
}

// With a window, a long line comes in parts cut between characters; put together, they give the
// line, and the part that ends it is not marked partial (an empty one after a line cut at the very
// end of the input).
TEST(LineReader, LongLinesComeInPartsThatMakeTheLine) {
  const std::string kInputs[] = {"ab\nあいうえおかきくけこ\nc", "あいうえおかきくけこ",
                                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n", "\n\n"};
  for (const std::string& input : kInputs) {
    for (size_t piece = 1; piece <= input.size(); ++piece) {
      SCOPED_TRACE(input + " in pieces of " + std::to_string(piece));
      LineReader reader(7);
      std::vector<std::string> lines(1);
      TextLine line;
      const auto drain = [&] {
        while (reader.Next(line)) {
          EXPECT_TRUE(IsValidUtf8(line.bytes)) << line.bytes;
          lines.back() += line.bytes;
          if (!line.partial)
            lines.emplace_back();
        }
      };
      for (size_t at = 0; at < input.size(); at += piece) {
        reader.Feed(std::string_view(input).substr(at, piece));
        drain();
      }
      reader.Finish();
      drain();
      EXPECT_EQ(lines.back(), "") << "no part left open";
      lines.pop_back();
      EXPECT_EQ(lines, ReadLines(input, input.size()));
    }
  }
}

TEST(LineReader, LineLongerThanTheLimitIsTheLast) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;  // the last one too long when `too_long`
    bool too_long;
  };
  const Case kCases[] = {
      {"abcd\nefghijkl\nmn\n", {"abcd\n", "efghi"}, true},
      {"abcd\nefghi\n", {"abcd\n", "efghi"}, true},  // the limit counts the line break
      {"abcd\nefgh\n", {"abcd\n", "efgh\n"}, false},
      {"abcdefghij", {"abcde"}, true},
  };
  for (const Case& c : kCases) {
    for (size_t piece = 1; piece <= c.input.size(); ++piece) {
      SCOPED_TRACE(c.input + " in pieces of " + std::to_string(piece));
      LineReader reader(LineReader::kUnbounded, 5);
      std::vector<std::string> lines;
      bool too_long = false;
      TextLine line;
      for (size_t at = 0; at < c.input.size() && !reader.Stopped(); at += piece) {
        reader.Feed(std::string_view(c.input).substr(at, piece));
        while (reader.Next(line)) {
          lines.push_back(line.bytes);
          too_long = too_long || line.too_long;
        }
      }
      reader.Finish();
      while (reader.Next(line)) {
        lines.push_back(line.bytes);
        too_long = too_long || line.too_long;
      }
      EXPECT_EQ(lines, c.lines);
      EXPECT_EQ(too_long, c.too_long);
    }
  }
}

TEST(LineReader, TextIsTheLineWithoutItsBreak) {
  struct Case {
    std::string bytes, text;
  };
  const Case kCases[] = {
      {"abc\n", "abc"}, {"abc\r\n", "abc"}, {"abc", "abc"},   {"abc\r", "abc"},
      {"\r\n", ""},     {"a\rb\n", "a\rb"}, {"\r\r\n", "\r"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(TextLine{c.bytes}.Text(), c.text);
  }
}

}  // namespace
}  // namespace tsuzurion
