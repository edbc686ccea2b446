#include "platform/private_profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/executable_path.h"
#include "platform/new_file.h"

namespace tsuzurion {
namespace {

std::function<bool()>& WriteHook() {
  static std::function<bool()> hook;
  return hook;
}

// ---- Reading the file --------------------------------------------------------------------------

enum class FileState { kRead, kMissing, kError };

struct FileText {
  std::string text;
  struct stat st {};
  bool over_cap = false;  // the file holds more than kMaxProfileBytes
  int error = 0;          // why the file could not be read
};

// The text of the regular file `fd` (its stat in `out`) up to kMaxProfileBytes, without the line
// the cap cuts; kError, with what was read kept, when a read fails.
FileState ReadUpToCap(int fd, FileText& out) {
  FileState state = FileState::kRead;
  // One byte past the cap tells a file of exactly the cap from a larger one.
  out.text.resize(std::min<off_t>(out.st.st_size, kMaxProfileBytes) + 1);
  size_t have = 0;
  for (;;) {
    if (have == out.text.size()) {
      if (have > kMaxProfileBytes)
        break;
      out.text.resize(std::min(have * 2 + 4096, kMaxProfileBytes + 1));
    }
    const ssize_t n = read(fd, out.text.data() + have, out.text.size() - have);
    if (n == 0)
      break;
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      out.error = errno;
      state = FileState::kError;
      break;
    }
    have += static_cast<size_t>(n);
  }
  out.text.resize(have);
  if (have > kMaxProfileBytes) {
    out.over_cap = true;
    // The line cut at the cap is not read.
    const size_t last_end = out.text.find_last_of("\r\n", kMaxProfileBytes - 1);
    out.text.resize(last_end == std::string::npos ? 0 : last_end + 1);
  }
  return state;
}

// Reads a regular file up to kMaxProfileBytes. A folder or any other kind of file is an error,
// not a missing file.
FileState ReadProfileFile(const std::string& path, FileText& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // a FIFO must not block
  if (fd < 0) {
    out.error = errno;
    return errno == ENOENT ? FileState::kMissing : FileState::kError;
  }
  FileState state = FileState::kRead;
  if (fstat(fd, &out.st) != 0) {
    out.error = errno;
    state = FileState::kError;
  } else if (!S_ISREG(out.st.st_mode)) {
    out.error = S_ISDIR(out.st.st_mode) ? EISDIR : EINVAL;
    state = FileState::kError;
  } else {
    state = ReadUpToCap(fd, out);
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
  const size_t end = std::min(text.find_first_of("\r\n", from), text.size());
  size_t next = end == text.size() ? end : end + 1;
  if (end < text.size() && text[end] == '\r' && next < text.size() && text[next] == '\n')
    ++next;
  return Line{from, end, next};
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

// The line end the file already uses (that of its first line), LF for a file of one line.
std::string LineEndOf(const std::string& text) {
  const size_t end = text.find_first_of("\r\n");
  if (end == std::string::npos || text[end] == '\n')
    return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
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
  if (insert_at == text.size() && !text.empty() && text.back() != '\n' && text.back() != '\r')
    lines.insert(0, eol);
  text.insert(insert_at, lines);
  return text;
}

// 0 or the errno value of the write that failed.
int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return n < 0 ? errno : EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

std::string NamePart(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files are named <target>.tmp<pid>-<count>-<nanoseconds>.
std::string TemporaryPrefix(const std::string& target) {
  return target + ".tmp";
}

// Fresh temporary names of `target`, each one no other writer makes.
NewFile::Namer TemporaryNamer(const std::string& target) {
  return [prefix = TemporaryPrefix(target) + std::to_string(getpid()) + "-"] {
    static std::atomic<unsigned> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return prefix + std::to_string(++counter) + "-" + std::to_string(now.tv_nsec);
  };
}

// Removes the temporary files of `target` whose writer is no longer running: what a crash or a
// kill left behind between creating and renaming a named one, or between naming and renaming an
// unnamed one.
void RemoveStaleTemporaries(const std::string& target) {
  DIR* dir = opendir(FolderOf(target).c_str());
  if (dir == nullptr)
    return;
  const std::string prefix = NamePart(TemporaryPrefix(target));
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix))
      continue;
    const std::string_view rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
        rest.find_first_not_of("0123456789-") != std::string_view::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
    if (pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH)
      continue;
    unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

bool SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

// `old` is the file replaced, whose mode, owner and group the new one takes; a new file takes
// the defaults of the process. 0 or the errno value of the step that failed.
int FillAndSync(int fd, const std::string& text, const struct stat* old) {
  if (old) {
    // Only a privileged process may give a file away; failing that the writer keeps it, in the
    // old group when it belongs to that group.
    if (fchown(fd, old->st_uid, old->st_gid) != 0)
      (void)!fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    if (fchmod(fd, old->st_mode & 07777) != 0)
      return errno;
  }
  const size_t half = text.size() / 2;
  if (const int error = WriteAll(fd, text.data(), half))
    return error;
  if (WriteHook() && !WriteHook()())
    return EIO;
  if (const int error = WriteAll(fd, text.data() + half, text.size() - half))
    return error;
  return fsync(fd) == 0 ? 0 : errno;
}

// Writes `text` to a new file beside `target` and renames it over `target`; 0 or an errno value.
int ReplaceFile(const std::string& target, const std::string& text, const struct stat* old) {
  RemoveStaleTemporaries(target);
  NewFile file;
  if (const int error = file.Create(FolderOf(target), 0666, TemporaryNamer(target)))
    return error;
  if (const int error = FillAndSync(file.fd(), text, old))
    return error;
  if (const int error = file.RenameOver(target))
    return error;
  SyncFolder(FolderOf(target));  // the rename is done; a failed flush of the folder is no loss
  return 0;
}

// A settings file reached through symbolic links is rewritten where the last link points, so
// that the links survive the rename; a link to a file not there yet names the file to create.
// Returns 0 or an errno value.
int WriteTarget(const std::string& path, std::string& target) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
      return 0;
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n < 0)
      return errno;
    if (n == 0 || static_cast<size_t>(n) >= link.size())
      return ENAMETOOLONG;
    link.resize(static_cast<size_t>(n));
    target = link.front() == '/' ? link : FolderOf(target) + "/" + link;
  }
  return ELOOP;
}

// Why the file may not be written, or 0. A file without any write permission is read-only even
// for a process that could override it.
int ReadOnlyError(const std::string& target, const struct stat& st) {
  if ((st.st_mode & 0222) == 0)
    return EACCES;
  return access(target.c_str(), W_OK) == 0 ? 0 : errno;
}

bool Writable(std::string_view section, std::string_view key, std::string_view value) {
  auto has_break = [](std::string_view s) { return s.find_first_of("\r\n") != s.npos; };
  return !has_break(section) && !has_break(key) && !has_break(value) &&
         section.find(']') == section.npos && key.find('=') == key.npos;
}

}  // namespace

std::optional<std::string> ReadPrivateProfile(const std::string& path) {
  FileText file;
  if (ReadProfileFile(path, file) != FileState::kRead)
    return std::nullopt;
  return std::move(file.text);
}

int GetPrivateProfileStringFrom(const std::optional<std::string>& text, const char* section,
                                const char* key, const char* default_or_null, char* buffer,
                                int size) {
  if (buffer == nullptr || size <= 0)
    return 0;
  std::string_view value = default_or_null ? default_or_null : "";
  if (section && key && text) {
    const Location at = Locate(*text, section, key);
    if (at.key_line) {
      value =
          Trim(std::string_view(*text).substr(at.value_begin, at.key_line->end - at.value_begin));
    }
  }
  const size_t count = std::min(value.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, value.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

int GetPrivateProfileString(const char* section, const char* key, const char* default_or_null,
                            char* buffer, int size, const std::string& path) {
  if (buffer == nullptr || size <= 0)
    return 0;
  return GetPrivateProfileStringFrom(section && key ? ReadPrivateProfile(path) : std::nullopt,
                                     section, key, default_or_null, buffer, size);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const std::string& path) {
  if (!key || !value)
    return false;
  return static_cast<bool>(WritePrivateProfileStrings(section, {{key, value}}, path));
}

ProfileWrite WritePrivateProfileStrings(
    const char* section, const std::vector<std::pair<std::string, std::string>>& keys,
    const std::string& path) {
  if (!section)
    return {EINVAL};
  for (const auto& [key, value] : keys) {
    if (!Writable(section, key, value))
      return {EINVAL};
  }
  std::string target;
  if (const int error = WriteTarget(path, target))
    return {error};
  FileText file;
  const FileState state = ReadProfileFile(target, file);
  if (state == FileState::kError)
    return {file.error};
  if (file.over_cap)
    return {EFBIG};
  if (state == FileState::kRead) {
    if (const int error = ReadOnlyError(target, file.st))
      return {error};
  }
  std::string text = std::move(file.text);
  for (const auto& [key, value] : keys)
    text = Rewritten(std::move(text), section, key, value);
  return {ReplaceFile(target, text, state == FileState::kRead ? &file.st : nullptr)};
}

void SetPrivateProfileWriteHook(std::function<bool()> hook) {
  WriteHook() = std::move(hook);
}

}  // namespace tsuzurion
