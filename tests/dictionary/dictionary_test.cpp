#include "dictionary/dictionary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/executable_path.h"
#include "romaji/romaji.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

namespace fs = std::filesystem;

// Slots as UTF-8 pairs, so that a failure prints readable text.
using Slots = std::vector<std::pair<std::string, std::string>>;

std::u16string U16(const std::string& utf8) {
  return Utf8ToUtf16(utf8);
}
std::string U8(const std::u16string& text) {
  return Utf16ToUtf8(text);
}

std::string DataFile(const std::string& name) {
  return std::string(TSUZURION_TEST_DATA_DIR) + "/" + name;
}

// What the test loaded last; loading empties it first.
UserDictionary loaded;

// The loaded slots up to the last one that holds any text.
Slots LoadedSlots() {
  Slots slots;
  std::size_t used = 0;
  for (std::size_t i = 0; i < loaded.strUserBefore.size(); ++i) {
    if (!loaded.strUserBefore[i].empty() || !loaded.strUserAfter[i].empty())
      used = i + 1;
  }
  for (std::size_t i = 0; i < used; ++i)
    slots.emplace_back(U8(loaded.strUserBefore[i]), U8(loaded.strUserAfter[i]));
  return slots;
}

void FillWithJunk() {
  loaded.strUserBefore.fill(u"JUNK");
  loaded.strUserAfter.fill(u"JUNK");
}

// "K001"="V001" and on, as entries_100.txt holds them.
Slots NumberedEntries(int count) {
  Slots slots;
  for (int i = 1; i <= count; ++i) {
    std::string digits = std::to_string(i);
    digits.insert(0, 3 - digits.size(), '0');
    slots.emplace_back("K" + digits, "V" + digits);
  }
  return slots;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tsuzurion-dict-XXXXXX").string();
    if (const char* made = mkdtemp(pattern.data()))
      path_ = made;
  }
  ~TempDir() { fs::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(GetUserTextTest, LineGivesBeforeAndAfter) {
  struct Case {
    const char* line;
    const char* before;
    const char* after;
  };
  const Case kCases[] = {
      {R"("SATOU"="SATO")", "SATOU", "SATO"},
      {R"("A"="B")", "A", "B"},
      {"", "", ""},
      {R"(")", "", ""},
      {R"("NO SEPARATOR")", "", ""},
      {R"("A" = "B")", "", ""},
      {R"("A"=B)", "", ""},
      // Begins with the separator or with an empty before text: no entry, the after text stays.
      {R"("=")", "", ""},
      {R"("=""")", "", "\""},
      {R"("="X")", "", "X"},
      {R"(""="X")", "", "X"},
      {R"(""=")", "", ""},
      {R"("="="=")", "", "=\"="},
      // Not opened by a double quote, leading blank included.
      {R"( "A"="B")", "", "B"},
      {R"(A"="B")", "", "B"},
      // A before text whose line does not close with a quote after the separator.
      {R"("A"="B" )", "A", "B"},  // blanks after the closing quote are ignored
      {"\"A\"=\"B\"\t \t", "A", "B"},
      {R"("A"=" )", "A", ""},
      {R"("A"=")", "A", ""},
      {R"("A"="")", "A", ""},
      {R"("A"="B)", "A", ""},
      // The first separator ends the before text; the after text may hold anything.
      {R"("A"="B"="C")", "A", "B\"=\"C"},
      {R"("A"="B"")", "A", "B\""},
      {R"("""="X")", "\"", "X"},
      {R"("A"B"="C")", "A\"B", "C"},
      // Exact code units: full-width quotes and equals signs are text, not syntax.
      {"\"Ａ\"=\"Ｂ\"", "Ａ", "Ｂ"},
      {"\"A\"＝\"B\"", "", ""},
      {"＂A＂=＂B＂", "", ""},
      {R"("さとう"="サトウ")", "さとう", "サトウ"},
      {R"(" "="_")", " ", "_"},
      {R"("OU"="")", "OU", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(U8(GetUserBefore(U16(c.line))), c.before);
    EXPECT_EQ(U8(GetUserAfter(U16(c.line))), c.after);
  }
}

TEST(LoadUserDictionaryTest, FixtureFilesFillSlots) {
  struct Case {
    const char* file;
    Slots slots;  // every slot after these holds two empty texts
  };
  const Slots kTwoEntries = {{"SATOU", "SATO"}, {"KA", "CA"}};
  const Case kCases[] = {
      {"crlf.txt", kTwoEntries},
      {"cr.txt", kTwoEntries},
      {"lf.txt", kTwoEntries},
      {"no_final_line_end.txt", kTwoEntries},
      {"blank_lines.txt", kTwoEntries},
      {"empty.txt", {}},
      // A blank after the closing quote is ignored; an after text without its closing quote
      // makes no entry (it used to make a deletion).
      {"malformed.txt", {{"SHI", "SI"}, {"CHI", "TI"}}},
      {"leftover_after.txt", {{"SATOU", "SATO"}, {"", "LEFTOVER"}}},
      {"kana_and_full_width.txt",
       {{"さとう", "X"}, {"TOU", "ＴＯ"}, {"SA", "ＳＡ　"}, {"ゃ", "YA"}}},
      {"utf8_no_bom.txt", {{"TOUKYOU", "東京"}, {"ICHI", "①～"}}},
      {"utf8_bom.txt", {{"TOUKYOU", "東京"}, {"ICHI", "①～"}}},
      {"cp932.txt", {{"TOUKYOU", "東京"}, {"ICHI", "①～"}, {"NANA", "㈱№"}}},
      // The last line's closing quote is lost to a cut character: no entry (it used to delete C).
      {"invalid_bytes.txt", {{"A", "\uFFFD"}, {"B", "\uFFFD"}, {"KA", "か"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    FillWithJunk();
    EXPECT_EQ(LoadUserDictionaryFrom(DataFile(c.file), loaded).status, DictionaryFileStatus::Read);
    EXPECT_EQ(LoadedSlots(), c.slots);
  }
}

TEST(LoadUserDictionaryTest, HoldsAtMostOneHundredEntries) {
  const char* const kFiles[] = {"entries_100.txt", "entries_101.txt"};
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    FillWithJunk();
    EXPECT_EQ(LoadUserDictionaryFrom(DataFile(file), loaded).status, DictionaryFileStatus::Read);
    EXPECT_EQ(LoadedSlots(), NumberedEntries(100));
  }
}

TEST(LoadUserDictionaryTest, MissingFileLeavesDictionaryEmpty) {
  TempDir dir;
  FillWithJunk();
  EXPECT_EQ(LoadUserDictionaryFrom(dir.File("user.txt"), loaded).status,
            DictionaryFileStatus::Missing);
  EXPECT_EQ(LoadedSlots(), Slots{});
}

TEST(LoadUserDictionaryTest, UnreadableFileGivesNoEntriesAndSaysWhy) {
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    DictionaryFileStatus status;
    int error;
  };
  const Case kCases[] = {
      {"folder", [](const std::string& path) { fs::create_directory(path); },
       DictionaryFileStatus::NotRegularFile, 0},
      {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       DictionaryFileStatus::NotRegularFile, 0},
      {"device", [](const std::string& path) { fs::create_symlink("/dev/null", path); },
       DictionaryFileStatus::NotRegularFile, 0},
      {"symlink loop", [](const std::string& path) { fs::create_symlink(path, path); },
       DictionaryFileStatus::CannotOpen, ELOOP},
      {"no read permission",
       [](const std::string& path) {
         WriteFile(path, "\"A\"=\"B\"\r\n");
         fs::permissions(path, fs::perms::none);
       },
       DictionaryFileStatus::CannotOpen, EACCES},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) == "no read permission" && geteuid() == 0) {
      continue;  // root reads it anyway
    }
    TempDir dir;
    c.make(dir.File("user.txt"));
    FillWithJunk();
    const DictionaryRead read = LoadUserDictionaryFrom(dir.File("user.txt"), loaded);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(LoadedSlots(), Slots{});
  }
}

// The user is told which file and, where the system gave one, its reason; a file read whole
// gives no message at all.
TEST(DictionaryFileProblemTest, NamesTheFileAndTheSystemsReason) {
  struct Case {
    DictionaryFileStatus status;
    int error;
    const char* says;  // besides the path
  };
  const Case kCases[] = {
      {DictionaryFileStatus::Missing, 0, "見つかりません"},
      {DictionaryFileStatus::NotRegularFile, 0, "通常のファイルではありません"},
      {DictionaryFileStatus::CannotOpen, EACCES, "Permission denied"},
      {DictionaryFileStatus::ReadError, EIO, "Input/output error"},
  };
  const std::string path = "/data/辞書 user.txt";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.says);
    DictionaryRead read;
    read.status = c.status;
    read.error = c.error;
    const std::string message = DictionaryFileProblem(path, read);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
  EXPECT_EQ(DictionaryFileProblem(path, DictionaryRead{}), "");
}

TEST(ParseUserLineTest, TellsEntriesFromLinesThatAreNot) {
  struct Case {
    const char* line;
    UserLineKind kind;
    const char* before;
    const char* after;
  };
  const Case kCases[] = {
      {R"("OU"="O")", UserLineKind::Entry, "OU", "O"},
      {R"("OU"="O" )", UserLineKind::Entry, "OU", "O"},
      {R"("OU"="")", UserLineKind::Entry, "OU", ""},  // a deliberate deletion
      {R"("OU"="" )", UserLineKind::Entry, "OU", ""},
      {R"("OU"="O)", UserLineKind::NoClosingQuote, "", ""},
      {R"("OU"=")", UserLineKind::NoClosingQuote, "", ""},
      {R"("OU"=" )", UserLineKind::NoClosingQuote, "", ""},
      {R"("OU"="O" ; note)", UserLineKind::NoClosingQuote, "", ""},
      {R"("OU")", UserLineKind::NoSeparator, "", ""},
      {R"(")", UserLineKind::NoSeparator, "", ""},
      {R"(""="X")", UserLineKind::EmptyBefore, "", "X"},
      {R"("="X")", UserLineKind::EmptyBefore, "", "X"},
      {R"( "A"="B")", UserLineKind::NotQuoted, "", "B"},
      {"", UserLineKind::NotQuoted, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const UserLine parsed = ParseUserLine(U16(c.line));
    EXPECT_EQ(parsed.kind, c.kind);
    EXPECT_EQ(U8(parsed.before), c.before);
    EXPECT_EQ(U8(parsed.after), c.after);
  }
}

// A sparse file of several gigabytes costs no disk; the loader must neither slurp it nor crash.
TEST(LoadUserDictionaryTest, HugeFileKeepsEntriesReadBeforeStopping) {
  struct Case {
    int entries;  // numbered entries at the start, then gigabytes of NUL bytes without a line end
  };
  const Case kCases[] = {{2}, {100}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entries);
    TempDir dir;
    const std::string path = dir.File("user.txt");
    std::string head;
    for (const auto& [before, after] : NumberedEntries(c.entries)) {
      head += "\"" + before + "\"=\"" + after + "\"\r\n";
    }
    WriteFile(path, head);
    ASSERT_EQ(truncate(path.c_str(), off_t{4} << 30), 0);
    EXPECT_EQ(LoadUserDictionaryFrom(path, loaded).status, DictionaryFileStatus::Read);
    EXPECT_EQ(LoadedSlots(), NumberedEntries(c.entries));
  }
}

// Pads `head` with a comment line so that `tail` ends exactly at byte `size`.
std::string PadTo(std::size_t size, const std::string& head, const std::string& tail) {
  return head + std::string(size - head.size() - tail.size() - 1, 'c') + "\n" + tail;
}

// Files larger than the part read ahead for the encoding decision (the first mebibyte).
TEST(LoadUserDictionaryTest, LargeFileReadsOnAcrossTheFirstMebibyte) {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  struct Case {
    const char* name;
    std::string bytes;
    Slots slots;
  };
  const Case kCases[] = {
      // A character cut at the boundary does not turn a UTF-8 file into code page 932; an
      // invalid byte after the boundary is one U+FFFD.
      {"character across the boundary",
       PadTo(kMiB + 1, "\"X\"=\"か\"\n", "あ") + "\n\"Z\"=\"\xFF\"\n\"Y\"=\"き\"",
       {{"X", "か"}, {"Z", "\uFFFD"}, {"Y", "き"}}},
      // The LF of a CR LF read later opens no empty line that would clear the leftover.
      {"CR LF across the boundary",
       PadTo(kMiB, "\"X\"=\"か\"\n", "\"=\"LEFT\"\r") + "\n",
       {{"X", "か"}, {"", "LEFT"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(dir.File("user.txt"), c.bytes);
    EXPECT_EQ(LoadUserDictionaryFrom(dir.File("user.txt"), loaded).status,
              DictionaryFileStatus::Read);
    EXPECT_EQ(LoadedSlots(), c.slots);
  }
}

TEST(LoadUserDictionaryTest, ReadsUserTxtBesideTheExecutable) {
  TempDir dir;
  WriteFile(dir.File("user.txt"), "\"SATOU\"=\"SATO\"\r\n");
  OverrideExecutablePath(dir.File("tsuzurion"));
  EXPECT_EQ(UserDictionaryPath(), dir.File("user.txt"));
  FillWithJunk();
  loaded = LoadUserDictionary();
  EXPECT_EQ(LoadedSlots(), (Slots{{"SATOU", "SATO"}}));

  OverrideExecutablePath("/tsuzurion");
  EXPECT_EQ(UserDictionaryPath(), "//user.txt");
  OverrideExecutablePath(std::nullopt);
}

TEST(LoadUserDictionaryTest, EntriesApplyInFileOrderToRomaji) {
  struct Case {
    std::string file;
    const char* reading;
    const char* result;  // after RomajiConvert and NarrowConvert, both options off
  };
  const std::string kExample = std::string(TSUZURION_SOURCE_DIR) + "/examples/user.txt";
  const Case kCases[] = {
      {DataFile("order_satou_first.txt"), "さとう", "SATO"},
      {DataFile("order_ou_first.txt"), "さとう", "SATOH"},
      {DataFile("kana_and_full_width.txt"), "さとう", "SA TO"},
      // The "ゃ" entry once caught a small ゃ leaking into the romaji; the foreign-sound
      // spelling now writes it first.
      {DataFile("kana_and_full_width.txt"), "ぢゃ", "JA"},
      {DataFile("malformed.txt"), "しち", "SITI"},
      // Entries that recreate their search text still finish.
      {DataFile("self_recreating.txt"), "さとう", "SATOHU"},
      {DataFile("self_recreating.txt"), "とうきょう", "TOHUKYOHU"},
      // The example once shortened every OU, OO and UU; passport mode decides long vowels now
      // and the example holds exceptions applied after it.
      {kExample, "さとう", "SATOU"},
      {kExample, "おたに", "OHTANI"},
      {kExample, "この", "KOHNO"},
      {kExample, "いいだ", "IIDA"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file + " " + c.reading);
    ASSERT_EQ(LoadUserDictionaryFrom(c.file, loaded).status, DictionaryFileStatus::Read);
    EXPECT_EQ(U8(NarrowConvert(RomajiConvert(U16(c.reading), RomajiOptions{}, loaded))), c.result);
  }
  LoadUserDictionaryFrom("", loaded);
}

TEST(LoadUserDictionaryTest, ExampleDictionaryHoldsOnlyItsExceptions) {
  ASSERT_EQ(LoadUserDictionaryFrom(std::string(TSUZURION_SOURCE_DIR) + "/examples/user.txt", loaded)
                .status,
            DictionaryFileStatus::Read);
  // The old long-vowel lines are kept commented out, so they are no entries.
  EXPECT_EQ(LoadedSlots(), (Slots{{"OTANI", "OHTANI"}, {"KONO", "KOHNO"}}));
  LoadUserDictionaryFrom("", loaded);
}

}  // namespace
}  // namespace tsuzurion
