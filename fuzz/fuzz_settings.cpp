// The settings file: any text read back against a whole-file parse, then a write of several keys
// that must read back, leave other keys alone, replace the file once, and never touch a read-only
// file. Input: a flag byte, then NUL-separated fields: file text, section, key, value, key, ...
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/executable_path.h"
#include "platform/private_profile.h"

namespace {

using tsuzurion::kMaxProfileBytes;

bool Blank(char c) {
  // Only space and tab count. Line breaks are left to Lookup, and other control characters stay
  // part of a key or value.
  return c == ' ' || c == '\t';
}

std::string Trim(std::string s) {
  // The back is cut first, so text made only of blanks is already empty here and the result is an
  // empty string.
  while (!s.empty() && Blank(s.back()))
    s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && Blank(s[i]))
    ++i;
  return s.substr(i);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds A to Z only, so the bytes of multi-byte characters must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

// The value of key in the first section of that name, or nullopt.
std::optional<std::string> Lookup(std::string text, const std::string& section,
                                  const std::string& key) {
  // With the mark left in place, a header on the first line would not start with '[' and its
  // section would be missed.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0)
    text.erase(0, 3);
  // inside is true while the lines belong to the wanted section. seen stays true once that section
  // has begun, so the next header ends the search and a second section of the same name is never
  // read.
  bool inside = false, seen = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(start, end - start);
    // CR LF counts as one break, a lone CR or LF as one too. On a last line without a break, end
    // equals the size, which compare accepts, and start moves past the end to stop the loop.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    const std::string head = Trim(line);
    // Text after the first ']' is ignored: in "[ Data ] x" the bracket is at index 7, so six
    // characters are taken and trimmed to "Data".
    if (!head.empty() && head[0] == '[' && head.find(']') != std::string::npos) {
      if (seen)
        return std::nullopt;
      inside = SameIgnoringCase(Trim(head.substr(1, head.find(']') - 1)), section);
      seen = inside;
      continue;
    }
    // A '[' line without ']' is neither a header nor a key: it is skipped and the section goes on.
    if (!inside || head.empty() || head[0] == ';' || head[0] == '[')
      continue;
    // The first '=' splits the line, so "a = b=c" gives key "a" and value "b=c". The first
    // matching key wins.
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && SameIgnoringCase(Trim(line.substr(0, eq)), key))
      return Trim(line.substr(eq + 1));
  }
  return std::nullopt;
}

std::string Get(const std::string& path, const std::string& section, const std::string& key) {
  // The fill is not zero, so the terminator has to come from the call. The default "\x01" tells a
  // missing key from one with an empty value.
  std::vector<char> buffer(4096, '#');
  tsuzurion::GetPrivateProfileString(section.c_str(), key.c_str(), "\x01", buffer.data(),
                                     static_cast<int>(buffer.size()), path);
  return buffer.data();
}

std::optional<std::string> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives nullopt, an empty file an empty string; the checks after
  // the write depend on the difference.
  if (!in)
    return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written and read back the same: no line break, nothing the reader trims or takes for syntax.
bool RoundTrips(const std::string& s, bool is_key) {
  // An empty value can be read back, but an empty key does not count as one that can.
  if (s.empty())
    return !is_key;
  if (Blank(s.front()) || Blank(s.back()) || s.find_first_of("\r\n") != std::string::npos)
    return false;
  // A value may hold '=', since Lookup splits at the first one. A key may not, nor may it start
  // like a comment or a header.
  return !is_key || (s.find('=') == std::string::npos && s[0] != ';' && s[0] != '[');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMaxProfileBytes)
    return 0;
  // Bit 1 set means no file exists; bit 0 makes an existing file read-only. With flags 3 there is
  // no file, and bit 0 has no effect.
  const unsigned flags = data[0];
  std::vector<std::string> fields;
  std::string field;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(static_cast<char>(data[i]));
    }
  }
  // The last field has no NUL after it. Pushing it here also means fields[0] exists when the input
  // is the flag byte alone.
  fields.push_back(field);
  const std::string& text = fields[0];
  const std::string section = fields.size() > 1 ? fields[1] : "Data";
  std::vector<std::pair<std::string, std::string>> keys;
  // A last key without a value is dropped: five fields give one pair, from fields 2 and 3.
  for (std::size_t i = 2; i + 1 < fields.size(); i += 2)
    keys.emplace_back(fields[i], fields[i + 1]);

  // A replaced executable's path loses the kernel's mark.
  const std::string exe = "/nonexistent folder/" + section;
  const std::string stripped = tsuzurion::WithoutDeletedSuffix(exe);
  // The suffix is 10 characters long and is taken off once, so a path ending in it twice keeps
  // one.
  FUZZ_CHECK(exe.ends_with(" (deleted)") ? stripped == exe.substr(0, exe.size() - 10)
                                         : stripped == exe);

  const std::string path = tsuzurion::fuzz::ScratchFolder() + "/t.ini";
  const bool has_file = (flags & 2) == 0;
  const bool read_only = has_file && (flags & 1) != 0;
  // An earlier input may have left its file behind, even a read-only one, because several paths
  // return before the end.
  std::remove(path.c_str());
  if (has_file) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the mode changes or anything reads it.
    std::ofstream(path, std::ios::binary).write(text.data(), text.size());
    if (read_only)
      chmod(path.c_str(), 0444);
  }

  // Reading: every key asked for has the whole-file parse's value.
  const std::string& seen = text;
  for (const auto& [key, value] : keys) {
    const auto expected = has_file ? Lookup(seen, section, key) : std::nullopt;
    const std::string got = Get(path, section, key);
    // Get's 4096-byte buffer holds 4095 bytes and the terminator, so a longer value is expected
    // cut to that length.
    FUZZ_CHECK(got == (expected ? expected->substr(0, 4095) : "\x01"));
  }

  // Writing.
  int replacements = 0;
  // The hook captures a local by reference, so it must be cleared before this function returns.
  tsuzurion::SetPrivateProfileWriteHook([&] {
    ++replacements;
    return true;
  });
  const bool written =
      static_cast<bool>(tsuzurion::WritePrivateProfileStrings(section.c_str(), keys, path));
  tsuzurion::SetPrivateProfileWriteHook({});
  const auto after = ReadAll(path);
  if (read_only)
    FUZZ_CHECK(!written && after == text);
  // A failed write must leave the old bytes in place, or still no file where there was none.
  if (!written) {
    FUZZ_CHECK(has_file ? after == text : !after);
    return 0;
  }
  // One replacement is expected however many keys were written.
  FUZZ_CHECK(replacements == 1);
  // A ']' in the name would end the header early, and outer blanks would be trimmed, so Lookup
  // could not find such a section again.
  bool all_round_trip = section.find_first_of("]\r\n") == std::string::npos && !section.empty() &&
                        !Blank(section.front()) && !Blank(section.back());
  for (const auto& [key, value] : keys)
    all_round_trip = all_round_trip && RoundTrips(key, true) && RoundTrips(value, false);
  if (!all_round_trip)
    return 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string value = keys[i].second;  // a later pair of the same key wins
    // With the pairs a=1 and A=2, both turns of the outer loop expect 2.
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      if (SameIgnoringCase(keys[j].first, keys[i].first))
        value = keys[j].second;
    }
    FUZZ_CHECK(Lookup(*after, section, keys[i].first) == value);
  }
  chmod(path.c_str(), 0644);
  return 0;
}
