// The analyser's dictionary entries: each word's feature line (an IPADIC entry, or one class of
// unknown words) decoded once per analyser, its reading at first sight and its pronunciation and
// part of speech only once a full analysis needs them, found again by the line's address in a
// flat open-addressing table.

#include "platform/mecab_analyzer.h"

#include "text/codec.h"

namespace tsuzurion {
namespace {

// Katakana to hiragana; ー, ・ and the katakana without a hiragana twin stay.
std::u16string Hiragana(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if ((c >= u'ァ' && c <= u'ヴ') || c == u'ヽ' || c == u'ヾ')
      c -= 0x60;
  }
  return out;
}

// Field `index` (0-based) of a MeCab feature line; empty when it has fewer fields.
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

// The first `count` fields of a feature line, commas included.
std::string_view LeadingFields(const char* feature, int count) {
  const char* end = feature;
  for (; *end; ++end) {
    if (*end == ',' && --count == 0)
      break;
  }
  return std::string_view(feature, static_cast<size_t>(end - feature));
}

constexpr int kPartOfSpeechFields = 4;  // IPADIC: 品詞, 細分類 1..3
constexpr int kReadingField = 7;
constexpr int kPronunciationField = 8;

std::u16string FieldText(std::string_view field) {
  return field.empty() || field == "*" ? std::u16string() : Utf8ToUtf16(field);
}

}  // namespace

// The reading of a word that needs one: its entry's reading, or the surface in hiragana for a word
// the dictionary does not know (`entry` null) or gives no reading.
void MeCabAnalyzer::AppendWordReading(std::u16string_view surface, const Entry* entry,
                                      std::u16string& out) {
  if (entry && !entry->reading.empty())
    out += entry->reading;
  else
    out += Hiragana(surface);
}

MeCabAnalyzer::Entry& MeCabAnalyzer::FindEntry(const char* feature, bool& added) {
  if (2 * (entries_.size() + 1) > slots_.size())
    GrowSlots();
  const size_t mask = slots_.size() - 1;
  for (size_t i = SlotOf(feature, mask);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.feature == feature)
      return entries_[slot.entry];
    if (!slot.feature) {
      slot.feature = feature;
      slot.entry = static_cast<std::uint32_t>(entries_.size());
      added = true;
      return entries_.emplace_back();
    }
  }
}

size_t MeCabAnalyzer::SlotOf(const char* feature, size_t mask) {
  // Fibonacci hashing of the address; its low bits vary little between entries.
  const auto address = reinterpret_cast<std::uintptr_t>(feature);
  return static_cast<size_t>((address * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

void MeCabAnalyzer::GrowSlots() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : 2 * old.size(), Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.feature)
      continue;
    size_t i = SlotOf(slot.feature, mask);
    while (slots_[i].feature)
      i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

// A feature text belongs to its dictionary entry (or to one class of unknown words) and stays put
// for the life of the model.
const MeCabAnalyzer::Entry& MeCabAnalyzer::EntryOf(const char* feature, bool detailed) {
  bool added = false;
  Entry& entry = FindEntry(feature, added);
  if (added)
    entry.reading = Hiragana(FieldText(FeatureField(feature, kReadingField)));
  if (detailed && !entry.partOfSpeech) {
    entry.pronunciation = FieldText(FeatureField(feature, kPronunciationField));
    // Keyed by the feature text's own bytes, which live as long as the model.
    const std::string_view pos = LeadingFields(feature, kPartOfSpeechFields);
    auto [interned, fresh] = parts_of_speech_.try_emplace(pos);
    if (fresh)
      interned->second = Utf8ToUtf16(pos);
    entry.partOfSpeech = &interned->second;
  }
  return entry;
}

}  // namespace tsuzurion
