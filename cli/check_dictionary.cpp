/*
 * Lists how each quoted line of a user dictionary is taken, then has the loader read the same file
 * and tries a sample conversion with the result. The listing fills a Tally as it prints. The trial
 * turns a slot into a line number through it, and the summary and exit status use its counts, so
 * the listing must come first.
 */
#include "cli/check_dictionary.h"

#include <ostream>

#include "reading/converter.h"
#include "romaji/romaji.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

std::string Entry(const UserLine& line) {
  return "\"" + Utf16ToUtf8(line.before) + "\"=\"" + Utf16ToUtf8(line.after) + "\"";
}

const char* WhyNotAnEntry(UserLineKind kind) {
  switch (kind) {
    case UserLineKind::NoSeparator:
      return "\"=\" がありません (no \"=\" between two double quotes)";
    case UserLineKind::EmptyBefore:
      return "変換前が空です (empty before text)";
    case UserLineKind::NoClosingQuote:
      return "変換後を閉じる \" がありません (the after text has no closing double quote)";
    case UserLineKind::Entry:
    case UserLineKind::NotQuoted:
      // Neither kind gets this far: ListLine asks only about kinds other than Entry, and
      // CheckDictionary's callback drops NotQuoted before calling it.
      break;
  }
  return "";
}

// A reading holding every kana of the table, then every entry's search text: what a short
// conversion could meet.
std::u16string Sample(const UserDictionary& dictionary) {
  std::u16string sample;
  for (const std::u16string_view kana : strKana)
    sample += kana;
  for (const std::u16string& before : dictionary.strUserBefore) {
    // The blank keeps one search text from running straight into the next, where the two together
    // could form a match that neither holds.
    if (!before.empty())
      sample += u" " + before;
  }
  return sample;
}

// What the listing counted, for the summary.
struct Tally {
  // entries counts well-formed entries past the limit too, and unused is that excess, so
  // slot_lines holds entries - unused numbers.
  std::size_t entries = 0, not_entries = 0, unused = 0;
  std::vector<std::size_t> slot_lines;  // line number of each slot's entry
};

// One quoted line of the file: an entry, one past the last used, or why it is not an entry.
void ListLine(std::size_t number, const UserLine& line, Tally& tally, std::ostream& out) {
  out << number << ": ";
  if (line.kind != UserLineKind::Entry) {
    ++tally.not_entries;
    out << "項目ではありません / not an entry: " << WhyNotAnEntry(line.kind) << '\n';
    return;
  }
  // Counted before the test, so entries is already this line's 1-based number: the entry that
  // reaches kUserDictionarySize is still used, the next is not. The 100 written out in the
  // messages has to change with that constant.
  if (++tally.entries > kUserDictionarySize) {
    ++tally.unused;
    out << "100 個を超えた項目は使われません / past the 100th entry, not used: " << Entry(line)
        << '\n';
    return;
  }
  tally.slot_lines.push_back(number);
  out << "項目 " << tally.entries << " / entry " << tally.entries << ": " << Entry(line) << '\n';
  // Search text ab with replacement xaby is found at 1 and gets the note; the reverse pair gives
  // npos and does not.
  if (line.after.find(line.before) != std::u16string::npos) {
    out << "    変換後が変換前を含むので、出現ごとに 1 回だけ置き換えます"
           " / the replacement contains the search text: applied once per occurrence\n";
  }
}

// The entry, if any, whose growth would stop a short conversion, with its line.
void ListStop(const std::string& path, const Tally& tally, std::ostream& out) {
  UserDictionary dictionary;
  LoadUserDictionaryFrom(path, dictionary);
  const RomajiResult sample = RomajiConvertChecked(Sample(dictionary), RomajiOptions{}, dictionary);
  if (sample.stop) {
    const auto slot = static_cast<std::size_t>(sample.stop->slot);
    out << (slot < tally.slot_lines.size() ? tally.slot_lines[slot] : 0) << ": "
        << Utf16ToUtf8(DictionaryStopMessage(*sample.stop, dictionary)) << '\n';
  }
}

void ListSummary(const Tally& tally, std::ostream& out) {
  // With 103 entries of which 3 are unused, 100 are in use.
  const std::size_t used = tally.entries - tally.unused;
  out << "まとめ / summary: 項目 " << used << " 個 / " << used << " entries in use";
  if (tally.unused > 0)
    out << ", 使われない項目 " << tally.unused << " 個 / " << tally.unused << " past the 100th";
  if (tally.not_entries > 0) {
    out << ", 項目でない行 " << tally.not_entries << " 行 / " << tally.not_entries
        << " lines not entries";
  }
  out << '\n';
}

}  // namespace

int CheckDictionary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() > 1) {
    err << "tsuzurion-cli: check-dictionary に渡せるファイルは 1 つです (at most one FILE)\n";
    return 2;
  }
  const std::string path = args.empty() ? UserDictionaryPath() : args[0];
  Tally tally;
  // Output stays UTF-8 whatever bytes the file name holds.
  out << "ファイル / file: " << Utf16ToUtf8(Utf8ToUtf16(path)) << '\n';
  const DictionaryRead read =
      ReadDictionaryFile(path, [&](std::size_t number, const UserLine& line) {
        if (line.kind != UserLineKind::NotQuoted)
          ListLine(number, line, tally, out);
        return true;
      });
  // A ReadError goes on, because the lines before the failure are already listed: the trial and
  // summary still follow, and the problem is said last, with status 2 taking precedence over 1.
  if (read.status != DictionaryFileStatus::Read && read.status != DictionaryFileStatus::ReadError) {
    err << "tsuzurion-cli: " << DictionaryFileProblem(path, read) << '\n';
    return 2;
  }
  out << "文字コード / encoding: " << (read.utf8 ? "UTF-8" : "Shift_JIS (CP932)") << '\n';
  if (read.stopped_at_cap)
    out << "16 MiB を超えた部分は読みません / the file is read up to 16 MiB only\n";
  ListStop(path, tally, out);
  ListSummary(tally, out);
  if (read.status == DictionaryFileStatus::ReadError) {
    err << "tsuzurion-cli: " << DictionaryFileProblem(path, read) << '\n';
    return 2;
  }
  // Only the line counts decide here; a stop found by ListStop is printed but leaves the status as
  // it is.
  return tally.not_entries == 0 && tally.unused == 0 ? 0 : 1;
}

}  // namespace tsuzurion
