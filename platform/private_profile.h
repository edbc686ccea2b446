// The private-profile (INI) layer: reads and writes one key of a section in a text file of
// "[Section]" lines and "key=value" lines. Texts are bytes in the system code page. A write goes
// to a new file beside the old one (platform/new_file.h) that is then renamed over it, so the old
// file stays whole.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tsuzurion {

// Copies the value of `key` in `section` of the file at `path` into `buffer` and ends it with a
// NUL. Section and key match without regard to ASCII case; blanks around the key, the "=" and the
// value are ignored. A missing file, section or key yields `default_or_null` (the empty value for
// a null pointer). At most size - 1 bytes are copied; the bytes behind the NUL stay as they were.
// Returns the number of bytes copied before the NUL.
int GetPrivateProfileString(const char* section, const char* key, const char* default_or_null,
                            char* buffer, int size, const std::string& path);

// A line ends at CR LF, LF or a lone CR. Only the first kMaxProfileBytes of a file are read (a
// line cut there is dropped); a larger file is never written, so no part of it is lost.
inline constexpr std::size_t kMaxProfileBytes = std::size_t{1} << 20;

// The file's text for several lookups with GetPrivateProfileStringFrom: nullopt when there is no
// regular file at `path` or it cannot be read.
std::optional<std::string> ReadPrivateProfile(const std::string& path);
// GetPrivateProfileString over a text ReadPrivateProfile gave (nullopt: as for a missing file).
int GetPrivateProfileStringFrom(const std::optional<std::string>& text, const char* section,
                                const char* key, const char* default_or_null, char* buffer,
                                int size);

// Sets `key` in `section` of the file at `path` to `value`, creating the file and the section
// when missing; every other line stays as it was, byte for byte. Returns false when the file could
// not be written, and then the old file is unchanged. A section holding "]", a key holding "=" or
// any of the three holding a line break is refused, since it could not be read back. A read-only
// file is not written; the new file keeps the old one's mode, owner and group (as far as the
// process may set them); a symbolic link is followed and its target replaced. Temporary files a
// crashed writer left beside the file are removed.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& path);

// The outcome of a write: true when it was done, else the errno value that says why not (EINVAL
// for a text that could not be read back, EFBIG for a file over kMaxProfileBytes, EACCES for a
// read-only file, ELOOP for a loop of links; else the system's own, such as ENOSPC or ENOTDIR).
struct ProfileWrite {
  int error = 0;
  explicit operator bool() const { return error == 0; }
};

// Several keys of one section set in one replacement of the file: a reader, or a crash at any
// moment, sees the old file or the new one, never some keys new and others old.
ProfileWrite WritePrivateProfileStrings(
    const char* section, const std::vector<std::pair<std::string, std::string>>& keys,
    const std::string& path);

// Test hook: called once the new file is half written, before it is completed and renamed over
// the old one. Returning false makes the write fail there. An empty function removes the hook.
void SetPrivateProfileWriteHook(std::function<bool()> hook);

}  // namespace tsuzurion
