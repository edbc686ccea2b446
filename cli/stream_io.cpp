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

bool Input::ReadAll(std::string& bytes) {
  while (Read(bytes)) {
  }
  return !failed_;
}

bool Input::WouldWait() {
  return !ended_ && in_.good() && in_.rdbuf()->in_avail() <= 0;
}

bool Output::Write(std::string_view bytes) {
  if (failed_)
    return false;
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
  std::string message = "出力に書き込めません (cannot write output";
  if (error_ != 0)
    message += std::string(": ") + std::strerror(error_);
  return message + ")";
}

void Reporter::Say(std::string_view message) {
  if (bar_)
    bar_->Erase();
  err_ << "tsuzurion-cli: " << message << '\n' << std::flush;
}

}  // namespace tsuzurion
