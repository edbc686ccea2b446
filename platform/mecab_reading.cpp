#include "platform/mecab_reading.h"

#include <mecab.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text_codec.h"

namespace tsuzurion {
namespace {

// Half-width katakana U+FF66..U+FF9F widened; the half-width punctuation before them stays as
// typed, since MeCab leaves it alone anyway.
constexpr char16_t kHalfwidthFirst = 0xFF66;
constexpr char16_t kHalfwidthLast = 0xFF9F;
constexpr std::u16string_view kWidened =
    u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
    u"ヤユヨラリルレロワン゛゜";
static_assert(kWidened.size() == kHalfwidthLast - kHalfwidthFirst + 1);
constexpr char16_t kHalfwidthVoiced = 0xFF9E;
constexpr char16_t kHalfwidthSemiVoiced = 0xFF9F;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The katakana `base` with the (semi-)voiced mark, or 0 when it takes none.
char16_t WithMark(char16_t base, bool semi_voiced) {
  const bool ha_row = base >= u'ハ' && base <= u'ホ' && (base - u'ハ') % 3 == 0;
  if (semi_voiced)
    return ha_row ? static_cast<char16_t>(base + 2) : 0;
  if (ha_row)
    return static_cast<char16_t>(base + 1);
  if (base >= u'カ' && base <= u'チ' && (base - u'カ') % 2 == 0)
    return base + 1;
  if (base == u'ツ' || base == u'テ' || base == u'ト')
    return base + 1;
  if (base == u'ウ')
    return u'ヴ';
  if (base == u'ワ')
    return u'ヷ';
  if (base == u'ヲ')
    return u'ヺ';
  return 0;
}

// Widens half-width katakana (joining a voiced mark to its kana) and drops variation selectors,
// which would otherwise break words apart and end up in the reading.
std::u16string WidenAndStripSelectors(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xFE00 && c <= 0xFE0F)
      continue;
    // U+E0100..U+E01EF
    if (c == 0xDB40 && i + 1 < text.size() && text[i + 1] >= 0xDD00 && text[i + 1] <= 0xDDEF) {
      ++i;
      continue;
    }
    if (c < kHalfwidthFirst || c > kHalfwidthLast) {
      out += c;
      continue;
    }
    if ((c == kHalfwidthVoiced || c == kHalfwidthSemiVoiced) && !out.empty()) {
      if (const char16_t marked = WithMark(out.back(), c == kHalfwidthSemiVoiced)) {
        out.back() = marked;
        continue;
      }
    }
    out += kWidened[c - kHalfwidthFirst];
  }
  return out;
}

// Katakana to hiragana from `from` on; ー, ・ and the katakana without a hiragana twin stay.
void ToHiragana(std::u16string& text, size_t from) {
  for (size_t i = from; i < text.size(); ++i) {
    char16_t& c = text[i];
    if ((c >= u'ァ' && c <= u'ヴ') || c == u'ヽ' || c == u'ヾ')
      c -= 0x60;
  }
}

// Kana, kanji and the marks that belong to them (々, 〆, 〇). A token without any is a run of
// digits, Latin letters, symbols or punctuation, which keeps its surface.
bool HasJapaneseLetter(std::u16string_view text) {
  for (const char16_t c : text) {
    if ((c >= 0x3041 && c <= 0x3096) || (c >= 0x309D && c <= 0x309F) ||
        (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x30FC && c <= 0x30FF) ||
        (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3005 && c <= 0x3007) ||
        (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xD840 && c <= 0xD8BF)) {  // U+20000..U+3FFFF
      return true;
    }
  }
  return false;
}

bool IsPlainHiragana(std::u16string_view text) {
  for (const char16_t c : text) {
    if (c < 0x3041 || c > 0x3096)
      return false;
  }
  return true;
}

// Field `index` (0-based) of a MeCab feature line; empty when it has fewer fields. Scans only as
// far as the field, since the line goes on with the pronunciation.
std::string_view FeatureField(const char* feature, int index) {
  for (; index > 0 && *feature; ++feature) {
    if (*feature == ',')
      --index;
  }
  if (index > 0)
    return {};
  const char* end = feature;
  while (*end && *end != ',')
    ++end;
  return std::string_view(feature, static_cast<size_t>(end - feature));
}

constexpr int kReadingField = 7;  // IPADIC: the reading; field 8 is the pronunciation

// Katakana text in hiragana.
std::u16string Hiragana(std::u16string text) {
  ToHiragana(text, 0);
  return text;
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

 private:
  std::u16string_view text_;
  size_t unit_ = 0;
  size_t byte_ = 0;
};

bool IsUtf8Charset(std::string_view charset) {
  std::string folded;
  for (const char c : charset) {
    if (c != '-' && c != '_')
      folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return folded == "utf8";
}

// The models loaded so far, by dictionary folder; each lives until the process ends.
std::shared_ptr<MeCab::Model> LoadModel(const std::string& dictionary_dir, std::u16string& error) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<MeCab::Model>> models;
  const std::lock_guard lock(mutex);
  if (auto found = models.find(dictionary_dir); found != models.end())
    return found->second;

  const std::u16string where = Utf8ToUtf16(dictionary_dir);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(dictionary_dir) / "sys.dic", ec)) {
    error = u"MeCab の辞書 (mecab-ipadic-utf8) が見つかりません: " + where;
    return nullptr;
  }
  // An empty resource file, so that neither ~/.mecabrc nor /etc/mecabrc can change the
  // dictionary or add a user dictionary.
  std::vector<std::string> args = {"tsuzurion", "-r", "/dev/null", "-d", dictionary_dir};
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  std::shared_ptr<MeCab::Model> model(
      MeCab::createModel(static_cast<int>(argv.size()), argv.data()));
  if (!model) {
    error = u"MeCab の辞書を読み込めません: " + where;
    return nullptr;
  }
  for (const MeCab::DictionaryInfo* info = model->dictionary_info(); info; info = info->next) {
    if (!IsUtf8Charset(info->charset ? info->charset : "")) {
      error = u"MeCab の辞書の文字コードが UTF-8 ではありません (" +
              Utf8ToUtf16(info->charset ? info->charset : "") + u"): " + where;
      return nullptr;
    }
  }
  models.emplace(dictionary_dir, model);
  return model;
}

class MeCabReading : public IFELanguage {
 public:
  explicit MeCabReading(std::shared_ptr<MeCab::Model> model)
      : model_(std::move(model)),
        tagger_(model_->createTagger()),
        lattice_(model_->createLattice()) {}

  bool Ready() const { return tagger_ && lattice_; }

  // The dictionary is already in memory: there is nothing to open or close.
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }

  FeStatus GetPhonetic(const std::u16string& piece, int start, int length,
                       std::u16string& reading) override {
    reading.clear();
    if (start < 1 || length < -1)
      return FeStatus::Failed;
    const size_t from = static_cast<size_t>(start - 1);
    if (from >= piece.size())
      return FeStatus::Ok;
    const std::u16string_view typed = std::u16string_view(piece).substr(
        from, length == -1 ? std::u16string_view::npos : static_cast<size_t>(length));
    const std::u16string text = WidenAndStripSelectors(typed);
    if (text.empty()) {
      // Nothing but variation selectors: keep them rather than lose what was typed.
      reading.assign(typed);
      return FeStatus::Ok;
    }
    if (!ReadAroundLoneSurrogates(text, reading)) {
      reading.clear();
      return FeStatus::Failed;
    }
    return FeStatus::Ok;
  }

 private:
  // UTF-8 cannot carry a lone surrogate (a piece cut inside a pair): it passes through as it is,
  // so that the readings of the two pieces put together rebuild the character.
  bool ReadAroundLoneSurrogates(const std::u16string& text, std::u16string& reading) {
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
        ++i;
        continue;
      }
      if (!IsHighSurrogate(text[i]) && !IsLowSurrogate(text[i]))
        continue;
      if (!ReadRun(std::u16string_view(text).substr(run, i - run), reading))
        return false;
      reading += text[i];
      run = i + 1;
    }
    return ReadRun(std::u16string_view(text).substr(run), reading);
  }

  // Every code unit of the run ends up in the reading: a token as its reading (or its surface),
  // and whatever MeCab skips between tokens (spaces, tabs, line breaks) as it stands.
  bool ReadRun(std::u16string_view run, std::u16string& reading) {
    if (run.empty())
      return true;
    bytes_ = Utf16ToUtf8(run);
    lattice_->set_sentence(bytes_.data(), bytes_.size());
    if (!tagger_->parse(lattice_.get()))
      return false;
    Utf16Cursor cursor(run);
    for (const MeCab::Node* node = lattice_->bos_node()->next; node && node->stat != MECAB_EOS_NODE;
         node = node->next) {
      const size_t at = static_cast<size_t>(node->surface - bytes_.data());
      reading += cursor.UpToByte(at);
      AppendTokenReading(cursor.UpToByte(at + node->length), *node, reading);
    }
    reading += cursor.UpToByte(bytes_.size());
    return true;
  }

  void AppendTokenReading(std::u16string_view surface, const MeCab::Node& node,
                          std::u16string& out) {
    // Plain hiragana is its own reading, and skipping the entry's feature text (spread over the
    // whole dictionary) saves a cache miss on most particles and endings.
    if (!HasJapaneseLetter(surface) || IsPlainHiragana(surface)) {
      out += surface;
      return;
    }
    if (node.stat == MECAB_UNK_NODE) {
      out += Hiragana(std::u16string(surface));
      return;
    }
    // A known word's feature text belongs to its dictionary entry: remember the entry's reading
    // by it, so that frequent words do not touch the dictionary again.
    if (const auto known = entry_readings_.find(node.feature); known != entry_readings_.end()) {
      out += known->second;
      return;
    }
    const std::string_view field = FeatureField(node.feature, kReadingField);
    if (field.empty() || field == "*") {
      out += Hiragana(std::u16string(surface));
      return;
    }
    out += entry_readings_[node.feature] = Hiragana(Utf8ToUtf16(field));
  }

  std::shared_ptr<MeCab::Model> model_;
  std::unique_ptr<MeCab::Tagger> tagger_;
  std::unique_ptr<MeCab::Lattice> lattice_;
  std::string bytes_;  // the run in UTF-8, which the lattice points into
  std::unordered_map<const char*, std::u16string> entry_readings_;  // by feature text
};

class MeCabFactory : public IFELanguageFactory {
 public:
  explicit MeCabFactory(std::string dictionary_dir) : dictionary_dir_(std::move(dictionary_dir)) {}

  std::unique_ptr<IFELanguage> Create(std::u16string& error) override {
    std::shared_ptr<MeCab::Model> model = LoadModel(dictionary_dir_, error);
    if (!model)
      return nullptr;
    auto reading = std::make_unique<MeCabReading>(std::move(model));
    if (!reading->Ready()) {
      error = u"MeCab を起動できません: " + Utf8ToUtf16(dictionary_dir_);
      return nullptr;
    }
    return reading;
  }

 private:
  std::string dictionary_dir_;
};

}  // namespace

std::string DefaultMeCabDictionaryDir() {
  return TSUZURION_MECAB_DICDIR;
}

std::unique_ptr<IFELanguageFactory> MakeMeCabFactory() {
  return MakeMeCabFactory(DefaultMeCabDictionaryDir());
}

std::unique_ptr<IFELanguageFactory> MakeMeCabFactory(std::string dictionary_dir) {
  return std::make_unique<MeCabFactory>(std::move(dictionary_dir));
}

}  // namespace tsuzurion
