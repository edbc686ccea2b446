// The user dictionary user.txt: the two line parsers and the loader that fills strUserBefore /
// strUserAfter (romaji/romaji.h). The file sits beside the executable; it is read once, at start.
#pragma once

#include <string>

namespace tsuzurion {

// The before and after texts of one line (without its line end); empty when the line gives none.
std::u16string GetUserBefore(const std::u16string& line);
std::u16string GetUserAfter(const std::u16string& line);

// Folder of the running executable followed by "/user.txt".
std::string UserDictionaryPath();

// Reading user.txt: a line ends at CR, CR LF or a lone LF. The file is UTF-8 when its first
// mebibyte (for any real dictionary, the whole file) is valid UTF-8 after an optional byte-order
// mark, code page 932 otherwise; invalid bytes become U+FFFD. Reading stops after the 100th entry,
// at a read error, or after 16 MiB (the line then unfinished is dropped). Only a regular file is
// read: a folder, FIFO or device named user.txt gives no entries.

// Clears both arrays and fills them from UserDictionaryPath(). No file: stays empty, silently.
void LoadUserDictionary();

// Clears both arrays and fills them from `path`. Returns false when no file exists there (the
// arrays then stay empty); an unreadable file keeps what was read so far and returns true.
bool LoadUserDictionaryFrom(const std::string& path);

}  // namespace tsuzurion
