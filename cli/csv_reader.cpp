/*
 * Splits a byte stream into CSV records and converts single fields between their raw and plain
 * forms. Feed copies runs of ordinary bytes straight into the record in progress and hands the
 * rest to Byte, a state machine that closes fields and records. Finished records queue in ready_
 * until Next swaps them out, so a caller drains Next between calls to Feed, then calls Finish and
 * drains once more. The state is kept between calls, so the input may be cut anywhere, even
 * between CR and LF.
 */
#include "cli/csv_reader.h"

#include <algorithm>
#include <utility>

namespace tsuzurion::csv {

std::string FieldValue(std::string_view raw_field) {
  if (raw_field.empty() || raw_field.front() != '"')
    return std::string(raw_field);
  std::string value;
  value.reserve(raw_field.size());
  // For the raw field "a""b"c the loop collects a"b and stops at index 5, the closing quote; the c
  // behind it is appended below, giving a"bc. Without a closing quote the loop reaches the end and
  // nothing is left to append.
  size_t i = 1;
  for (; i < raw_field.size(); ++i) {
    if (raw_field[i] != '"') {
      value += raw_field[i];
    } else if (i + 1 < raw_field.size() && raw_field[i + 1] == '"') {
      value += '"';
      ++i;
    } else {
      break;
    }
  }
  if (i < raw_field.size())
    value.append(raw_field.substr(i + 1));
  return value;
}

void AppendField(std::string& out, std::string_view value) {
  const auto special = [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; };
  if (std::none_of(value.begin(), value.end(), special)) {
    out += value;
    return;
  }
  out += '"';
  for (const char c : value) {
    if (c == '"')
      out += '"';
    out += c;
  }
  out += '"';
}

void Reader::Feed(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size() && !stopped_;) {
    // A record of exactly limit_ bytes passes. One that goes over with the last bytes of a chunk
    // is caught by the next Feed or by Finish.
    if (current_.raw.size() > limit_) {
      current_.too_long = true;
      EndRecord("");
      stopped_ = true;
      return;
    }
    // Inside a field, runs of ordinary bytes go in at once.
    if (!pending_cr_ && (state_ == State::Unquoted || state_ == State::Quoted)) {
      size_t run = i;
      if (state_ == State::Quoted) {
        while (run < bytes.size() && bytes[run] != '"' && bytes[run] != '\n' && bytes[run] != '\r')
          ++run;
      } else {
        while (run < bytes.size() && bytes[run] != ',' && bytes[run] != '\r' && bytes[run] != '\n')
          ++run;
      }
      if (run > i) {
        current_.raw.append(bytes.substr(i, run - i));
        i = run;
        continue;
      }
    }
    Byte(bytes[i++]);
  }
}

void Reader::Byte(char c) {
  if (pending_cr_) {
    pending_cr_ = false;
    if (c == '\n') {
      EndRecord("\r\n");
      return;
    }
    if (cr_ends_)
      EndRecord("\r");
    else
      current_.raw += '\r';
  }
  switch (state_) {
    case State::Quoted:
      if (c == '"')
        state_ = State::QuoteInQuoted;
      else if (c == (cr_ends_ ? '\r' : '\n'))
        ++line_;
      current_.raw += c;
      return;
    case State::QuoteInQuoted:
      if (c == '"') {  // a doubled quote
        state_ = State::Quoted;
        current_.raw += c;
        return;
      }
      state_ = State::Unquoted;  // closed; what follows up to the comma stays in the field
      break;
    case State::FieldStart:
      if (c == '"') {
        state_ = State::Quoted;
        current_.raw += c;
        return;
      }
      state_ = State::Unquoted;
      break;
    case State::Unquoted:
      break;
  }
  if (c == ',') {
    EndField();
    current_.raw += c;
    field_begin_ = current_.raw.size();
    state_ = State::FieldStart;
  } else if (c == '\n') {
    EndRecord("\n");
  } else if (c == '\r') {
    pending_cr_ = true;
  } else {
    current_.raw += c;
  }
}

void Reader::EndField() {
  current_.fields.push_back({field_begin_, current_.raw.size()});
}

void Reader::EndRecord(std::string_view line_end) {
  EndField();
  current_.line_end = line_end;
  // line_ already includes the line breaks inside quotes, so the next record starts one line
  // further on.
  const size_t next_line = line_ + 1;
  // Records are swapped in and out rather than made anew, so their buffers are used again.
  if (ready_end_ == ready_.size())
    ready_.emplace_back();
  std::swap(ready_[ready_end_++], current_);
  // The record swapped in may still hold older data, so its members are reset before new bytes
  // arrive.
  current_.raw.clear();
  current_.line_end.clear();
  current_.fields.clear();
  current_.unterminated_quote = false;
  current_.too_long = false;
  current_.first_line = line_ = next_line;
  field_begin_ = 0;
  state_ = State::FieldStart;
}

void Reader::Finish() {
  if (stopped_)
    return;
  if (current_.raw.size() > limit_) {
    current_.too_long = stopped_ = true;
    EndRecord("");
    return;
  }
  if (pending_cr_) {
    pending_cr_ = false;
    if (cr_ends_) {
      EndRecord("\r");
      return;
    }
    current_.raw += '\r';
  }
  // Input that ended with a line break has nothing in progress, so no empty record is added.
  if (current_.raw.empty() && current_.fields.empty())
    return;
  current_.unterminated_quote = state_ == State::Quoted;
  EndRecord("");
  ready_[ready_end_ - 1].line_end.clear();
}

bool Reader::Next(Record& record) {
  if (next_ready_ == ready_end_) {
    next_ready_ = ready_end_ = 0;
    return false;
  }
  std::swap(record, ready_[next_ready_++]);
  return true;
}

}  // namespace tsuzurion::csv
