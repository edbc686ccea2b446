// New files beside their targets, unnamed (O_TMPFILE) and named from the start: what stands in
// the folder at each step, and what a replacement leaves behind when it is done, given up or
// interrupted.
#include "platform/new_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/replacing_file.h"

namespace tsuzurion {
namespace {

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class NewFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    char name[] = "/tmp/tsuzurion-new-file-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    if (unnamed_) {
      const int fd = open(folder_.c_str(), O_TMPFILE | O_WRONLY, 0600);
      if (fd < 0)
        GTEST_SKIP() << "no O_TMPFILE on this filesystem";
      close(fd);
    }
    AllowUnnamedNewFiles(unnamed_);
  }
  void TearDown() override {
    AllowUnnamedNewFiles(true);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
  }
  // Temporary names: "taken" first, then tmp1, tmp2, ...
  NewFile::Namer Namer() const {
    return [this, n = 0]() mutable {
      const int attempt = n++;
      return folder_ + "/" +
             (attempt == 0 ? std::string("taken") : "tmp" + std::to_string(attempt));
    };
  }

  const bool unnamed_ = GetParam();
  std::string folder_;
};

INSTANTIATE_TEST_SUITE_P(Modes, NewFileTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return param_info.param ? "Unnamed" : "Named";
                         });

TEST_P(NewFileTest, NamedOnlyFromTheRenameOnWhereItCan) {
  Put("target", "old");
  Put("taken", "someone else's");
  NewFile file;
  ASSERT_EQ(file.Create(folder_, 0600, Namer()), 0);
  ASSERT_EQ(write(file.fd(), "new", 3), 3);
  // A name another file has is skipped, never overwritten.
  const std::vector<std::string> before_rename =
      unnamed_ ? std::vector<std::string>{"taken", "target"}
               : std::vector<std::string>{"taken", "target", "tmp1"};
  EXPECT_EQ(Entries(), before_rename);
  EXPECT_EQ(file.name().empty(), unnamed_);
  ASSERT_EQ(file.RenameOver(folder_ + "/target"), 0);
  EXPECT_EQ(ReadWhole(folder_ + "/target"), "new");
  EXPECT_EQ(ReadWhole(folder_ + "/taken"), "someone else's");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"taken", "target"}));
}

TEST_P(NewFileTest, DiscardedOrFailedLeavesNothing) {
  Put("target", "old");
  {
    NewFile file;
    ASSERT_EQ(file.Create(folder_, 0600, Namer()), 0);
    ASSERT_EQ(file.Name(), 0);  // named, as just before a rename
    EXPECT_EQ(Entries().size(), 2u);
  }  // destroyed uncommitted
  EXPECT_EQ(Entries(), std::vector<std::string>{"target"});
  NewFile file;
  ASSERT_EQ(file.Create(folder_, 0600, Namer()), 0);
  EXPECT_EQ(file.RenameOver(folder_ + "/missing/target"), ENOENT);
  EXPECT_EQ(Entries(), std::vector<std::string>{"target"});
  EXPECT_EQ(ReadWhole(folder_ + "/target"), "old");
  // A folder that is not there: the reason is the system's in both ways.
  const std::string missing = folder_ + "/missing";
  EXPECT_EQ(file.Create(missing, 0600, [&] { return missing + "/tmp"; }), ENOENT);
  EXPECT_EQ(Entries(), std::vector<std::string>{"target"});
}

TEST_P(NewFileTest, ReplacingFileKilledWhileWritingLeavesOnlyTheTarget) {
  const std::string target = folder_ + "/out.csv";
  Put("out.csv", "old\n");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::unique_ptr<ReplacingFile> file = MakeReplacingFile();
    if (file->Begin(target) != 0 || file->Write("new, half") != 0)
      _exit(1);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadWhole(target), "old\n");
  // Named from the start, the temporary stays until a signal handler or a person removes it.
  EXPECT_EQ(Entries().size(), unnamed_ ? 1u : 2u);
}

TEST_P(NewFileTest, ReplacingFileCommitsAndAbandons) {
  const std::string target = folder_ + "/out.csv";
  Put("out.csv", "old\n");
  chmod(target.c_str(), 0640);
  const std::unique_ptr<ReplacingFile> file = MakeReplacingFile();
  ASSERT_EQ(file->Begin(target), 0);
  ASSERT_EQ(file->Write("dropped\n"), 0);
  file->Abandon();
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.csv"});
  ASSERT_EQ(file->Begin(target), 0);
  ASSERT_EQ(file->Write("new\n"), 0);
  // What a signal handler removes: the named file only; an unnamed one has nothing to remove.
  RemovePendingReplacement();
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.csv"});
  if (unnamed_) {
    ASSERT_EQ(file->Commit(), 0);
    EXPECT_EQ(ReadWhole(target), "new\n");
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  } else {
    EXPECT_NE(file->Commit(), 0) << "its file was removed";
    EXPECT_EQ(ReadWhole(target), "old\n");
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.csv"});
}

// A FIFO (or a link to one) stands for a reader, not for contents: it is written as it is and
// stays in its place, where a rename would put a plain file that nobody reads.
TEST_P(NewFileTest, ReplacingFileWritesAFifoStraight) {
  const std::string fifo = folder_ + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink("pipe", (folder_ + "/link").c_str()), 0);
  for (const char* name : {"pipe", "link"}) {
    SCOPED_TRACE(name);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::unique_ptr<ReplacingFile> file = MakeReplacingFile();
    ASSERT_EQ(file->Begin(folder_ + "/" + name), 0);
    ASSERT_EQ(file->Write("new\n"), 0);
    EXPECT_EQ(file->Commit(), 0);
    char got[16] = {};
    EXPECT_EQ(read(reader, got, sizeof got - 1), 4);
    EXPECT_STREQ(got, "new\n");
    close(reader);
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat((folder_ + "/link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"link", "pipe"}));
}

// A path into /dev or /proc names a device or an open file (/dev/stdout, /dev/fd/N): written
// through, never replaced, since a new file cannot be made there (or, as root, would take the
// place of the system's entry).
TEST_P(NewFileTest, ReplacingFileWritesAnOpenFileStraight) {
  const std::string target = folder_ + "/out.csv";
  Put("out.csv", "kept\n");
  const int fd = open(target.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  for (const std::string& through :
       {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
    SCOPED_TRACE(through);
    const std::unique_ptr<ReplacingFile> file = MakeReplacingFile();
    ASSERT_EQ(file->Begin(through), 0);
    ASSERT_EQ(file->Write("new\n"), 0);
    EXPECT_EQ(file->Commit(), 0);
  }
  close(fd);
  EXPECT_EQ(ReadWhole(target), "kept\nnew\nnew\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.csv"});
}

// A folder below /dev is a file system of its own (/dev/shm): a file there is made and replaced
// as anywhere else, not appended to.
TEST_P(NewFileTest, ReplacingFileReplacesAFileBelowDev) {
  if (access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "/dev/shm is not writable here";
  const std::string target =
      "/dev/shm/tsuzurion-replace-" + std::to_string(getpid()) + (GetParam() ? "-n" : "-u");
  unlink(target.c_str());
  for (const char* text : {"first\n", "second\n"}) {
    const std::unique_ptr<ReplacingFile> file = MakeReplacingFile();
    ASSERT_EQ(file->Begin(target), 0);
    ASSERT_EQ(file->Write(text), 0);
    ASSERT_EQ(file->Commit(), 0);
  }
  EXPECT_EQ(ReadWhole(target), "second\n");
  unlink(target.c_str());
}

}  // namespace
}  // namespace tsuzurion
