#include "cli/line_reader.h"

#include <algorithm>

namespace tsuzurion {

std::string_view TextLine::Text() const {
  std::string_view text = bytes;
  if (text.ends_with('\n'))
    text.remove_suffix(1);
  if (text.ends_with('\r'))
    text.remove_suffix(1);
  return text;
}

void LineReader::Feed(std::string_view bytes) {
  // Drops the lines handed out; a line that goes on over many reads is moved once at most.
  if (start_ > 0) {
    pending_.erase(0, start_);
    scanned_ -= start_;
    start_ = 0;
  }
  pending_.append(bytes);
}

bool LineReader::Next(TextLine& line) {
  const size_t end = pending_.find('\n', std::max(start_, scanned_));
  size_t next = end + 1;
  if (end == std::string::npos) {
    scanned_ = pending_.size();
    if (!finished_ || start_ == pending_.size())
      return false;
    next = pending_.size();
  }
  line.bytes.assign(pending_, start_, next - start_);
  start_ = scanned_ = next;
  return true;
}

}  // namespace tsuzurion
