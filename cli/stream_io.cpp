/*
 * Moves a run's bytes in and out and remembers failure: after a bad read or write, Input and
 * Output touch their streams no more. With a replaced file, Output's bytes pass through
 * ReplacingFileBuffer to ReplacingFile, and the reason for a failure comes back through errno into
 * Problem's message.
 */
#include "cli/stream_io.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>

namespace tsuzurion {
namespace {

constexpr std::streamsize kChunk = 1 << 16;

}  // namespace

bool Input::Read(std::string& chunk) {
  if (ended_)
    return false;
  char buffer[kChunk];
  std::streamsize got = in_.readsome(buffer, kChunk);
  // peek gives end of file at once on a stream that is not good, so eofbit and failbit left by
  // readsome are cleared before it; badbit stays, to be told apart from a plain end below.
  if (got <= 0 && !in_.bad()) {
    // Nothing buffered: wait for the producer (a read error or the end shows up here).
    in_.clear(in_.rdstate() & std::ios::badbit);
    if (in_.peek() != std::istream::traits_type::eof())
      got = in_.readsome(buffer, kChunk);
  }
  if (in_.bad()) {
    failed_ = ended_ = true;
    return false;
  }
  if (got <= 0) {
    ended_ = true;
    return false;
  }
  chunk.append(buffer, static_cast<size_t>(got));
  return true;
}

bool Input::WouldWait() {
  return !ended_ && in_.good() && in_.rdbuf()->in_avail() <= 0;
}

bool Output::Write(std::string_view bytes) {
  if (failed_)
    return false;
  // Clears an older errno, which Problem would otherwise report as this write's reason.
  errno = 0;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out_) {
    failed_ = true;
    error_ = errno;
  }
  return !failed_;
}

bool Output::Flush() {
  if (failed_)
    return false;
  errno = 0;
  out_.flush();
  if (!out_) {
    failed_ = true;
    error_ = errno;
  }
  return !failed_;
}

std::string Output::Problem() const {
  std::string message = "出力に書き込めません";
  if (!name_.empty())
    message += ": " + name_;
  message += " (cannot write output";
  if (error_ != 0)
    message += std::string(": ") + std::strerror(error_);
  return message + ")";
}

ReplacingFileBuffer::ReplacingFileBuffer(ReplacingFile& file) : file_(file) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

ReplacingFileBuffer::int_type ReplacingFileBuffer::overflow(int_type c) {
  // Emptying the buffer first makes room for `c`.
  if (sync() != 0)
    return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int ReplacingFileBuffer::sync() {
  const std::string_view bytes(pbase(), static_cast<size_t>(pptr() - pbase()));
  if (bytes.empty())
    return 0;
  // On failure the pointers stay put, so the unwritten bytes remain in the buffer.
  if (const int error = file_.Write(bytes)) {
    errno = error;
    return -1;
  }
  setp(buffer_, buffer_ + sizeof buffer_);
  return 0;
}

void Reporter::Say(std::string_view message) {
  if (bar_)
    bar_->Erase();
  err_ << "tsuzurion-cli: " << message << '\n' << std::flush;
}

}  // namespace tsuzurion
