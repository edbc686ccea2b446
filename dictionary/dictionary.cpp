#include "dictionary/dictionary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "romaji/romaji.h"
#include "settings/locations.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

constexpr std::u16string_view kSeparator = u"\"=\"";

// The encoding is decided on this opening part of the file (all of it for any real user.txt),
// so a huge file is never held in memory for the decision.
constexpr std::size_t kEncodingProbeBytes = std::size_t{1} << 20;
// Reading stops after this many bytes; the line being read then is dropped. Bounds the time and
// memory a stray huge file can cost at start.
constexpr std::size_t kMaxReadBytes = std::size_t{16} << 20;
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;

// 1-based position of the first "=", 0 when the line has none.
std::size_t SeparatorPosition(const std::u16string& line) {
  const auto at = line.find(kSeparator);
  return at == std::u16string::npos ? 0 : at + 1;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0)
      close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Splits a file into byte lines. A line ends at CR, CR LF or a lone LF; the last line needs no
// line end, and a line end at the very end of the file opens no further line. CR and LF never
// occur inside a multi-byte character of UTF-8 or code page 932, so splitting before decoding
// is safe for both.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  // Reads up to kEncodingProbeBytes ahead and returns them; call once, before Next.
  std::string_view Probe() {
    while (!eof_ && buffer_.size() < kEncodingProbeBytes &&
           Fill(kEncodingProbeBytes - buffer_.size())) {
    }
    return buffer_;
  }
  bool AtEnd() const { return eof_; }
  int error() const { return error_; }
  bool stopped_at_cap() const { return !eof_ && total_ >= kMaxReadBytes; }

  // The next line without its line end; false at the end of the file or where reading stops.
  bool Next(std::string& line) {
    line.clear();
    if (skip_lf_) {
      if (pos_ == buffer_.size() && !eof_ && !Fill(kChunkBytes))
        return false;
      if (pos_ < buffer_.size() && buffer_[pos_] == '\n')
        ++pos_;
      skip_lf_ = false;
    }
    for (;;) {
      const std::size_t end = buffer_.find_first_of("\r\n", pos_);
      if (end != std::string::npos) {
        line.append(buffer_, pos_, end - pos_);
        pos_ = end + 1;
        skip_lf_ = buffer_[end] == '\r';
        return true;
      }
      line.append(buffer_, pos_, std::string::npos);
      pos_ = buffer_.size();
      if (eof_)
        return !line.empty();
      if (!Fill(kChunkBytes))
        return false;
    }
  }

 private:
  // Appends up to `want` bytes; false when reading has to stop (a read error or the byte limit).
  bool Fill(std::size_t want) {
    if (pos_ == buffer_.size()) {
      buffer_.clear();
      pos_ = 0;
    }
    if (stopped_ || total_ >= kMaxReadBytes)
      return false;
    const std::size_t size = buffer_.size();
    buffer_.resize(size + std::min(want, kMaxReadBytes - total_));
    ssize_t n;
    do {
      n = read(fd_, buffer_.data() + size, buffer_.size() - size);
    } while (n < 0 && errno == EINTR);
    buffer_.resize(size + static_cast<std::size_t>(n < 0 ? 0 : n));
    if (n < 0) {
      stopped_ = true;
      error_ = errno;
      return false;
    }
    total_ += static_cast<std::size_t>(n);
    eof_ = n == 0;
    return true;
  }

  int fd_;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t total_ = 0;
  bool eof_ = false;
  bool skip_lf_ = false;
  bool stopped_ = false;
  int error_ = 0;
};

// '"' and '=' never occur inside a multi-byte character of either encoding, and an invalid byte
// becomes one U+FFFD without taking its neighbours along, so a line whose bytes hold no "="
// gives neither text and need not be decoded.
std::u16string DecodeLine(std::string_view bytes, bool utf8) {
  if (bytes.find("\"=\"") == std::string_view::npos)
    return {};
  return utf8 ? Utf8ToUtf16(bytes) : DecodeCp932(bytes);
}

// Only a regular file is read; O_NONBLOCK keeps a FIFO named user.txt from blocking the open.
int OpenRegularFile(const std::string& path, DictionaryRead& result) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.error = errno;
    result.status =
        errno == ENOENT ? DictionaryFileStatus::Missing : DictionaryFileStatus::CannotOpen;
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    result.status = DictionaryFileStatus::NotRegularFile;
    close(fd);
    return -1;
  }
  return fd;
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

}  // namespace

UserLine ParseUserLine(const std::u16string& line) {
  UserLine parsed;
  parsed.after = GetUserAfter(line);
  if (line.empty() || line.front() != u'"')
    return parsed;
  const std::size_t p = SeparatorPosition(line);
  if (p == 0) {
    parsed.kind = UserLineKind::NoSeparator;
  } else if (p < 2 || (parsed.before = GetUserBefore(line)).empty()) {
    parsed.kind = UserLineKind::EmptyBefore;
  } else {
    std::size_t end = line.size();
    while (end > 0 && IsBlank(line[end - 1]))
      --end;
    // The closing quote must come after the separator's own quotes.
    parsed.kind =
        end >= p + 3 && line[end - 1] == u'"' ? UserLineKind::Entry : UserLineKind::NoClosingQuote;
  }
  if (parsed.kind != UserLineKind::Entry)
    parsed.before.clear();
  return parsed;
}

DictionaryRead ReadDictionaryFile(const std::string& path,
                                  const std::function<bool(std::size_t, const UserLine&)>& visit) {
  DictionaryRead result;
  const FileDescriptor file(OpenRegularFile(path, result));
  if (file.get() < 0)
    return result;
  LineReader reader(file.get());
  // The encoding rule of DecodeSystemText, applied to the opening part of the file.
  result.utf8 = OpeningIsUtf8(reader.Probe(), reader.AtEnd());
  std::string bytes;
  for (std::size_t number = 1; reader.Next(bytes); ++number) {
    std::string_view view = bytes;
    if (number == 1 && view.starts_with(kUtf8ByteOrderMark))
      view.remove_prefix(kUtf8ByteOrderMark.size());
    if (!visit(number, ParseUserLine(DecodeLine(view, result.utf8))))
      return result;
  }
  if (reader.error() != 0) {
    result.status = DictionaryFileStatus::ReadError;
    result.error = reader.error();
  }
  result.stopped_at_cap = reader.stopped_at_cap();
  return result;
}

// The quoted text a user.txt line replaces (before its separator).
std::u16string GetUserBefore(const std::u16string& line) {
  const std::size_t p = SeparatorPosition(line);
  if (line.empty() || line.front() != u'"' || p < 2)
    return {};
  return line.substr(1, p - 2);
}

// The quoted text a user.txt line puts in its place (after its separator).
std::u16string GetUserAfter(const std::u16string& line) {
  const std::size_t p = SeparatorPosition(line);
  std::size_t length = line.size();
  while (length > 0 && IsBlank(line[length - 1]))
    --length;
  if (p < 1 || length < p + 3 || line[length - 1] != u'"')
    return {};
  return line.substr(p + 2, length - p - 3);
}

std::string UserDictionaryPath() {
  return FindUserDictionary();
}

// Loads user.txt from the first place it is found; none there, no entries.
UserDictionary LoadUserDictionary() {
  UserDictionary dictionary;
  LoadUserDictionaryFrom(UserDictionaryPath(), dictionary);
  return dictionary;
}

DictionaryRead LoadUserDictionaryFrom(const std::string& path, UserDictionary& dictionary) {
  dictionary = {};
  std::size_t k = 0;
  // A slot's after text is set by every line until an entry takes the slot, so a line that is
  // not an entry leaves its after text in the next free slot.
  return ReadDictionaryFile(path, [&k, &dictionary](std::size_t, const UserLine& line) {
    const bool entry = line.kind == UserLineKind::Entry;
    dictionary.strUserBefore[k] = entry ? line.before : std::u16string();
    dictionary.strUserAfter[k] = line.after;
    return !entry || ++k < dictionary.strUserBefore.size();
  });
}

std::string DictionaryFileProblem(const std::string& path, const DictionaryRead& read) {
  const std::string reason = read.error != 0 ? std::strerror(read.error) : "";
  switch (read.status) {
    case DictionaryFileStatus::Missing:
      return "辞書ファイルが見つかりません: " + path + " (dictionary file not found)";
    case DictionaryFileStatus::NotRegularFile:
      return "辞書ファイルが通常のファイルではありません: " + path +
             " (not a regular file: a folder, FIFO or device)";
    case DictionaryFileStatus::CannotOpen:
      return "辞書ファイルを開けません: " + path + " (" + reason + ")";
    case DictionaryFileStatus::ReadError:
      return "辞書ファイルを最後まで読めませんでした: " + path + " (read error: " + reason + ")";
    case DictionaryFileStatus::Read:
      break;
  }
  return {};
}

}  // namespace tsuzurion
