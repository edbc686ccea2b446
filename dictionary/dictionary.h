// The user dictionary user.txt: the two line parsers and the loader that makes a UserDictionary
// value (romaji/romaji.h). The file sits beside the executable or in the settings folder
// (settings/locations.h); it is read once, at start.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "romaji/romaji.h"

namespace tsuzurion {

// The before and after texts of one line (without its line end); empty when the line gives none.
// Blanks (space, tab) after the closing quote of the after text are ignored.
std::u16string GetUserBefore(const std::u16string& line);
std::u16string GetUserAfter(const std::u16string& line);

// What one line is. Only a line that starts with a double quote is meant as an entry.
enum class UserLineKind {
  Entry,
  NotQuoted,       // does not start with a double quote: a comment
  NoSeparator,     // no "=" between two double quotes
  EmptyBefore,     // nothing between the opening quote and the separator
  NoClosingQuote,  // the after text does not end with a double quote
};

struct UserLine {
  UserLineKind kind = UserLineKind::NotQuoted;
  std::u16string before;  // set for an entry
  std::u16string after;
};

UserLine ParseUserLine(const std::u16string& line);

// user.txt beside the executable when it stands there, else the one in the settings folder when
// that stands there, else the path beside the executable.
std::string UserDictionaryPath();

// Reading user.txt: a line ends at CR, CR LF or a lone LF. The file is UTF-8 when its first
// mebibyte (for any real dictionary, the whole file) is valid UTF-8 after an optional byte-order
// mark, code page 932 otherwise; invalid bytes become U+FFFD. Reading stops after the 100th entry,
// at a read error, or after 16 MiB (the line then unfinished is dropped). Only a regular file is
// read: a folder, FIFO or device named user.txt gives no entries.

// How reading a dictionary file went.
enum class DictionaryFileStatus {
  Read,
  Missing,         // no file of that name
  NotRegularFile,  // a folder, FIFO, device or socket
  CannotOpen,      // the file exists but could not be opened (permission, symlink loop, ...)
  ReadError,       // reading stopped at an error; the lines before it were read
};

struct DictionaryRead {
  DictionaryFileStatus status = DictionaryFileStatus::Read;
  int error = 0;                // errno for CannotOpen and ReadError
  bool utf8 = true;             // the encoding the file was read in (else code page 932)
  bool stopped_at_cap = false;  // the byte cap ended the reading
};

// Calls `visit` with each line of the file at `path` (1-based number, what the line is) until it
// returns false, the end, a read error or the byte cap.
DictionaryRead ReadDictionaryFile(const std::string& path,
                                  const std::function<bool(std::size_t, const UserLine&)>& visit);

// The dictionary at UserDictionaryPath(): the window loads it once, at start. No file: no
// entries, silently.
UserDictionary LoadUserDictionary();

// The dictionary at `path` into `dictionary` (emptied first), and how reading went (a read error
// keeps the entries read before it).
DictionaryRead LoadUserDictionaryFrom(const std::string& path, UserDictionary& dictionary);

// One line for the user (Japanese, with an English gloss): why the dictionary file at `path`
// could not be used, from how reading it went; empty when it was read.
std::string DictionaryFileProblem(const std::string& path, const DictionaryRead& read);

}  // namespace tsuzurion
