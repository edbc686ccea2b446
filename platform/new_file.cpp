#include "platform/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

namespace tsuzurion {
namespace {

std::atomic<bool> unnamed_allowed{true};

constexpr int kNameAttempts = 100;

// Links the unnamed file `fd` to `path`. Through /proc, since linking by the descriptor itself
// (AT_EMPTY_PATH) needs a privilege; by the descriptor where /proc is not mounted.
int LinkUnnamed(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return 0;
  if (errno != ENOENT)
    return errno;
  return linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

}  // namespace

int NewFile::Create(const std::string& folder, mode_t mode, Namer namer) {
  Discard();
  namer_ = std::move(namer);
  if (unnamed_allowed) {
    // Any refusal (a filesystem or kernel without O_TMPFILE says EOPNOTSUPP, EISDIR or EINVAL)
    // falls back to a named file, whose own error then is the reason.
    fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0)
      return 0;
  }
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = namer_();
    fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      name_ = std::move(name);
      return 0;
    }
    if (errno != EEXIST)
      return errno;
  }
  return EEXIST;
}

int NewFile::Name() {
  if (!name_.empty())
    return 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = namer_();
    const int error = LinkUnnamed(fd_, name);
    if (error == 0) {
      name_ = std::move(name);
      return 0;
    }
    if (error != EEXIST)
      return error;
  }
  return EEXIST;
}

int NewFile::RenameOver(const std::string& target) {
  int error = Name();
  // A close can report what a write did not (a full disk on NFS).
  if (close(fd_) != 0 && error == 0)
    error = errno;
  fd_ = -1;
  if (error == 0 && rename(name_.c_str(), target.c_str()) != 0)
    error = errno;
  if (error != 0) {
    Discard();
    return error;
  }
  name_.clear();
  return 0;
}

void NewFile::Discard() {
  if (fd_ >= 0)
    close(fd_);
  fd_ = -1;
  if (!name_.empty())
    unlink(name_.c_str());
  name_.clear();
}

void AllowUnnamedNewFiles(bool allowed) {
  unnamed_allowed = allowed;
}

}  // namespace tsuzurion
