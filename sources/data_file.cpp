#include "sources/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text/codec.h"

namespace tsuzurion {
namespace {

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

// Reads `fd` to its end into `bytes`, with room first for its `size` and a byte more: a file that
// grows while it is read is read on, up to `max_bytes`. `bytes` is left empty unless it is Read.
DataFileStatus ReadToEnd(int fd, size_t size, size_t max_bytes, std::string& bytes) {
  bytes.resize(size + 1);
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got > max_bytes) {  // grew past the cap while being read
        bytes.clear();
        return DataFileStatus::TooLarge;
      }
      bytes.resize(std::min(max_bytes + 1, got * 2));
    }
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      bytes.clear();
      return DataFileStatus::Unreadable;
    }
    if (n == 0)
      break;
    got += static_cast<size_t>(n);
  }
  if (got > max_bytes) {
    bytes.clear();
    return DataFileStatus::TooLarge;
  }
  bytes.resize(got);
  return DataFileStatus::Read;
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
  file.status = ReadToEnd(fd.get(), static_cast<size_t>(st.st_size), max_bytes, file.bytes);
  return file;
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::vector<std::string_view> CutAfterLines(std::string_view bytes, std::size_t parts) {
  const size_t step = bytes.size() / std::max<size_t>(parts, 1) + 1;
  std::vector<std::string_view> pieces;
  for (size_t begin = 0; begin < bytes.size();) {
    const size_t cut = bytes.find('\n', std::min(bytes.size(), begin + step) - 1);
    const size_t end = cut == std::string_view::npos ? bytes.size() : cut + 1;
    pieces.push_back(bytes.substr(begin, end - begin));
    begin = end;
  }
  return pieces;
}

std::u16string DecodeEuc(std::string_view bytes, EucEncoding encoding) {
  return DecodeReplacing(bytes, encoding == EucEncoding::Jis2004 ? "EUC-JISX0213" : "EUC-JP");
}

}  // namespace tsuzurion
