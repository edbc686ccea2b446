#include "sources/data_file.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>

namespace tsuzurion {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0)
      close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Grows `out` so that at least one more code unit fits at `out_at`.
void Grow(std::u16string& out, char*& out_at, size_t& out_left) {
  const size_t used = out.size() * sizeof(char16_t) - out_left;
  out.resize(out.size() * 2 + 2);
  out_at = reinterpret_cast<char*>(out.data()) + used;
  out_left = out.size() * sizeof(char16_t) - used;
}

}  // namespace

DataFile ReadDataFile(const std::string& path, std::size_t max_bytes) {
  DataFile file;
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    file.status = errno == ENOENT ? DataFileStatus::Missing : DataFileStatus::CannotOpen;
    return file;
  }
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    file.status = DataFileStatus::NotRegularFile;
    return file;
  }
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    file.status = DataFileStatus::TooLarge;
    return file;
  }
  file.bytes.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == file.bytes.size()) {
      if (got > max_bytes) {  // grew past the cap while being read
        file.bytes.clear();
        file.status = DataFileStatus::TooLarge;
        return file;
      }
      file.bytes.resize(std::min(max_bytes + 1, got * 2));
    }
    const ssize_t n = read(fd.get(), file.bytes.data() + got, file.bytes.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      file.bytes.clear();
      file.status = DataFileStatus::Unreadable;
      return file;
    }
    if (n == 0)
      break;
    got += static_cast<size_t>(n);
  }
  if (got > max_bytes) {
    file.bytes.clear();
    file.status = DataFileStatus::TooLarge;
    return file;
  }
  file.bytes.resize(got);
  file.status = DataFileStatus::Read;
  return file;
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::u16string DecodeEuc(std::string_view bytes, EucEncoding encoding) {
  const char* target = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
  iconv_t cd = iconv_open(target, encoding == EucEncoding::Jis2004 ? "EUC-JISX0213" : "EUC-JP");
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::u16string(bytes.size(), kReplacement);
  // Two code points at most for one character of the source (a kana with a combining mark).
  std::u16string out(bytes.size() + 2, u'\0');
  char* in_at = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  char* out_at = reinterpret_cast<char*>(out.data());
  size_t out_left = out.size() * sizeof(char16_t);
  while (in_left > 0) {
    if (iconv(cd, &in_at, &in_left, &out_at, &out_left) != static_cast<size_t>(-1))
      break;
    if (errno == E2BIG) {
      Grow(out, out_at, out_left);
      continue;
    }
    // A byte that does not start a character, or a sequence cut at the end.
    if (out_left < sizeof(char16_t))
      Grow(out, out_at, out_left);
    *reinterpret_cast<char16_t*>(out_at) = kReplacement;
    out_at += sizeof(char16_t);
    out_left -= sizeof(char16_t);
    ++in_at;
    --in_left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  out.resize(static_cast<size_t>(out_at - reinterpret_cast<char*>(out.data())) / sizeof(char16_t));
  return out;
}

}  // namespace tsuzurion
