/*
 * Checks the INI reader and writer on real files in a fresh temporary folder, comparing whole
 * buffers, whole files and folder listings. Tables of cases drive the tests for reading, writing
 * and refusing; later tests cover links, file modes, size limits, leftover temporaries and writers
 * that fail or are killed. A write hook shared by the whole process interrupts a write half way:
 * returning false makes the write fail, and a signal raised in it kills the writer. Tests that set
 * the hook clear it again, or later writes would run it too.
 */
#include "platform/private_profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include <string>
#include <vector>

#include "platform/new_file.h"
#include "temp_folder.h"

namespace tsuzurion {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Longer than the 510 bytes that a 511-byte buffer can hold, so it forces a cut when read. The
// interrupted-write tests also use it to give the old file a long tail whose loss would show.
const std::string kLong(600, 'v');

// One read: the bytes of the file, the arguments of the call and the text expected in the buffer.
// The expected length also gives the expected return value and the place of the NUL.
struct ReadCase {
  const char* name;
  std::string file;
  const char* section;
  const char* key;
  const char* default_or_null;
  // The size passed to the call, not that of the test's buffer, which is larger so that writes
  // beyond this limit can be seen.
  int size;
  std::string expected;
};

// Names match without regard to case, and only the first section of a name is searched: with
// [Data] holding Y and a later [data] holding X, X counts as missing. The default stands in for a
// missing key, not for a key with an empty value. In the row cut at the cap, 7 bytes of section
// line, cap - 9 semicolons and a line end make cap - 1 bytes, so just the X of the last line falls
// within the cap and the key is not found.
const ReadCase kReadCases[] = {
    {"crlf", "[Data]\r\nX=100\r\nY=200\r\n", "Data", "Y", nullptr, 511, "200"},
    {"lf", "[Data]\nX=100\nY=200\n", "Data", "X", nullptr, 511, "100"},
    {"no final line end", "[Data]\nX=7", "Data", "X", nullptr, 511, "7"},
    {"case of section and key", "[dAtA]\ncyoon=1\n", "Data", "CYOON", nullptr, 511, "1"},
    {"blanks around key, = and value", "[Data]\n \tX \t= \t 12 34 \t\r\n", "Data", "X", nullptr,
     511, "12 34"},
    {"blanks inside the brackets", "[ Data ]\nX=1\n", "Data", "X", nullptr, 511, "1"},
    {"comments are not keys", "; X=1\n[Data]\n;X=2\n  ; X=3\nX=4\n", "Data", "X", nullptr, 511,
     "4"},
    {"key of another section", "[Other]\nX=1\n[Data]\nY=2\n[More]\nX=3\n", "Data", "X", nullptr,
     511, ""},
    {"missing section", "[Other]\nX=1\n", "Data", "X", nullptr, 511, ""},
    {"key before any section", "X=1\n[Data]\n", "Data", "X", nullptr, 511, ""},
    {"longer key is another key", "[Data]\nXX=1\nX1=2\n", "Data", "X", nullptr, 511, ""},
    {"first of two lines wins", "[Data]\nX=1\nX=2\n", "Data", "X", nullptr, 511, "1"},
    {"first of two sections wins", "[Data]\nY=1\n[data]\nX=2\n", "Data", "X", nullptr, 511, ""},
    {"empty value is not missing", "[Data]\nX=\n", "Data", "X", "d", 511, ""},
    {"default for a missing key", "[Data]\n", "Data", "X", "d", 511, "d"},
    {"value holding =", "[Data]\nX=a=b\n", "Data", "X", nullptr, 511, "a=b"},
    {"byte-order mark", "\xEF\xBB\xBF[Data]\nX=4\n", "Data", "X", nullptr, 511, "4"},
    {"bytes beyond ASCII", "[Data]\nX=\xE3\x81\x82\x83\x41\n", "Data", "X", nullptr, 511,
     "\xE3\x81\x82\x83\x41"},
    {"value cut to size - 1", "[Data]\nX=" + kLong + "\n", "Data", "X", nullptr, 511,
     std::string(510, 'v')},
    {"value of exactly size - 1", "[Data]\nX=" + std::string(510, 'v'), "Data", "X", nullptr, 511,
     std::string(510, 'v')},
    {"size 1 holds only the NUL", "[Data]\nX=5\n", "Data", "X", nullptr, 1, ""},
    // A lone CR ends a line: no CR in a value, not even at the end of the file.
    {"lone CR", "[Data]\rX=1\rY=2\r", "Data", "Y", nullptr, 511, "2"},
    {"lone CR before LF CR", "[Data]\rX=1\r\n\rY=2\r", "Data", "Y", nullptr, 511, "2"},
    {"lone CR section", "[Other]\rX=1\r[Data]\rX=2", "Data", "X", nullptr, 511, "2"},
    // Only the first mebibyte is read; the line cut there is dropped.
    {"key before the cap", "[Data]\nX=1\n;" + std::string(kMaxProfileBytes, 'c') + "\nY=2\n",
     "Data", "X", nullptr, 511, "1"},
    {"key past the cap", "[Data]\nX=1\n;" + std::string(kMaxProfileBytes, 'c') + "\nY=2\n", "Data",
     "Y", "d", 511, "d"},
    {"key cut at the cap", "[Data]\n" + std::string(kMaxProfileBytes - 9, ';') + "\nX=123456",
     "Data", "X", "d", 511, "d"},
};

TEST(PrivateProfileRead, FindsValues) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFile(folder / "t.ini", c.file);
    // Filled with a marker and larger than every size in the table, so that each byte the call
    // touches stands out.
    std::vector<char> buffer(700, '#');
    const int count = GetPrivateProfileString(c.section, c.key, c.default_or_null, buffer.data(),
                                              c.size, folder / "t.ini");
    // The count leaves out the NUL and is the length after cutting: 600 bytes read with size 511
    // give 510, not 600.
    EXPECT_EQ(count, static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::string(buffer.data(), c.expected.size()), c.expected);
    EXPECT_EQ(buffer[c.expected.size()], '\0');
    // The rest of the buffer must not be cleared or padded. For "200" the NUL is at index 3, and
    // the 696 bytes from index 4 on must still be markers.
    EXPECT_EQ(std::string(buffer.begin() + c.expected.size() + 1, buffer.end()),
              std::string(buffer.size() - c.expected.size() - 1, '#'))
        << "bytes behind the NUL changed";
  }
}

// Every path here must give the default, or an empty string where the default is null, and the
// call must return. The FIFO has no writer, so a plain blocking open for reading would hang the
// test.
TEST(PrivateProfileRead, UnreadablePlacesYieldTheDefault) {
  TempFolder folder;
  WriteFile(folder / "plain", "[Data]\nX=1\n");
  std::filesystem::create_directory(folder / "folder.ini");
  ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
  const std::string kPaths[] = {folder / "missing.ini", folder / "folder.ini", folder / "fifo.ini",
                                folder / "plain/under.ini", ""};
  for (const std::string& path : kPaths) {
    SCOPED_TRACE(path);
    for (const char* fallback : {static_cast<const char*>(nullptr), "dflt"}) {
      char buffer[16] = "###############";
      GetPrivateProfileString("Data", "X", fallback, buffer, sizeof buffer, path);
      EXPECT_STREQ(buffer, fallback ? fallback : "");
      // The text "dflt" and its NUL take indexes 0 to 4, so index 6 shows that the fallback path
      // does not pad the buffer either.
      EXPECT_EQ(buffer[6], '#');
    }
  }
}

// One write: the file before it, the key to set and every byte of the file after it. Comparing the
// whole file catches changes to lines that the write had no business with.
struct WriteCase {
  const char* name;
  std::optional<std::string> before;  // nothing: no file
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

// A replaced line keeps its indent, its spelling, the blanks around = and its own line end, but
// loses blanks behind the value: "  x = 1 \t" becomes "  x = 22". A new key goes behind the last
// line of the section that is not blank, so the empty line before the next section stays a
// separator. A new section goes to the end of the file. Added lines take the kind of line end the
// file uses, and a last line without one gets it first.
const WriteCase kWriteCases[] = {
    {"creates the file", std::nullopt, "Data", "X", "1", "[Data]\nX=1\n"},
    {"empty file", "", "Data", "X", "1", "[Data]\nX=1\n"},
    {"replaces in place, crlf", "; note\r\n[Data]\r\nX=1\r\nY=2\r\n", "Data", "X", "500",
     "; note\r\n[Data]\r\nX=500\r\nY=2\r\n"},
    {"keeps the file's spelling and blanks", "[data]\n  x = 1 \t\n", "Data", "X", "22",
     "[data]\n  x = 22\n"},
    {"value that was empty", "[Data]\nX=\nY=2\n", "Data", "X", "3", "[Data]\nX=3\nY=2\n"},
    {"adds a key behind the section's last line", "[Data]\nX=1\n; end of data\n\n[Other]\nZ=3\n",
     "Data", "Y", "2", "[Data]\nX=1\n; end of data\nY=2\n\n[Other]\nZ=3\n"},
    {"adds a key to an empty section", "[Data]\n\n[Other]\n", "Data", "X", "1",
     "[Data]\nX=1\n\n[Other]\n"},
    {"adds the section at the end, crlf", "[Other]\r\nZ=3\r\n", "Data", "X", "1",
     "[Other]\r\nZ=3\r\n[Data]\r\nX=1\r\n"},
    {"last line without line end", "[Other]\nZ=3", "Data", "X", "1", "[Other]\nZ=3\n[Data]\nX=1\n"},
    {"section line last without line end", "[Data]", "Data", "X", "1", "[Data]\nX=1\n"},
    {"same key in another section stays", "[Other]\nX=9\n[Data]\nY=1\n", "Data", "X", "1",
     "[Other]\nX=9\n[Data]\nY=1\nX=1\n"},
    {"commented key stays", "[Data]\n;X=9\n", "Data", "X", "1", "[Data]\n;X=9\nX=1\n"},
    {"second section of the name stays", "[Data]\nY=1\n[DATA]\nX=9\n", "Data", "X", "1",
     "[Data]\nY=1\nX=1\n[DATA]\nX=9\n"},
    {"mixed line ends stay", "[A]\r\nk=v\n[Data]\nX=1\r\n;c\n", "Data", "X", "2",
     "[A]\r\nk=v\n[Data]\nX=2\r\n;c\n"},
    {"byte-order mark stays", "\xEF\xBB\xBF[Data]\nX=1\n", "Data", "X", "2",
     "\xEF\xBB\xBF[Data]\nX=2\n"},
    {"bytes beyond ASCII elsewhere stay", "[\x83\x66]\nk=\xE3\x81\x82\n", "Data", "X", "1",
     "[\x83\x66]\nk=\xE3\x81\x82\n[Data]\nX=1\n"},
    {"lone CR line ends", "[Data]\rX=1\rY=2\r", "Data", "Y", "3", "[Data]\rX=1\rY=3\r"},
    {"lone CR, a key added", "[Data]\rX=1", "Data", "Y", "2", "[Data]\rX=1\rY=2\r"},
};

TEST(PrivateProfileWrite, ChangesOnlyTheKey) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // Without a starting text no file is made, so the write has to create it.
    if (c.before)
      WriteFile(folder / "t.ini", *c.before);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, folder / "t.ini"));
    EXPECT_EQ(ReadFile(folder / "t.ini"), c.after);
    // The new text goes through a temporary file in the same folder, so the listing shows whether
    // it was renamed or removed.
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"t.ini"}) << "a temporary file was left";
  }
}

// All values go to the same file, one after another, so each write but the first replaces the
// value of the one before.
TEST(PrivateProfileWrite, WhatIsWrittenReadsBack) {
  TempFolder folder;
  const std::string path = folder / "t.ini";
  for (const char* value : {"1", "  ", "-1500", "\xE3\x81\x82", ""}) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(WritePrivateProfileString("Data", "X", value, path));
    char buffer[32];
    GetPrivateProfileString("Data", "X", "missing", buffer, sizeof buffer, path);
    // A value of two blanks comes back empty, because the reader strips blanks around a value. The
    // string_view makes the comparison one of text; comparing the bare pointers would compare
    // addresses.
    EXPECT_EQ(std::string(buffer), std::string_view(value) == "  " ? "" : value);
  }
}

// One refused write. Paths are joined to a folder that is built anew for each case, and the error
// is the errno value expected from the call that takes several keys.
struct FailCase {
  const char* name;
  std::string path;  // relative to the test folder
  const char* section;
  const char* key;
  const char* value;
  int error;  // the reason the write gives
};

// The first five rows fail because of the place, the others because of the text. A line break in a
// value would start a new line in the file: "1\n[Evil]" would add a section. A = in a key or a ]
// in a section would make the line read back under another name.
const FailCase kFailCases[] = {
    // A settings folder that is a plain file ($XDG_CONFIG_HOME set to a file).
    {"folder under a plain file", "plain/t.ini", "Data", "X", "1", ENOTDIR},
    {"missing folder", "none/t.ini", "Data", "X", "1", ENOENT},
    {"the file is a folder", "folder.ini", "Data", "X", "1", EISDIR},
    {"the file is a FIFO", "fifo.ini", "Data", "X", "1", EINVAL},
    {"path over PATH_MAX", std::string(PATH_MAX, 'p') + ".ini", "Data", "X", "1", ENAMETOOLONG},
    {"line break in the value", "t.ini", "Data", "X", "1\n[Evil]", EINVAL},
    {"line break in the key", "t.ini", "Data", "X\r\nY", "1", EINVAL},
    {"= in the key", "t.ini", "Data", "X=Y", "1", EINVAL},
    {"] in the section", "t.ini", "Da]ta", "X", "1", EINVAL},
    {"null value", "t.ini", "Data", "X", nullptr, EINVAL},
};

// Each case gets the full set of targets, whichever one it aims at, so damage to a neighbouring
// file would show too. The FIFO has no reader; a blocking open for writing would hang here.
TEST(PrivateProfileWrite, FailsWithoutTouchingAnything) {
  for (const FailCase& c : kFailCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    WriteFile(folder / "plain", "[Data]\nX=1\n");
    WriteFile(folder / "t.ini", "[Data]\r\nX=1\r\n");
    std::filesystem::create_directory(folder / "folder.ini");
    ASSERT_EQ(mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
    // Taken after the setup and before the writes, so the later comparison finds both files added
    // and files lost.
    const auto entries = folder.Entries();
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, folder / c.path));
    // The row with the null value goes through the single-key call only; its error is not
    // compared. For the other rows this is a second attempt, which must leave the files alone as
    // well.
    if (c.value) {
      EXPECT_EQ(WritePrivateProfileStrings(c.section, {{c.key, c.value}}, folder / c.path).error,
                c.error);
    }
    EXPECT_EQ(ReadFile(folder / "plain"), "[Data]\nX=1\n");
    EXPECT_EQ(ReadFile(folder / "t.ini"), "[Data]\r\nX=1\r\n");
    EXPECT_EQ(folder.Entries(), entries);
  }
}

// A replacement is a new file under the old name, so mode and owner have to be carried over, and
// the rename has to hit the target of a link. Renaming onto the link itself would turn it into a
// plain file.
TEST(PrivateProfileWrite, KeepsModeOwnerAndSymbolicLinks) {
  TempFolder folder;
  WriteFile(folder / "real.ini", "[Data]\nX=1\n");
  chmod((folder / "real.ini").c_str(), 0640);
  // Giving a file to another user needs privilege, so ownership is set and checked only when the
  // test runs as root.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown((folder / "real.ini").c_str(), 4321, 4322), 0);
  }
  // The target is relative and counts from the link's own folder, not from the working directory.
  // The second link leads through the first, with an absolute path.
  std::filesystem::create_symlink("real.ini", folder / "link.ini");
  std::filesystem::create_symlink(folder / "link.ini", folder / "chain.ini");
  ASSERT_TRUE(WritePrivateProfileString("Data", "X", "2", folder / "link.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Data", "Y", "3", folder / "chain.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "chain.ini"));
  // Both writes must have landed in the one real file: X through the single link, Y through the
  // chain.
  EXPECT_EQ(ReadFile(folder / "real.ini"), "[Data]\nX=2\nY=3\n");
  struct stat st;
  ASSERT_EQ(stat((folder / "real.ini").c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permission bits with set-id and
  // sticky.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
  }
  // A link to a file not there yet: the file is created where the link points.
  std::filesystem::create_symlink("sub/new.ini", folder / "dangling.ini");
  // Made after the link: the folder has to exist by the time of the write, not when the link is
  // created.
  std::filesystem::create_directory(folder / "sub");
  ASSERT_TRUE(WritePrivateProfileString("Data", "X", "1", folder / "dangling.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.ini"));
  EXPECT_EQ(ReadFile(folder / "sub/new.ini"), "[Data]\nX=1\n");
  // A loop of links is not written at all.
  std::filesystem::create_symlink("loop.ini", folder / "loop.ini");
  EXPECT_EQ(WritePrivateProfileStrings("Data", {{"X", "1"}}, folder / "loop.ini").error, ELOOP);
}

// A rename needs write permission on the folder, not on the file it replaces, so a read-only file
// is protected only if the writer looks at the file itself. There is no exception for root here:
// EACCES is expected for every user.
TEST(PrivateProfileWrite, ReadOnlyOrOversizedFileIsNotWritten) {
  TempFolder folder;
  const std::string old = "[Data]\nX=1\n";
  WriteFile(folder / "ro.ini", old);
  chmod((folder / "ro.ini").c_str(), 0444);
  EXPECT_EQ(WritePrivateProfileStrings("Data", {{"X", "2"}}, folder / "ro.ini").error, EACCES);
  EXPECT_EQ(ReadFile(folder / "ro.ini"), old);
  // Rewriting a file read only in part would lose the rest of it.
  const std::string big = old + std::string(kMaxProfileBytes, ';') + "\n";
  WriteFile(folder / "big.ini", big);
  // The file is 12 bytes over the cap: 11 bytes of old text, the semicolons that fill the cap, and
  // a line end.
  EXPECT_EQ(WritePrivateProfileStrings("Data", {{"X", "2"}}, folder / "big.ini").error, EFBIG);
  EXPECT_EQ(ReadFile(folder / "big.ini"), big);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"big.ini", "ro.ini"}));
}

// Y is already there and changes in its place; X and N are missing and are added behind it in the
// order of the list, which gives Y, X, N.
TEST(PrivateProfileWrite, SeveralKeysInOneReplacement) {
  TempFolder folder;
  WriteFile(folder / "t.ini", "; mine\n[Data]\nY=0\n");
  int hooks = 0;
  // Returning true lets the write go on, so this hook only counts. It refers to a local variable
  // and must be cleared before the test returns.
  SetPrivateProfileWriteHook([&] {
    ++hooks;
    return true;
  });
  ASSERT_TRUE(
      WritePrivateProfileStrings("Data", {{"X", "1"}, {"Y", "2"}, {"N", "0"}}, folder / "t.ini"));
  SetPrivateProfileWriteHook({});
  EXPECT_EQ(hooks, 1);  // one temporary file, one rename
  EXPECT_EQ(ReadFile(folder / "t.ini"), "; mine\n[Data]\nY=2\nX=1\nN=0\n");
  // One key that cannot be written refuses them all.
  EXPECT_FALSE(WritePrivateProfileStrings("Data", {{"X", "5"}, {"Y", "a\nb"}}, folder / "t.ini"));
  // X=5 would have been valid alone. That X is still 1 shows that all keys are checked before any
  // is written.
  EXPECT_EQ(ReadFile(folder / "t.ini"), "; mine\n[Data]\nY=2\nX=1\nN=0\n");
}

// A process id that no running process has.
pid_t UnusedPid() {
  // Signal 0 sends nothing and just asks whether the process exists. Only ESRCH means that it does
  // not; a failure with EPERM comes from a living process of another user.
  for (pid_t pid = 4194000;; --pid) {
    if (kill(pid, 0) != 0 && errno == ESRCH)
      return pid;
  }
}

// The process id in a temporary's name tells whether its writer still lives. The dead writer's
// file goes, while the one carrying the id of this test's running parent stays, since it could
// still be in use. A name without an id, such as t.ini.tmp-notes, is somebody's own file and stays
// too.
TEST(PrivateProfileWrite, RemovesTemporariesOfWritersThatDied) {
  TempFolder folder;
  WriteFile(folder / "t.ini", "[Data]\nX=1\n");
  const std::string dead = "t.ini.tmp" + std::to_string(UnusedPid()) + "-3-123456";
  const std::string alive = "t.ini.tmp" + std::to_string(getppid()) + "-1-99";
  WriteFile(folder / dead, "[Data]\nX=");
  WriteFile(folder / alive, "[Data]\nX=");
  WriteFile(folder / "t.ini.tmp-notes", "mine");
  ASSERT_TRUE(WritePrivateProfileString("Data", "X", "2", folder / "t.ini"));
  // The listing is compared in sorted order: '-' comes before the digits, so the notes stand
  // before the living writer's file.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"t.ini", "t.ini.tmp-notes", alive}));
}

// Whether `folder` takes files without a name (O_TMPFILE).
bool TakesUnnamedFiles(const std::string& folder) {
  // O_TMPFILE takes the folder as its path and needs write access in the flags. The file never
  // gets a name, so closing it is enough to be rid of it.
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0)
    return false;
  close(fd);
  return true;
}

// Run twice: the new file unnamed while it is written, and named from the start, as where the
// filesystem has no O_TMPFILE.
class PrivateProfileInterrupted : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, while TearDown still runs. The run with
    // named files needs no support and is never skipped.
    if (unnamed_ && !TakesUnnamedFiles(folder_.path()))
      GTEST_SKIP() << "no O_TMPFILE on this filesystem";
    AllowUnnamedNewFiles(unnamed_);
  }
  void TearDown() override {
    // Hook and switch outlive the fixture, so both go back to their defaults here, also after a
    // test that stopped at a failed assertion.
    SetPrivateProfileWriteHook({});
    AllowUnnamedNewFiles(true);
  }
  const bool unnamed_ = GetParam();
  // Members are initialized in the order they are declared, so the folder has to stand before the
  // path made from it.
  TempFolder folder_;
  const std::string path_ = folder_ / "t.ini";
  const std::string old_ = "; hand-written\r\n[Data]\r\nX=1\r\n[Other]\r\nZ=" + kLong + "\r\n";
};

INSTANTIATE_TEST_SUITE_P(NewFile, PrivateProfileInterrupted, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return param_info.param ? "Unnamed" : "Named";
                         });

// The hook's false result stands for a write error half way. Afterwards the old text must be
// complete and the temporary, if it had a name, must be gone.
TEST_P(PrivateProfileInterrupted, FailedWriteLeavesTheOldFile) {
  WriteFile(path_, old_);
  bool hook_ran = false;
  SetPrivateProfileWriteHook([&] {
    hook_ran = true;
    // Half of the new text is on disk, but not in the settings file; unnamed, not in the folder.
    EXPECT_EQ(ReadFile(path_), old_);
    EXPECT_EQ(folder_.Entries().size(), unnamed_ ? 1u : 2u);
    return false;
  });
  EXPECT_FALSE(WritePrivateProfileString("Data", "X", "2", path_));
  // The checks inside the hook prove nothing if it was never called, so the call itself is
  // checked.
  EXPECT_TRUE(hook_ran);
  EXPECT_EQ(ReadFile(path_), old_);
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"t.ini"});
}

// SIGKILL cannot be caught, so the child gets no chance to clean up, unlike a write that fails.
// What it leaves behind is up to the next writer.
TEST_P(PrivateProfileInterrupted, KilledWriterLeavesTheOldFile) {
  WriteFile(path_, old_);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetPrivateProfileWriteHook([] {
      raise(SIGKILL);
      return true;
    });
    WritePrivateProfileString("Data", "X", "2", path_);
    // Reached only if the hook did not kill the child. _exit skips the exit handlers and buffered
    // output copied from the parent, and the normal end then fails the WIFSIGNALED check below.
    _exit(0);
  }
  int status = 0;
  // The child has to be reaped before the next write: until then it is a zombie, and its process
  // id still counts as existing.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was not stopped in the middle";
  EXPECT_EQ(ReadFile(path_), old_);
  // Killed while writing, an unnamed file leaves nothing; a named one its temporary.
  EXPECT_EQ(folder_.Entries().size(), unnamed_ ? 1u : 2u);
  // The next write succeeds, finds the file as it was and clears the dead writer's temporary.
  ASSERT_TRUE(WritePrivateProfileString("Data", "X", "3", path_));
  EXPECT_EQ(ReadFile(path_), "; hand-written\r\n[Data]\r\nX=3\r\n[Other]\r\nZ=" + kLong + "\r\n");
  EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"t.ini"});
}

// Writers of four keys killed at moments spread over their run: each leaves the old file or the
// new one, never a mix, and the next write leaves no temporary behind.
TEST_P(PrivateProfileInterrupted, KillAtAnyMomentLeavesOldOrNewFile) {
  // Both texts have the same keys in the same order, so the child's endless switching between all
  // 1 and all 2 gives exactly one or the other. X=2 beside Y=1 would match neither.
  const std::string kOld = "[Data]\nX=1\nY=1\nCYOON=1\nN=1\n";
  const std::string kNew = "[Data]\nX=2\nY=2\nCYOON=2\nN=2\n";
  for (int round = 0; round < 40; ++round) {
    WriteFile(path_, kOld);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        WritePrivateProfileStrings("Data", {{"X", "2"}, {"Y", "2"}, {"CYOON", "2"}, {"N", "2"}},
                                   path_);
        WritePrivateProfileStrings("Data", {{"X", "1"}, {"Y", "1"}, {"CYOON", "1"}, {"N", "1"}},
                                   path_);
      }
    }
    // The delay in microseconds moves with the round: 0, 97, 194 and so on up to 1455 in round 15,
    // then 1552 % 1500 = 52 in round 16, so later rounds fall between the earlier ones.
    usleep(static_cast<useconds_t>(round * 97 % 1500));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const auto text = ReadFile(path_);
    ASSERT_TRUE(text == kOld || text == kNew) << round << ": " << text.value_or("(none)");
    // This write starts from whatever the killed child left, and with it the temporaries of that
    // child must go.
    ASSERT_TRUE(WritePrivateProfileString("Data", "X", "1", path_));
    ASSERT_EQ(folder_.Entries(), std::vector<std::string>{"t.ini"}) << round;
  }
}

}  // namespace
}  // namespace tsuzurion
