// The guarded data-file reader: only regular files, never more than the cap, lines walked once.
#include "sources/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace tsuzurion {
namespace {

std::string TempPath(const char* name) {
  return testing::TempDir() + "/" + name + std::to_string(getpid());
}

TEST(DataFile, ReadsRegularFilesAndRefusesEverythingElse) {
  const std::string small = TempPath("small");
  std::ofstream(small, std::ios::binary) << "abc\n";
  const std::string fifo = TempPath("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    size_t cap;
    DataFileStatus status;
    std::string bytes;
  };
  const Case kCases[] = {
      {small, kMaxDataFileBytes, DataFileStatus::Read, "abc\n"},
      {small, 4, DataFileStatus::Read, "abc\n"},
      {small, 3, DataFileStatus::TooLarge, ""},
      {TempPath("absent"), kMaxDataFileBytes, DataFileStatus::Missing, ""},
      // A FIFO with no writer would block a plain open and read for ever.
      {fifo, kMaxDataFileBytes, DataFileStatus::NotRegularFile, ""},
      // Endless bytes: never read into memory.
      {"/dev/zero", kMaxDataFileBytes, DataFileStatus::NotRegularFile, ""},
      {testing::TempDir(), kMaxDataFileBytes, DataFileStatus::NotRegularFile, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    const DataFile file = ReadDataFile(c.path, c.cap);
    EXPECT_EQ(file.status, c.status);
    EXPECT_EQ(file.bytes, c.bytes);
  }
  std::remove(small.c_str());
  std::remove(fifo.c_str());
}

TEST(DataFile, StampChangesWithTheFile) {
  const std::string path = TempPath("stamp");
  std::ofstream(path, std::ios::binary) << "one";
  const std::optional<FileStamp> before = StampOf(path);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->size, 3u);
  std::ofstream(path, std::ios::binary | std::ios::app) << "two";
  EXPECT_NE(StampOf(path), before);
  EXPECT_FALSE(StampOf(TempPath("absent")));
  EXPECT_FALSE(StampOf("/dev/null"));
  std::remove(path.c_str());
}

TEST(DataFile, LinesWithoutTheirBreaks) {
  struct Case {
    std::string_view text;
    std::vector<std::string_view> lines;
  };
  const Case kCases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      // A CR alone is part of its line.
      {"a\rb\n", {"a\rb"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text));
    std::vector<std::string_view> lines;
    ForEachLine(c.text, [&](std::string_view line) { lines.push_back(line); });
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(DataFile, CutAfterLineFeeds) {
  struct Case {
    std::string_view text;
    size_t parts;
    std::vector<std::string_view> pieces;
  };
  const Case kCases[] = {
      {"", 4, {}},
      {"abc", 4, {"abc"}},
      {"a\nb\nc\nd\n", 2, {"a\nb\nc\n", "d\n"}},
      // More parts than lines: a line each; a last line without its break is a piece too.
      {"a\nb\nc", 10, {"a\n", "b\n", "c"}},
      // A long line is never cut inside.
      {"aaaaaaaa\nb\n", 4, {"aaaaaaaa\n", "b\n"}},
      {"a\r\nb\r\n", 3, {"a\r\n", "b\r\n"}},
      {"a\nb\n", 0, {"a\nb\n"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.parts));
    EXPECT_EQ(CutAfterLines(c.text, c.parts), c.pieces);
  }
}

TEST(DataFile, DecodesBothEucEncodings) {
  struct Case {
    std::string bytes;
    EucEncoding encoding;
    std::u16string text;
  };
  const Case kCases[] = {
      {"\xa4\xa2\xb0\xa1", EucEncoding::Jis2004, u"あ亜"},
      // One character of JIS X 0213, two code points: a kana with a semi-voiced mark.
      {"\xa4\xf7", EucEncoding::Jis2004, u"か\u309A"},
      // A byte that starts no character, and a sequence cut at the end.
      {"\xa4\xa2\xff\xa4", EucEncoding::Jis2004, u"あ\uFFFD\uFFFD"},
      {"\xa4\xa2\x8e\xb1", EucEncoding::Jp, u"あｱ"},
      // JIS X 0212 in EUC-JP.
      {"\x8f\xb0\xa1", EucEncoding::Jp, u"丂"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("row " + std::to_string(&c - kCases));
    EXPECT_EQ(DecodeEuc(c.bytes, c.encoding), c.text);
  }
}

}  // namespace
}  // namespace tsuzurion
