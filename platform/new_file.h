// A new file written beside the file it is to replace. Where the filesystem allows (O_TMPFILE)
// it has no name while it is written, so a process killed meanwhile leaves nothing behind; it is
// linked to a temporary name only just before the rename over its target. Elsewhere it is named
// from the start, and whoever owns the folder clears what a killed writer left there.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace tsuzurion {

class NewFile {
 public:
  // A fresh temporary path in the folder on each call; names already taken are skipped.
  using Namer = std::function<std::string()>;

  NewFile() = default;
  ~NewFile() { Discard(); }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Creates the file in `folder` with `mode` (less the umask); 0 or the errno value.
  int Create(const std::string& folder, mode_t mode, Namer namer);
  int fd() const { return fd_; }
  // The temporary path, empty while the file has none.
  const std::string& name() const { return name_; }
  // Gives an unnamed file its temporary name (a named one keeps its own); 0 or an errno value.
  int Name();
  // Names the file when it has no name yet, closes it and renames it over `target`; 0, or an errno
  // value after which the file is discarded. The caller flushes the file to the disk first.
  int RenameOver(const std::string& target);
  // Closes the file and removes its temporary name, if any.
  void Discard();

 private:
  int fd_ = -1;
  std::string name_;
  Namer namer_;
};

// Test hook: false makes every new file named from the start, as on a filesystem without
// O_TMPFILE; true (the default) uses unnamed files where the filesystem has them.
void AllowUnnamedNewFiles(bool allowed);

}  // namespace tsuzurion
