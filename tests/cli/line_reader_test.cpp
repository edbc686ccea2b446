// The line reader: fed whole or in pieces of every size, it gives the same lines, each with its
// line break, and the last line without one once the input ends.
#include "cli/line_reader.h"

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
