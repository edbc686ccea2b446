// Morphemes: the analyser's richer face behind the reading service. A text is split into
// morphemes, each with its surface, hiragana reading, pronunciation, part of speech and whether the
// analyser knew it; a short text can also be analysed into its N best paths. The MeCab service
// offers it (IFELanguage::Morphemes); fakes may leave it out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzurion {

enum class NameKind { None, Person, Surname, GivenName, Place };

struct Morpheme {
  // The code units of the analysed text this morpheme covers (after the service's own
  // normalisation: half-width katakana widened, variation selectors dropped).
  std::u16string surface;
  // Hiragana; the surface itself for text without a reading (digits, Latin letters, symbols,
  // plain hiragana) and for the text between words.
  std::u16string reading;
  // Katakana as the dictionary writes it, a long vowel as ー (佐藤 サトー, 井上 イノウエ); empty
  // when the dictionary gives none (unknown words, text between words).
  std::u16string pronunciation;
  // The dictionary's part-of-speech fields, comma-separated (名詞,固有名詞,人名,姓); empty between
  // words.
  std::u16string partOfSpeech;
  // A word of the analyser's dictionary (not guessed from the character classes).
  bool known = false;
  // Text the analyser skips between words (blanks, tabs, line breaks) or cannot pass to it (a lone
  // surrogate); its reading is its surface.
  bool between = false;

  NameKind Name() const;
  bool operator==(const Morpheme&) const = default;
};

// The kind of name a part of speech as Morpheme::partOfSpeech holds it says (None when empty).
NameKind NameKindOf(std::u16string_view part_of_speech);

// Told of each morpheme whose reading MorphemeAnalyzer::ReadingWithWords adds, in order: its
// reading, the dictionary's pronunciation and its part of speech (empty where there is none, as in
// a Morpheme). The views last only for the call.
class WordListener {
 public:
  virtual ~WordListener() = default;
  virtual void Heard(std::u16string_view reading, std::u16string_view pronunciation,
                     std::u16string_view part_of_speech) = 0;
};

// Where an analysis writes its morphemes: a sequence whose elements, and their strings' storage,
// are reused from one analysis to the next, so that line after line allocates next to nothing.
class MorphemeSlots {
 public:
  virtual ~MorphemeSlots() = default;
  virtual std::size_t Count() const = 0;
  // The element at `i`, which is at most Count(); at Count() a new one is added.
  virtual Morpheme& Slot(std::size_t i) = 0;
  // Drops the elements from `count` on.
  virtual void Truncate(std::size_t count) = 0;
};

// The slots of a vector of morphemes, or of a type made from them (the converter's segments).
template <typename Element>
class MorphemeVectorSlots final : public MorphemeSlots {
 public:
  explicit MorphemeVectorSlots(std::vector<Element>& elements) : elements_(elements) {}
  std::size_t Count() const override { return elements_.size(); }
  Morpheme& Slot(std::size_t i) override {
    if (i == elements_.size())
      return elements_.emplace_back();
    return elements_[i];
  }
  void Truncate(std::size_t count) override { elements_.resize(count); }

 private:
  std::vector<Element>& elements_;
};

class MorphemeAnalyzer {
 public:
  virtual ~MorphemeAnalyzer() = default;
  // Morphemes of `text` in order: their surfaces put together give the normalised text, their
  // readings put together give its reading. False when the analyser failed.
  virtual bool Analyze(std::u16string_view text, std::vector<Morpheme>& morphemes) = 0;
  // Up to `n` best paths of `text`, best first, each covering the whole text as Analyze does; the
  // first is Analyze's result. Meant for short texts such as a name.
  virtual bool NBest(std::u16string_view text, int n,
                     std::vector<std::vector<Morpheme>>& paths) = 0;
  // Analyze for the readings and the boundaries alone: the morphemes may come without
  // pronunciation and part of speech.
  virtual bool AnalyzeForReading(std::u16string_view text, std::vector<Morpheme>& morphemes) {
    return Analyze(text, morphemes);
  }
  // Analyze (or AnalyzeForReading, with `readings_only`) straight into `out`, which then holds
  // the morphemes alone.
  virtual bool AnalyzeInto(std::u16string_view text, bool readings_only, MorphemeSlots& out);
  // The readings of AnalyzeForReading put together, into `reading`; an analyser may give them
  // without making the morphemes.
  virtual bool ReadingOf(std::u16string_view text, std::u16string& reading);
  // The readings of Analyze put together, into `reading`, each morpheme told to `words` as its
  // reading is added; an analyser may give them without making the morphemes.
  virtual bool ReadingWithWords(std::u16string_view text, std::u16string& reading,
                                WordListener& words);
};

// Half-width katakana widened (a voiced mark joined to its kana) and variation selectors dropped,
// as the analyser reads a text: the surfaces of its morphemes put together.
std::u16string NormalizeForAnalysis(std::u16string_view text);
// The same into `out`, reusing its storage.
void NormalizeForAnalysisInto(std::u16string_view text, std::u16string& out);

// The readings of `morphemes` put together.
std::u16string JoinReadings(const std::vector<Morpheme>& morphemes);

}  // namespace tsuzurion
