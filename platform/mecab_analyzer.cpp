#include "platform/mecab_analyzer.h"

#include <mecab.h>

#include "text/char_class.h"
#include "text/codec.h"
#include "text/utf16.h"

namespace tsuzurion {
namespace {

constexpr char16_t kIterationMark = u'々';
constexpr std::u16string_view kPunctuation = u"。、．，！？｡､";

// MeCab groups a run of Latin letters, digits or symbols into one word only up to this many
// characters. Past it, it writes one word per character, and it looks for the run's end again
// from each of them: a time in the square of the run's length.
constexpr size_t kMeCabGroupLimit = 24;
// A longer run is analysed in slices of at most this many code units: a slice of one kind is one
// word, which is joined to the next.
constexpr size_t kPlainRunSlice = kMeCabGroupLimit;

// A character MeCab has no reading for and does not skip: no kana, kanji or their marks, no blank
// or line break. What it groups (Latin letters, digits, symbols) is among these.
bool IsPlainCharacter(char32_t c) {
  const bool blank = c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xD0;  // 0xD0: a MeCab blank
  return !blank && !IsKanaAsTyped(c) && !IsIdeograph(c);
}

// [begin, end) of the first run of more than kMeCabGroupLimit plain characters at or after
// `from`; begin == text.size() when there is none.
struct Span {
  size_t begin, end;
};
Span LongPlainRun(std::u16string_view text, size_t from) {
  size_t start = from;
  size_t count = 0;
  for (size_t i = from; i < text.size();) {
    const auto [c, units] = CodePointAt(text, i);
    if (IsPlainCharacter(c)) {
      if (count++ == 0)
        start = i;
    } else {
      if (count > kMeCabGroupLimit)
        return {start, i};
      count = 0;
    }
    i += units;
  }
  if (count > kMeCabGroupLimit)
    return {start, text.size()};
  return {text.size(), text.size()};
}

bool HasLongPlainRun(std::u16string_view text) {
  return LongPlainRun(text, 0).begin < text.size();
}

// Kana, kanji and the marks that belong to them (々, 〆, 〇). A token without any is a run of
// digits, Latin letters, symbols or punctuation, which keeps its surface.
bool HasJapaneseLetter(std::u16string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto [c, units] = CodePointAt(text, i);
    if (IsKana(c) || IsKanjiMark(c) || IsKanji(c))
      return true;
    i += units;
  }
  return false;
}

bool IsPlainHiragana(std::u16string_view text) {
  for (const char16_t c : text) {
    if (!IsHiragana(c))
      return false;
  }
  return true;
}

// A word without kana or kanji to read (digits, Latin letters, symbols) or in plain hiragana is
// its own reading, which spares looking up its entry.
bool ReadsAsTyped(std::u16string_view surface) {
  return IsPlainHiragana(surface) || !HasJapaneseLetter(surface);
}

bool HasLoneSurrogate(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
      ++i;
    else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i]))
      return true;
  }
  return false;
}

// Whether reading `text` takes its morphemes: an iteration mark repeats the reading of the word
// before it, a lone surrogate parts the text into runs, and a long plain run is read in slices.
bool NeedsMorphemes(std::u16string_view text) {
  size_t plain = 0;  // plain characters in a row
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // Most of a Japanese text: hiragana, katakana and kanji, none of them plain.
    if ((unit >= 0x3041 && unit <= 0x3096) || (unit >= 0x30A1 && unit <= 0x30FA) ||
        (unit >= 0x4E00 && unit <= 0x9FFF)) {
      plain = 0;
      continue;
    }
    if (unit == kIterationMark || IsLowSurrogate(unit))
      return true;
    char32_t c = unit;
    if (IsHighSurrogate(unit)) {
      if (i + 1 == text.size() || !IsLowSurrogate(text[i + 1]))
        return true;
      c = CodePointAt(text, i).first;
      ++i;
    }
    plain = IsPlainCharacter(c) ? plain + 1 : 0;
    if (plain > kMeCabGroupLimit)
      return true;
  }
  return false;
}

// A kanji (or 々 itself) before an iteration mark: the mark repeats it and belongs to its word.
bool IsKanjiOrMark(char32_t c) {
  return IsKanji(c) || c == kIterationMark;
}

// Walks a UTF-16 text alongside its UTF-8 form, handing out the code units that make up the
// bytes up to a given offset. The text holds no lone surrogate.
class Utf16Cursor {
 public:
  explicit Utf16Cursor(std::u16string_view text) : text_(text) {}
  std::u16string_view UpToByte(size_t target) {
    const size_t start = unit_;
    while (byte_ < target && unit_ < text_.size()) {
      const char16_t c = text_[unit_];
      const bool pair = IsHighSurrogate(c);
      byte_ += c < 0x80 ? 1 : c < 0x800 ? 2 : pair ? 4 : 3;
      unit_ += pair ? 2 : 1;
    }
    return text_.substr(start, unit_ - start);
  }
  size_t Byte() const { return byte_; }

 private:
  std::u16string_view text_;
  size_t unit_ = 0;
  size_t byte_ = 0;
};

}  // namespace

// Appends morphemes to slots, reusing the elements (and their strings' storage) already there, so
// that analysing line after line into the same slots allocates next to nothing.
class MeCabAnalyzer::Writer {
 public:
  explicit Writer(MorphemeSlots& out) : out_(out) {}
  ~Writer() { out_.Truncate(used_); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  size_t Size() const { return used_; }
  Morpheme& At(size_t i) { return out_.Slot(i); }
  void Rewind(size_t size) { used_ = size; }
  Morpheme& Next() { return out_.Slot(used_++); }
  void Between(std::u16string_view text) {
    if (text.empty())
      return;
    Morpheme& m = Next();
    m.surface.assign(text);
    m.reading.assign(text);
    m.pronunciation.clear();
    m.partOfSpeech.clear();
    m.known = false;
    m.between = true;
  }

 private:
  MorphemeSlots& out_;
  size_t used_ = 0;
};

MeCabAnalyzer::MeCabAnalyzer(std::shared_ptr<MeCab::Model> model)
    : model_(std::move(model)),
      tagger_(model_->createTagger()),
      lattice_(model_->createLattice()) {}

MeCabAnalyzer::~MeCabAnalyzer() = default;

bool MeCabAnalyzer::Analyze(std::u16string_view text, std::vector<Morpheme>& morphemes) {
  MorphemeVectorSlots slots(morphemes);
  return AnalyzeInto(text, false, slots);
}

bool MeCabAnalyzer::AnalyzeForReading(std::u16string_view text, std::vector<Morpheme>& morphemes) {
  MorphemeVectorSlots slots(morphemes);
  return AnalyzeInto(text, true, slots);
}

bool MeCabAnalyzer::AnalyzeInto(std::u16string_view text, bool readings_only,
                                MorphemeSlots& morphemes) {
  reading_only_ = readings_only;
  bool analysed = false;
  {
    Writer out(morphemes);
    NormalizeForAnalysisInto(text, normalized_);
    analysed = AnalyzeNormalized(normalized_, out);
  }
  reading_only_ = false;
  return analysed;
}

bool MeCabAnalyzer::ReadingOf(std::u16string_view text, std::u16string& reading) {
  return Read(text, reading, nullptr);
}

bool MeCabAnalyzer::ReadingWithWords(std::u16string_view text, std::u16string& reading,
                                     WordListener& words) {
  return Read(text, reading, &words);
}

bool MeCabAnalyzer::Read(std::u16string_view text, std::u16string& reading, WordListener* words) {
  reading.clear();
  NormalizeForAnalysisInto(text, normalized_);
  const std::u16string_view normalized = normalized_;
  if (NeedsMorphemes(normalized))
    return ReadMorphemes(normalized, reading, words);
  if (normalized.empty())
    return true;
  // Told of words, with the boundaries after punctuation that Analyze sets: the same words as it
  // finds.
  SetSentence(normalized, words != nullptr);
  if (!tagger_->parse(lattice_.get()))
    return false;
  reading.reserve(normalized.size() + normalized.size() / 2);
  Utf16Cursor cursor(normalized);
  const auto between = [&](std::u16string_view skipped) {
    reading += skipped;
    if (words && !skipped.empty())
      words->Heard(skipped, {}, {});
  };
  for (const MeCab::Node* node = lattice_->bos_node()->next; node && node->stat != MECAB_EOS_NODE;
       node = node->next) {
    const size_t at = static_cast<size_t>(node->surface - lattice_->sentence());
    between(cursor.UpToByte(at));
    const std::u16string_view surface = cursor.UpToByte(at + node->length);
    const bool known = node->stat != MECAB_UNK_NODE;
    // The plain reading decodes no entry of an unknown word; a listener hears its part of speech.
    const Entry* entry = known || words ? &EntryOf(node->feature, words != nullptr) : nullptr;
    const size_t begin = reading.size();
    if (ReadsAsTyped(surface))
      reading += surface;
    else
      AppendWordReading(surface, known ? entry : nullptr, reading);
    if (words)
      words->Heard(std::u16string_view(reading).substr(begin),
                   known ? std::u16string_view(entry->pronunciation) : std::u16string_view(),
                   *entry->partOfSpeech);
  }
  between(cursor.UpToByte(SIZE_MAX));
  return true;
}

bool MeCabAnalyzer::ReadMorphemes(std::u16string_view normalized, std::u16string& reading,
                                  WordListener* words) {
  reading_only_ = words == nullptr;
  bool analysed = false;
  {
    MorphemeVectorSlots slots(morphemes_);
    Writer out(slots);
    analysed = AnalyzeNormalized(normalized, out);
  }
  reading_only_ = false;
  if (!analysed)
    return false;
  for (const Morpheme& m : morphemes_) {
    reading += m.reading;
    if (words)
      words->Heard(m.reading, m.pronunciation, m.partOfSpeech);
  }
  return true;
}

bool MeCabAnalyzer::NBest(std::u16string_view text, int n,
                          std::vector<std::vector<Morpheme>>& paths) {
  paths.clear();
  const std::u16string normalized = NormalizeForAnalysis(text);
  if (n <= 1 || normalized.empty() || HasLoneSurrogate(normalized) || HasLongPlainRun(normalized)) {
    // One path; a lone surrogate or a long plain run splits the text into runs whose paths do not
    // combine.
    MorphemeVectorSlots slots(paths.emplace_back());
    Writer out(slots);
    return AnalyzeNormalized(normalized, out);
  }
  lattice_->set_request_type(MECAB_NBEST);
  SetSentence(normalized, true);
  const bool parsed = tagger_->parse(lattice_.get());
  for (int i = 0; parsed && i < n; ++i) {
    MorphemeVectorSlots slots(paths.emplace_back());
    Writer out(slots);
    WritePath(normalized, out);
    if (!lattice_->next())
      break;
  }
  lattice_->set_request_type(MECAB_ONE_BEST);
  return parsed;
}

// UTF-8 cannot carry a lone surrogate: it stands between the runs around it, as typed.
bool MeCabAnalyzer::AnalyzeNormalized(std::u16string_view text, Writer& out) {
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
      continue;
    }
    if (!IsHighSurrogate(text[i]) && !IsLowSurrogate(text[i]))
      continue;
    if (!AnalyzeAroundPlainRuns(text.substr(run, i - run), out))
      return false;
    out.Between(text.substr(i, 1));
    run = i + 1;
  }
  return AnalyzeAroundPlainRuns(text.substr(run), out);
}

// A long run of plain characters is analysed apart from the text around it, which MeCab reads as
// the sentences before and after it.
bool MeCabAnalyzer::AnalyzeAroundPlainRuns(std::u16string_view text, Writer& out) {
  size_t at = 0;
  for (Span run = LongPlainRun(text, 0); run.begin < text.size();
       run = LongPlainRun(text, run.end)) {
    if (!AnalyzeRun(text.substr(at, run.begin - at), out) ||
        !AnalyzePlainRun(text.substr(run.begin, run.end - run.begin), out))
      return false;
    at = run.end;
  }
  return AnalyzeRun(text.substr(at), out);
}

// The run in slices, each parsed alone (so the time grows with the run's length, not its square);
// neighbouring words MeCab does not know, of one character class, are one word, as a run within
// the group limit is, whether the slices or the limit parted them.
bool MeCabAnalyzer::AnalyzePlainRun(std::u16string_view run, Writer& out) {
  int last_unknown = -1;  // the character class of the last word, when MeCab did not know it
  for (size_t at = 0; at < run.size();) {
    size_t end = std::min(at + kPlainRunSlice, run.size());
    if (end < run.size() && IsLowSurrogate(run[end]))
      --end;  // the pair stays whole
    const std::u16string_view slice = run.substr(at, end - at);
    SetSentence(slice, false);
    if (!tagger_->parse(lattice_.get()))
      return false;
    Utf16Cursor cursor(slice);
    for (const MeCab::Node* node = lattice_->bos_node()->next; node && node->stat != MECAB_EOS_NODE;
         node = node->next) {
      const size_t byte = static_cast<size_t>(node->surface - lattice_->sentence());
      const std::u16string_view skipped = cursor.UpToByte(byte);
      if (!skipped.empty()) {
        out.Between(skipped);
        last_unknown = -1;
      }
      const std::u16string_view surface = cursor.UpToByte(byte + node->length);
      const bool unknown = node->stat == MECAB_UNK_NODE;
      if (unknown && node->char_type == last_unknown) {
        Morpheme& word = out.At(out.Size() - 1);
        word.surface += surface;
        word.reading += surface;  // a plain word reads as typed
        continue;
      }
      WriteWord(node, surface, out);
      last_unknown = unknown ? node->char_type : -1;
    }
    if (const std::u16string_view rest = cursor.UpToByte(SIZE_MAX); !rest.empty()) {
      out.Between(rest);
      last_unknown = -1;
    }
    at = end;
  }
  return true;
}

bool MeCabAnalyzer::AnalyzeRun(std::u16string_view run, Writer& out) {
  if (run.empty())
    return true;
  const size_t first = out.Size();
  const bool joined = SetSentence(run, true);
  if (!tagger_->parse(lattice_.get()))
    return false;
  WritePath(run, out);
  if (joined && GuessedAcrossMark(out, first)) {
    // The dictionary has no word for the kanji with its mark: read them apart and let the mark
    // repeat the reading of its kanji (冬々 ふゆふゆ) rather than leave both unread.
    out.Rewind(first);
    SetSentence(run, false);
    if (!tagger_->parse(lattice_.get()))
      return false;
    WritePath(run, out);
  }
  if (run.find(kIterationMark) != std::u16string_view::npos)
    RepeatReadingsAtMarks(out, first);
  return true;
}

// 々 after a kanji repeats it: no word may start at the mark (月々, 佐々木, 代々木). True when such
// a constraint was set.
bool MeCabAnalyzer::SetSentence(std::u16string_view run, bool join_marks) {
  Utf16ToUtf8Into(run, bytes_);
  lattice_->set_sentence(bytes_.data(), bytes_.size());
  if (!join_marks || run.find(kIterationMark) == std::u16string_view::npos)
    return false;
  bool joined = false;
  size_t byte = 0;
  for (size_t i = 0; i < run.size(); ++i) {
    const char16_t c = run[i];
    if (c == kIterationMark && i > 0 && IsKanjiOrMark(CodePointBefore(run, i))) {
      lattice_->set_boundary_constraint(byte, MECAB_INSIDE_TOKEN);
      joined = true;
    }
    byte += c < 0x80 ? 1 : c < 0x800 ? 2 : IsHighSurrogate(c) ? 4 : IsLowSurrogate(c) ? 0 : 3;
    // Under constraints MeCab looks for a word's end as far as the next boundary that is set, from
    // every position, which would take a long line time in the square of its length. Punctuation
    // reads as typed, so a boundary after it changes no reading.
    if (kPunctuation.find(c) != std::u16string_view::npos && byte < bytes_.size())
      lattice_->set_boundary_constraint(byte, MECAB_TOKEN_BOUNDARY);
  }
  return joined;
}

bool MeCabAnalyzer::GuessedAcrossMark(Writer& out, size_t first) {
  for (size_t i = first; i < out.Size(); ++i) {
    const Morpheme& m = out.At(i);
    if (!m.known && m.surface.find(kIterationMark, 1) != std::u16string::npos)
      return true;
  }
  return false;
}

void MeCabAnalyzer::RepeatReadingsAtMarks(Writer& out, size_t first) {
  for (size_t i = first + 1; i < out.Size(); ++i) {
    Morpheme& mark = out.At(i);
    const Morpheme& kanji = out.At(i - 1);
    if (mark.surface == std::u16string_view(&kIterationMark, 1) && kanji.surface.size() == 1 &&
        IsKanjiOrMark(kanji.surface[0]) && kanji.reading != kanji.surface) {
      mark.reading = kanji.reading;
      mark.pronunciation = kanji.pronunciation;
    }
  }
}

// Every code unit of the run ends up in a morpheme: a word as itself, whatever MeCab skips between
// words (blanks, tabs, line breaks) as text between.
void MeCabAnalyzer::WritePath(std::u16string_view run, Writer& out) {
  Utf16Cursor cursor(run);
  for (const MeCab::Node* node = lattice_->bos_node()->next; node && node->stat != MECAB_EOS_NODE;
       node = node->next) {
    const size_t at = static_cast<size_t>(node->surface - lattice_->sentence());
    out.Between(cursor.UpToByte(at));
    WriteWord(node, cursor.UpToByte(at + node->length), out);
  }
  out.Between(cursor.UpToByte(SIZE_MAX));
}

void MeCabAnalyzer::WriteWord(const MeCab::Node* node, std::u16string_view surface, Writer& out) {
  const bool known = node->stat != MECAB_UNK_NODE;
  const bool reads_as_typed = ReadsAsTyped(surface);
  Morpheme& m = out.Next();
  m.surface.assign(surface);
  m.known = known;
  m.between = false;
  if (reads_as_typed && reading_only_) {
    m.reading.assign(surface);
    m.pronunciation.clear();
    m.partOfSpeech.clear();
    return;
  }
  const Entry& entry = EntryOf(node->feature, !reading_only_);
  if (reads_as_typed) {
    m.reading.assign(surface);
  } else {
    m.reading.clear();
    AppendWordReading(surface, known ? &entry : nullptr, m.reading);
  }
  if (reading_only_) {
    m.pronunciation.clear();
    m.partOfSpeech.clear();
    return;
  }
  if (known)
    m.pronunciation = entry.pronunciation;
  else
    m.pronunciation.clear();
  m.partOfSpeech = *entry.partOfSpeech;
}

}  // namespace tsuzurion
