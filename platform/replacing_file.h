// A file replaced whole: written to a new file beside its target (unnamed where the filesystem
// allows, so a killed run leaves nothing behind), flushed to the disk and renamed over the target
// only when complete, so a failed or interrupted run leaves the old file (or none), never part of
// a new one. An interface, so tests can pass one whose writes fail.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tsuzurion {

class ReplacingFile {
 public:
  virtual ~ReplacingFile() = default;
  // Creates the new file beside `target`; 0, or the errno value that says why not.
  virtual int Begin(const std::string& target) = 0;
  // Appends to the new file; 0 or an errno value.
  virtual int Write(std::string_view bytes) = 0;
  // Flushes the new file to the disk and renames it over the target; 0 or an errno value (the new
  // file is then removed and the target left as it was).
  virtual int Commit() = 0;
  // Removes the new file; the target stays as it was. Also what destroying an uncommitted file
  // does.
  virtual void Abandon() = 0;
};

// The real one. The new file takes the mode of the file it replaces (a new target: the
// process's default); a symbolic link at the target is replaced, not followed. A target that is
// a FIFO, a device or a socket (or a link to one), or any directly in /dev or in /proc
// (/dev/stdout), is written straight, as it is, appended to: nothing replaces it, and what was
// written stays.
std::unique_ptr<ReplacingFile> MakeReplacingFile();

// Removes the named new file of the replacement under way, if any, with async-signal-safe calls
// only: for a handler of SIGINT or SIGTERM before the process ends.
void RemovePendingReplacement();

}  // namespace tsuzurion
