// The private-profile (INI) layer: reads and writes one key of a section in a text file of
// "[Section]" lines and "key=value" lines. Texts are bytes in the system code page. A write goes
// to a new file beside the old one that is then renamed over it, so the old file stays whole.
#pragma once

#include <functional>
#include <string>

namespace tsuzurion {

// Copies the value of `key` in `section` of the file at `path` into `buffer` and ends it with a
// NUL. Section and key match without regard to ASCII case; blanks around the key, the "=" and the
// value are ignored. A missing file, section or key yields `default_or_null` (the empty value for
// a null pointer). At most size - 1 bytes are copied; the bytes behind the NUL stay as they were.
// Returns the number of bytes copied before the NUL.
int GetPrivateProfileString(const char* section, const char* key, const char* default_or_null,
                            char* buffer, int size, const std::string& path);

// Sets `key` in `section` of the file at `path` to `value`, creating the file and the section
// when missing; every other line stays as it was, byte for byte. Returns false when the file could
// not be written, and then the old file is unchanged. A section holding "]", a key holding "=" or
// any of the three holding a line break is refused, since it could not be read back.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& path);

// Test hook: called once the new file is half written, before it is completed and renamed over
// the old one. Returning false makes the write fail there. An empty function removes the hook.
void SetPrivateProfileWriteHook(std::function<bool()> hook);

}  // namespace tsuzurion
