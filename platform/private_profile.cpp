#include "platform/private_profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace tsuzurion {
namespace {

std::function<bool()>& WriteHook() {
  static std::function<bool()> hook;
  return hook;
}

// ---- Reading the file --------------------------------------------------------------------------

enum class FileState { kRead, kMissing, kError };

// Reads a regular file whole. A folder or any other kind of file is an error, not a missing file.
FileState ReadWholeFile(const std::string& path, std::string& out, mode_t& mode) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO must not block
  if (fd < 0)
    return errno == ENOENT ? FileState::kMissing : FileState::kError;
  struct stat st;
  FileState state = FileState::kRead;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    state = FileState::kError;
  } else {
    mode = st.st_mode & 07777;
    char chunk[4096];
    for (;;) {
      const ssize_t n = read(fd, chunk, sizeof chunk);
      if (n == 0)
        break;
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0) {
        state = FileState::kError;
        break;
      }
      out.append(chunk, static_cast<size_t>(n));
    }
  }
  close(fd);
  return state;
}

// ---- Parsing lines -----------------------------------------------------------------------------

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// One line of the file as offsets: [begin, end) is its text without the line end, `next` is where
// the following line begins.
struct Line {
  size_t begin;
  size_t end;
  size_t next;
};

std::optional<Line> NextLine(const std::string& text, size_t from) {
  if (from >= text.size())
    return std::nullopt;
  const size_t lf = text.find('\n', from);
  const size_t stop = lf == std::string::npos ? text.size() : lf;
  const size_t end = stop > from && text[stop - 1] == '\r' ? stop - 1 : stop;
  return Line{from, end, lf == std::string::npos ? text.size() : lf + 1};
}

// The section name of a "[name]" line, blanks around the name removed.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[')
    return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos)
    return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

// Where a key line of `key` keeps its value: [value_begin, line end), or nothing when the line is
// a comment, a section line or a line of another key.
std::optional<size_t> ValueOffset(const std::string& text, const Line& line, std::string_view key) {
  const std::string_view s(text.data() + line.begin, line.end - line.begin);
  const std::string_view head = Trim(s);
  if (head.empty() || head.front() == ';' || head.front() == '[')
    return std::nullopt;
  const size_t eq = s.find('=');
  if (eq == std::string_view::npos || !EqualsIgnoringAsciiCase(Trim(s.substr(0, eq)), key)) {
    return std::nullopt;
  }
  size_t at = eq + 1;
  while (at < s.size() && IsBlank(s[at]))
    ++at;
  return line.begin + at;
}

// What a file holds for one section and key. Only the first section of that name counts, and in
// it the first line of that key.
struct Location {
  bool section_found = false;
  size_t insert_at = 0;  // where a new key line of the section goes: behind its last non-blank line
  std::optional<Line> key_line;
  size_t value_begin = 0;
};

size_t ContentStart(const std::string& text) {
  return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
}

Location Locate(const std::string& text, std::string_view section, std::string_view key) {
  Location at;
  for (auto line = NextLine(text, ContentStart(text)); line; line = NextLine(text, line->next)) {
    const std::string_view s(text.data() + line->begin, line->end - line->begin);
    if (const auto name = SectionName(s)) {
      if (at.section_found)
        break;
      at.section_found = EqualsIgnoringAsciiCase(*name, section);
      at.insert_at = line->next;
      continue;
    }
    if (!at.section_found)
      continue;
    if (!Trim(s).empty())
      at.insert_at = line->next;
    if (const auto value = ValueOffset(text, *line, key)) {
      at.key_line = line;
      at.value_begin = *value;
      break;
    }
  }
  return at;
}

// ---- Writing the file --------------------------------------------------------------------------

std::string LineEndOf(const std::string& text) {
  const size_t lf = text.find('\n');
  return lf != std::string::npos && lf > 0 && text[lf - 1] == '\r' ? "\r\n" : "\n";
}

std::string Rewritten(std::string text, std::string_view section, std::string_view key,
                      std::string_view value) {
  const Location at = Locate(text, section, key);
  if (at.key_line) {
    text.replace(at.value_begin, at.key_line->end - at.value_begin, value);
    return text;
  }
  const std::string eol = LineEndOf(text);
  std::string lines;
  if (!at.section_found)
    lines.append("[").append(section).append("]").append(eol);
  lines.append(key).append("=").append(value).append(eol);
  const size_t insert_at = at.section_found ? at.insert_at : text.size();
  if (insert_at == text.size() && !text.empty() && text.back() != '\n')
    lines.insert(0, eol);
  text.insert(insert_at, lines);
  return text;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderPart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new file of a name no other file has, in the folder of `target`.
int CreateUniqueFile(const std::string& target, std::string& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    name = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
           std::to_string(now.tv_nsec);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  return -1;
}

bool SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// `keep_mode` is the mode of the file replaced; a new file takes the default of the process.
bool FillAndSync(int fd, const std::string& text, const mode_t* keep_mode) {
  if (keep_mode && fchmod(fd, *keep_mode) != 0)
    return false;
  const size_t half = text.size() / 2;
  if (!WriteAll(fd, text.data(), half))
    return false;
  if (WriteHook() && !WriteHook()())
    return false;
  return WriteAll(fd, text.data() + half, text.size() - half) && fsync(fd) == 0;
}

// Writes `text` to a new file beside `target` and renames it over `target`.
bool ReplaceFile(const std::string& target, const std::string& text, const mode_t* keep_mode) {
  std::string temp;
  const int fd = CreateUniqueFile(target, temp);
  if (fd < 0)
    return false;
  bool ok = FillAndSync(fd, text, keep_mode);
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  SyncFolder(FolderPart(target));  // the rename is done; a failed flush of the folder is no loss
  return true;
}

// A settings file reached through a symbolic link is rewritten where the link points, so that the
// link survives the rename.
std::string WriteTarget(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
    return path;
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr)
    return path;
  std::string target(real);
  free(real);
  return target;
}

bool Writable(std::string_view section, std::string_view key, std::string_view value) {
  auto has_break = [](std::string_view s) { return s.find_first_of("\r\n") != s.npos; };
  return !has_break(section) && !has_break(key) && !has_break(value) &&
         section.find(']') == section.npos && key.find('=') == key.npos;
}

}  // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* default_or_null,
                            char* buffer, int size, const std::string& path) {
  if (buffer == nullptr || size <= 0)
    return 0;
  std::string text;
  mode_t mode = 0;
  std::string_view value = default_or_null ? default_or_null : "";
  if (section && key && ReadWholeFile(path, text, mode) == FileState::kRead) {
    const Location at = Locate(text, section, key);
    if (at.key_line) {
      value =
          Trim(std::string_view(text).substr(at.value_begin, at.key_line->end - at.value_begin));
    }
  }
  const size_t count = std::min(value.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& path) {
  if (!section || !key || !value || !Writable(section, key, value))
    return false;
  const std::string target = WriteTarget(path);
  std::string text;
  mode_t mode = 0;
  const FileState state = ReadWholeFile(target, text, mode);
  if (state == FileState::kError)
    return false;
  return ReplaceFile(target, Rewritten(std::move(text), section, key, value),
                     state == FileState::kRead ? &mode : nullptr);
}

void SetPrivateProfileWriteHook(std::function<bool()> hook) {
  WriteHook() = std::move(hook);
}

}  // namespace tsuzurion
