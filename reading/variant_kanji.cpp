#include "reading/variant_kanji.h"

#include "sources/data_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <type_traits>
#include <utility>

#include "text/char_class.h"
#include "text/codec.h"
#include "text/utf16.h"

namespace tsuzurion {

namespace {

// JIS level of one EUC-encoded character: 0 for level 1, 1 for level 2, 2 for the rest (the
// JIS X 0213 additions, plane 2, anything not a two-byte kanji).
int JisRank(std::string_view bytes) {
  if (bytes.size() != 2)
    return 2;
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  const auto b1 = static_cast<unsigned char>(bytes[1]);
  if (b0 < 0xA1 || b0 > 0xFE || b1 < 0xA1 || b1 > 0xFE)
    return 2;
  const int row = b0 - 0xA0, cell = b1 - 0xA0;
  if ((row >= 16 && row <= 46) || (row == 47 && cell <= 51))
    return 0;
  if ((row >= 48 && row <= 83) || (row == 84 && cell <= 6))
    return 1;
  return 2;
}

// One character of an SKK line: its bytes decoded, with its JIS rank.
struct Form {
  char32_t c;
  int rank;
};

// The form whose bytes are `bytes` and decode to `decoded`: a single ideograph, or none.
std::optional<Form> FormOf(std::string_view bytes, std::u16string_view decoded) {
  if (decoded.empty())
    return std::nullopt;
  const auto [c, units] = CodePointAt(decoded, 0);
  if (units != decoded.size() || !IsIdeograph(c))
    return std::nullopt;
  return Form{c, JisRank(bytes)};
}

std::optional<Form> ReadForm(std::string_view bytes, StrictCodec& codec) {
  std::u16string decoded;
  if (!codec.Decode(bytes, decoded))
    return std::nullopt;
  return FormOf(bytes, decoded);
}

bool HasQuestionMark(std::u16string_view annotation) {
  return annotation.find_first_of(u"?？") != std::u16string_view::npos;
}

// An annotation that doubts the pair ("…だが、異体字？").
bool IsDoubtful(std::string_view annotation, StrictCodec& codec) {
  std::u16string decoded;
  return !codec.Decode(annotation, decoded) || HasQuestionMark(decoded);
}

void OfferPair(const Form& a, const Form& b, VariantTable& table) {
  if (a.rank > b.rank)
    table.Offer(a.c, b.c, b.rank);
  else if (b.rank > a.rank)
    table.Offer(b.c, a.c, a.rank);
}

template <typename Char>
std::vector<std::basic_string_view<Char>> Split(std::basic_string_view<Char> text, Char separator) {
  using View = std::basic_string_view<Char>;
  std::vector<View> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == View::npos ? end : end - start));
    if (end == View::npos)
      return parts;
    start = end + 1;
  }
}

template <typename Char>
void DropCarriageReturn(std::basic_string_view<Char>& line) {
  if (!line.empty() && line.back() == Char('\r'))
    line.remove_suffix(1);
}

// Field `index` (0-based) of a line of fields parted by ';', or nullopt when it has fewer.
std::optional<std::string_view> FieldAt(std::string_view line, std::size_t index) {
  std::size_t start = 0;
  for (; index > 0; --index) {
    const std::size_t semicolon = line.find(';', start);
    if (semicolon == std::string_view::npos)
      return std::nullopt;
    start = semicolon + 1;
  }
  return line.substr(start, line.find(';', start) - start);
}

std::optional<char32_t> ParseHex(std::string_view text) {
  if (text.empty() || text.size() > 6)
    return std::nullopt;
  char32_t value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0)
      return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

// Ranks for pairs whose two forms are the same character by definition.
constexpr int kCanonicalRank = -2;
constexpr int kNameVariantRank = -1;

// Through the guarded reader: a FIFO or a device in a table's place is not read.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  DataFile file = ReadDataFile(path);
  if (file.status != DataFileStatus::Read)
    return std::nullopt;
  return std::move(file.bytes);
}

class FileVariantSource : public VariantSource {
 public:
  FileVariantSource(VariantPaths paths, std::function<void(const std::string&)> warn)
      : paths_(std::move(paths)), warn_(std::move(warn)) {}

  const VariantTable& Table() override {
    std::call_once(loaded_, [this] { Load(); });
    return table_;
  }

 private:
  void Load() {
    std::string missing;
    const auto read = [&](const std::string& path) {
      auto bytes = ReadWholeFile(path);
      if (!bytes)
        missing += (missing.empty() ? "" : ", ") + path;
      return bytes;
    };
    if (auto bytes = read(paths_.unicode_data))
      AddCompatibilityPairs(*bytes, table_);
    AddNameVariantPairs(table_);
    if (auto bytes = read(paths_.itaiji_jis3_4))
      AddItaijiPairs(*bytes, "EUC-JISX0213", table_);
    if (auto bytes = read(paths_.itaiji))
      AddItaijiPairs(*bytes, "EUC-JP", table_);
    table_.Resolve();
    if (missing.empty())
      return;
    const std::string line =
        "異体字の表を読めないため、その分の異体字は入力のまま読みます: " + missing +
        " (variant kanji tables not found; install skkdic-extra and unicode-data)";
    if (warn_)
      warn_(line);
    else
      std::cerr << program_invocation_short_name << ": " << line << '\n';
  }

  VariantPaths paths_;
  std::function<void(const std::string&)> warn_;
  std::once_flag loaded_;
  VariantTable table_;
};

}  // namespace

std::optional<char32_t> VariantTable::StandardOf(char32_t variant) const {
  const auto it = standard_.find(variant);
  if (it == standard_.end())
    return std::nullopt;
  return it->second.standard;
}

void VariantTable::Offer(char32_t variant, char32_t standard, int rank) {
  if (variant == standard)
    return;
  const auto [it, added] = standard_.try_emplace(variant, Choice{standard, rank});
  if (!added && rank < it->second.rank)
    it->second = Choice{standard, rank};
}

void VariantTable::Resolve() {
  // Every chain is at most as long as the table; a longer walk is a cycle.
  std::unordered_map<char32_t, Choice> resolved;
  for (const auto& [variant, choice] : standard_) {
    char32_t at = choice.standard;
    std::size_t steps = 0;
    for (auto next = standard_.find(at); next != standard_.end() && steps <= standard_.size();
         next = standard_.find(at), ++steps) {
      at = next->second.standard;
    }
    if (steps <= standard_.size() && at != variant)
      resolved.emplace(variant, Choice{at, choice.rank});
  }
  standard_ = std::move(resolved);
}

namespace {

// A line of an SKK variant dictionary cut at its ASCII marks: "key /form;annotation/form/".
template <typename Char>
struct ItaijiLine {
  using View = std::basic_string_view<Char>;
  struct Field {
    View form;
    std::optional<View> annotation;
  };
  View key;
  std::vector<Field> fields;
};

// False for a comment, an empty line or a line without candidates.
template <typename Char>
bool CutItaijiLine(std::basic_string_view<Char> line, ItaijiLine<Char>& out) {
  using View = std::basic_string_view<Char>;
  constexpr Char kSpace[] = {Char(' '), Char('/'), Char(0)};
  const std::size_t space = line.find(kSpace);
  if (line.empty() || line[0] == Char(';') || space == View::npos)
    return false;
  out.key = line.substr(0, space);
  out.fields.clear();
  View rest = line.substr(space + 2);
  for (std::size_t start = 0;;) {
    const std::size_t end = rest.find(Char('/'), start);
    const View field = rest.substr(start, end == View::npos ? end : end - start);
    const std::size_t semicolon = field.find(Char(';'));
    auto& added = out.fields.emplace_back();
    added.form = field.substr(0, semicolon);
    if (semicolon != View::npos)
      added.annotation = field.substr(semicolon + 1);
    if (end == View::npos)
      return true;
    start = end + 1;
  }
}

// The marks are ASCII, and every ASCII byte of EUC decodes to itself while no multibyte character
// holds an ASCII byte: the bytes and the decoded line cut alike, unless a character decoded to
// ASCII, which would add a unit.
template <typename Char>
std::size_t AsciiUnits(std::basic_string_view<Char> text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c) < 0x80;
  }));
}

void OfferLine(const ItaijiLine<char>& line, StrictCodec& codec, VariantTable& table) {
  const auto key = ReadForm(line.key, codec);
  if (!key)
    return;
  for (const auto& field : line.fields) {
    if (field.annotation && IsDoubtful(*field.annotation, codec))
      continue;
    if (const auto form = ReadForm(field.form, codec))
      OfferPair(*key, *form, table);
  }
}

// The same pairs as OfferLine, from the line decoded at once (one call of the codec, not one per
// form).
void OfferDecodedLine(const ItaijiLine<char>& line, const ItaijiLine<char16_t>& decoded,
                      VariantTable& table) {
  const auto key = FormOf(line.key, decoded.key);
  if (!key)
    return;
  for (std::size_t i = 0; i < line.fields.size(); ++i) {
    const auto& field = decoded.fields[i];
    if (field.annotation && HasQuestionMark(*field.annotation))
      continue;
    if (const auto form = FormOf(line.fields[i].form, field.form))
      OfferPair(*key, *form, table);
  }
}

}  // namespace

void AddItaijiPairs(std::string_view bytes, const char* encoding, VariantTable& table) {
  StrictCodec codec(encoding);
  if (!codec.ok())
    return;
  // EUC keeps no state across an ASCII byte, so a file that decodes whole (with as much ASCII as
  // its bytes) gives each line as it would decode alone: one call of the codec for the file.
  std::u16string whole;
  const bool decoded_whole =
      codec.Decode(bytes, whole) && AsciiUnits(bytes) == AsciiUnits(std::u16string_view(whole));
  const std::vector<std::string_view> lines = Split(bytes, '\n');
  std::vector<std::u16string_view> decoded_lines;
  if (decoded_whole)
    decoded_lines = Split(std::u16string_view(whole), u'\n');
  ItaijiLine<char> cut;
  ItaijiLine<char16_t> decoded_cut;
  std::u16string decoded;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    DropCarriageReturn(line);
    if (!CutItaijiLine(line, cut))
      continue;
    std::u16string_view decoded_line;
    if (decoded_whole) {
      decoded_line = decoded_lines[i];
      DropCarriageReturn(decoded_line);
    } else if (codec.Decode(line, decoded) &&
               AsciiUnits(line) == AsciiUnits(std::u16string_view(decoded))) {
      decoded_line = decoded;
    } else {
      // A line that does not decode whole has its forms decoded one by one, each one that does
      // counting.
      OfferLine(cut, codec, table);
      continue;
    }
    if (CutItaijiLine(decoded_line, decoded_cut))
      OfferDecodedLine(cut, decoded_cut, table);
  }
}

namespace {

// Nearly all of the file's lines are of other characters: a line is split into its fields only once
// its code point is one of these.
void AddCompatibilityPair(std::string_view line, VariantTable& table) {
  // The code points wanted (U+2E80..U+2FDF, U+F900..U+FAFF, U+2F800..U+2FA1F) are written
  // starting with 2 or F.
  if (line.empty() || (line[0] != '2' && line[0] != 'F'))
    return;
  const auto code = ParseHex(line.substr(0, line.find(';')));
  if (!code)
    return;
  const bool compatibility_ideograph =
      (*code >= 0xF900 && *code <= 0xFAFF) || (*code >= 0x2F800 && *code <= 0x2FA1F);
  const bool radical = *code >= 0x2E80 && *code <= 0x2FDF;
  if (!compatibility_ideograph && !radical)
    return;
  const std::optional<std::string_view> field = FieldAt(line, 5);
  if (!field)
    return;
  std::string_view decomposition = *field;
  if (radical) {
    constexpr std::string_view kCompat = "<compat> ";
    if (decomposition.substr(0, kCompat.size()) != kCompat)
      return;
    decomposition.remove_prefix(kCompat.size());
  }
  // Only single ideographs: a radical decomposed into anything else is not a kanji.
  if (const auto target = ParseHex(decomposition); target && IsIdeograph(*target))
    table.Offer(*code, *target, kCanonicalRank);
}

}  // namespace

void AddCompatibilityPairs(std::string_view unicode_data, VariantTable& table) {
  const char* const data = unicode_data.data();
  for (std::size_t start = 0; start <= unicode_data.size();) {
    const void* newline = start < unicode_data.size()
                              ? std::memchr(data + start, '\n', unicode_data.size() - start)
                              : nullptr;
    const std::size_t end = newline
                                ? static_cast<std::size_t>(static_cast<const char*>(newline) - data)
                                : unicode_data.size();
    AddCompatibilityPair(unicode_data.substr(start, end - start), table);
    start = end + 1;
  }
}

void AddNameVariantPairs(VariantTable& table) {
  constexpr std::pair<char32_t, char32_t> kPairs[] = {
      {U'髙', U'高'},  // はしご高
      {U'槗', U'橋'},
      {U'\U00020BB7', U'吉'},  // つちよし
      {U'\U0002123D', U'土'},  // 点のある土
  };
  for (const auto& [variant, standard] : kPairs)
    table.Offer(variant, standard, kNameVariantRank);
}

std::u16string FoldVariants(std::u16string_view text, const VariantTable& table,
                            std::optional<std::u16string_view> only) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, units] = CodePointAt(text, i);
    const std::u16string_view typed = text.substr(i, units);
    i += units;
    const auto standard = table.StandardOf(c);
    if (standard && (!only || only->find(typed) != std::u16string_view::npos)) {
      AppendCodePoint(out, *standard);
    } else {
      out += typed;
    }
  }
  return out;
}

VariantPaths DefaultVariantPaths() {
  return {TSUZURION_SKK_ITAIJI_JIS3_4, TSUZURION_SKK_ITAIJI, TSUZURION_UNICODE_DATA};
}

std::unique_ptr<VariantSource> MakeFileVariantSource(VariantPaths paths,
                                                     std::function<void(const std::string&)> warn) {
  return std::make_unique<FileVariantSource>(std::move(paths), std::move(warn));
}

VariantSource& DefaultVariantSource() {
  static const std::unique_ptr<VariantSource> source = MakeFileVariantSource(DefaultVariantPaths());
  return *source;
}

}  // namespace tsuzurion
