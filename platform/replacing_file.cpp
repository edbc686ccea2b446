#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/new_file.h"

namespace tsuzurion {
namespace {

// The new file of the replacement under way, for RemovePendingReplacement; a fixed buffer, since
// a signal handler may read it.
char pending_name[4096];
std::atomic<bool> pending{false};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t DefaultMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Hidden temporary names beside the target: .<name>.<pid>-<count>-<nanoseconds>.
NewFile::Namer TemporaryNamer(const std::string& target) {
  const std::string prefix = FolderOf(target) + "/." + target.substr(target.rfind('/') + 1) + "." +
                             std::to_string(getpid()) + "-";
  return [prefix, count = 0u]() mutable {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return prefix + std::to_string(++count) + "-" + std::to_string(now.tv_nsec);
  };
}

// Marks `name` as the file for RemovePendingReplacement to remove.
void SetPending(const std::string& name) {
  if (name.empty() || name.size() >= sizeof pending_name)
    return;
  std::memcpy(pending_name, name.c_str(), name.size() + 1);
  pending = true;
}

// /dev itself and /proc hold devices and the open files of processes (/dev/stdout, /dev/fd/1
// resolves into /proc), never a file to replace: a new file renamed there would take the place
// of the system's own entry. The folders below /dev are file systems of their own (/dev/shm),
// where files are replaced as anywhere else.
bool InSystemFolder(const std::string& target) {
  char resolved[PATH_MAX];
  if (!realpath(FolderOf(target).c_str(), resolved))
    return false;
  const std::string_view folder = resolved;
  return folder == "/dev" || folder == "/proc" || folder.starts_with("/proc/");
}

class FileOnDisk : public ReplacingFile {
 public:
  ~FileOnDisk() override { Abandon(); }

  int Begin(const std::string& target) override {
    Abandon();
    struct stat old {};
    if (stat(target.c_str(), &old) == 0 && S_ISDIR(old.st_mode))
      return EISDIR;
    if ((stat(target.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) || InSystemFolder(target))
      return BeginStraight(target);
    const bool replaces = stat(target.c_str(), &old) == 0;
    if (target.size() + 40 >= sizeof pending_name)
      return ENAMETOOLONG;
    if (const int error = file_.Create(FolderOf(target), 0600, TemporaryNamer(target)))
      return error;
    target_ = target;
    SetPending(file_.name());  // named from the start where the filesystem has no unnamed files
    if (fchmod(file_.fd(), replaces ? (old.st_mode & 07777) : DefaultMode()) != 0) {
      const int error = errno;
      Abandon();
      return error;
    }
    return 0;
  }

  int Write(std::string_view bytes) override {
    const int fd = straight_ >= 0 ? straight_ : file_.fd();
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        return n < 0 ? errno : EIO;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
  }

  int Commit() override {
    if (straight_ >= 0) {
      const int error = close(straight_) == 0 ? 0 : errno;
      straight_ = -1;
      return error;
    }
    int error = fsync(file_.fd()) == 0 ? 0 : errno;
    if (error == 0)
      error = file_.Name();
    if (error == 0) {
      SetPending(file_.name());
      error = file_.RenameOver(target_);
    }
    if (error != 0) {
      Abandon();
      return error;
    }
    pending = false;
    // The rename is done; a folder that cannot be flushed loses nothing already written.
    const int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
    return 0;
  }

  void Abandon() override {
    pending = false;
    file_.Discard();
    if (straight_ >= 0)
      close(straight_);
    straight_ = -1;
  }

 private:
  // A FIFO, a device or a socket (or a link to one) has no contents to replace: renaming a new
  // file over it would put a plain file in its place (as root, even over /dev/null), so it is
  // written to as it is. Appending: a file reached through /dev/stdout is what the shell opened,
  // already emptied for ">" and to be added to for ">>".
  int BeginStraight(const std::string& target) {
    straight_ = open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
    return straight_ >= 0 ? 0 : errno;
  }

  NewFile file_;
  std::string target_;
  int straight_ = -1;  // the target itself, when it is written straight
};

}  // namespace

std::unique_ptr<ReplacingFile> MakeReplacingFile() {
  return std::make_unique<FileOnDisk>();
}

void RemovePendingReplacement() {
  if (pending.exchange(false))
    unlink(pending_name);
}

}  // namespace tsuzurion
