#include "cli/line_reader.h"

#include <algorithm>

#include "text/codec.h"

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
  if (stopped_)
    return;
  // Drops the lines handed out; a line that goes on over many reads is moved once at most.
  if (start_ > 0) {
    pending_.erase(0, start_);
    scanned_ -= start_;
    start_ = 0;
  }
  pending_.append(bytes);
}

bool LineReader::TooLong(size_t length, TextLine& line) {
  if (length <= limit_)
    return false;
  line.bytes.assign(pending_, start_, limit_);
  line.partial = false;
  line.too_long = true;
  stopped_ = true;
  pending_.clear();
  start_ = scanned_ = 0;
  return true;
}

bool LineReader::Next(TextLine& line) {
  if (stopped_)
    return false;
  const size_t end = pending_.find('\n', std::max(start_, scanned_));
  size_t next = end + 1;
  if (end == std::string::npos) {
    scanned_ = pending_.size();
    const size_t held = pending_.size() - start_;
    if (TooLong(held, line))
      return true;
    if (held > window_ && !finished_) {
      const size_t cut = WithoutCutUtf8Tail(std::string_view(pending_).substr(start_)).size();
      line.bytes.assign(pending_, start_, cut > 0 ? cut : held);
      line.partial = true;
      line.too_long = false;
      start_ += line.bytes.size();
      in_part_ = true;
      return true;
    }
    // At the end a line that came in parts ends with one more, empty if need be.
    if (!finished_ || (start_ == pending_.size() && !in_part_))
      return false;
    next = pending_.size();
  } else if (TooLong(next - start_, line)) {
    return true;
  }
  line.bytes.assign(pending_, start_, next - start_);
  line.partial = line.too_long = in_part_ = false;
  start_ = scanned_ = next;
  return true;
}

}  // namespace tsuzurion
