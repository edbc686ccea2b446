#include "platform/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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

class FileOnDisk : public ReplacingFile {
 public:
  ~FileOnDisk() override { Abandon(); }

  int Begin(const std::string& target) override {
    Abandon();
    struct stat old {};
    if (stat(target.c_str(), &old) == 0 && S_ISDIR(old.st_mode))
      return EISDIR;
    const bool replaces = stat(target.c_str(), &old) == 0;
    const std::string folder = FolderOf(target);
    std::string name = folder + "/." + target.substr(target.rfind('/') + 1) + ".XXXXXX";
    if (name.size() >= sizeof pending_name)
      return ENAMETOOLONG;
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0)
      return errno;
    temp_ = name;
    target_ = target;
    std::memcpy(pending_name, name.c_str(), name.size() + 1);
    pending = true;
    if (fchmod(fd_, replaces ? (old.st_mode & 07777) : DefaultMode()) != 0) {
      const int error = errno;
      Abandon();
      return error;
    }
    return 0;
  }

  int Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        return n < 0 ? errno : EIO;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
  }

  int Commit() override {
    int error = fsync(fd_) == 0 ? 0 : errno;
    if (close(fd_) != 0 && error == 0)
      error = errno;
    fd_ = -1;
    if (error == 0 && rename(temp_.c_str(), target_.c_str()) != 0)
      error = errno;
    if (error != 0) {
      Abandon();
      return error;
    }
    pending = false;
    temp_.clear();
    // The rename is done; a folder that cannot be flushed loses nothing already written.
    const int folder = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
    return 0;
  }

  void Abandon() override {
    if (fd_ >= 0)
      close(fd_);
    fd_ = -1;
    if (!temp_.empty())
      unlink(temp_.c_str());
    temp_.clear();
    pending = false;
  }

 private:
  int fd_ = -1;
  std::string temp_, target_;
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
