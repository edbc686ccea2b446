// The one reader of the data files other packages install (SKK dictionaries, ENAMDICT, KANJIDIC):
// a regular file only, opened without blocking, read up to a size cap; its lines walked once,
// front to back; and the EUC decoders those files are written in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzurion {

enum class DataFileStatus { Read, Missing, CannotOpen, NotRegularFile, TooLarge, Unreadable };

struct DataFile {
  DataFileStatus status = DataFileStatus::Missing;
  std::string bytes;  // the whole file when Read
};

// Larger than any dictionary the program reads (ENAMDICT is about 26 MB).
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{128} << 20;

// Reads the file at `path`. A FIFO, a device (/dev/zero) or a folder is NotRegularFile and is never
// read; a file larger than `max_bytes` is TooLarge, however it grows while being read.
DataFile ReadDataFile(const std::string& path, std::size_t max_bytes = kMaxDataFileBytes);

// What identifies one version of a file: its size and its modification time.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the regular file at `path`; nullopt when there is none.
std::optional<FileStamp> StampOf(const std::string& path);

// Calls `line(text)` for each line of `text`, without its LF or CR LF; a last line without a line
// break counts. Every character is looked at once.
template <typename Char, typename Fn>
void ForEachLine(std::basic_string_view<Char> text, Fn&& line) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(Char('\n'), at);
    if (end == std::basic_string_view<Char>::npos)
      end = text.size();
    std::size_t body = end;
    if (body > at && text[body - 1] == Char('\r'))
      --body;
    line(text.substr(at, body - at));
    at = end + 1;
  }
}

// `bytes` cut in order into about `parts` pieces, each ending just after a line feed (the last
// where the text ends). No encoding of these files holds the byte 0x0A inside a character, so
// each piece decodes as it would inside the whole.
std::vector<std::string_view> CutAfterLines(std::string_view bytes, std::size_t parts);

// The encodings of those files: SKK's name dictionaries are EUC-JIS-2004, the EDRDG's files and
// the older SKK files EUC-JP.
enum class EucEncoding { Jis2004, Jp };

// `bytes` decoded; a byte that does not decode becomes U+FFFD and decoding goes on.
std::u16string DecodeEuc(std::string_view bytes, EucEncoding encoding);
inline std::u16string DecodeEucJis2004(std::string_view bytes) {
  return DecodeEuc(bytes, EucEncoding::Jis2004);
}

}  // namespace tsuzurion
