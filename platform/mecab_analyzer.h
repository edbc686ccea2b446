// The morpheme analyser over one MeCab tagger and lattice, and the loading of the shared MeCab
// models. Internal to the MeCab service (platform/mecab_reading.h); MeCab itself stays in the
// .cpp files: the analysis in mecab_analyzer.cpp, its entry cache in mecab_entries.cpp, the
// models in mecab_model.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/morpheme.h"

struct mecab_node_t;

namespace MeCab {
typedef struct ::mecab_node_t Node;
class Model;
class Tagger;
class Lattice;
}  // namespace MeCab

namespace tsuzurion {

// The model of the dictionary in `dictionary_dir`, loaded on first use and then shared for the
// rest of the process; nullptr with one clear Japanese sentence in `error` when it cannot load.
std::shared_ptr<MeCab::Model> LoadMeCabModel(const std::string& dictionary_dir,
                                             std::u16string& error);

class MeCabAnalyzer : public MorphemeAnalyzer {
 public:
  explicit MeCabAnalyzer(std::shared_ptr<MeCab::Model> model);
  ~MeCabAnalyzer() override;
  bool Ready() const { return tagger_ && lattice_; }

  bool Analyze(std::u16string_view text, std::vector<Morpheme>& morphemes) override;
  bool NBest(std::u16string_view text, int n, std::vector<std::vector<Morpheme>>& paths) override;
  // Spares a dictionary lookup on most particles and endings, and gives no word its
  // pronunciation or part of speech.
  bool AnalyzeForReading(std::u16string_view text, std::vector<Morpheme>& morphemes) override;
  bool AnalyzeInto(std::u16string_view text, bool readings_only, MorphemeSlots& out) override;
  // Written straight into `reading` where the text needs no morphemes to read it (no iteration
  // mark, no lone surrogate, no long plain run).
  bool ReadingOf(std::u16string_view text, std::u16string& reading) override;
  // As Analyze reads the text (the same lattice), without making the morphemes where ReadingOf
  // needs none.
  bool ReadingWithWords(std::u16string_view text, std::u16string& reading,
                        WordListener& words) override;

 private:
  // The reading is decoded on first sight, the rest only once a full analysis needs it.
  struct Entry {
    std::u16string reading;  // empty when the dictionary gives none
    std::u16string pronunciation;
    const std::u16string* partOfSpeech = nullptr;  // in parts_of_speech_; null until decoded
  };
  class Writer;

  // ReadingOf, and ReadingWithWords when `words` is given, in one parse of the lattice.
  bool Read(std::u16string_view text, std::u16string& reading, WordListener* words);
  // The same, for the text whose marks, lone surrogates or long plain runs need the morphemes.
  bool ReadMorphemes(std::u16string_view normalized, std::u16string& reading, WordListener* words);
  bool AnalyzeNormalized(std::u16string_view text, Writer& out);
  bool AnalyzeAroundPlainRuns(std::u16string_view text, Writer& out);
  bool AnalyzeRun(std::u16string_view run, Writer& out);
  bool AnalyzePlainRun(std::u16string_view run, Writer& out);
  bool SetSentence(std::u16string_view run, bool join_marks);
  static bool GuessedAcrossMark(Writer& out, size_t first);
  static void RepeatReadingsAtMarks(Writer& out, size_t first);
  void WritePath(std::u16string_view run, Writer& out);
  // The morpheme of one word of the lattice.
  void WriteWord(const MeCab::Node* node, std::u16string_view surface, Writer& out);
  static void AppendWordReading(std::u16string_view surface, const Entry* entry,
                                std::u16string& out);
  const Entry& EntryOf(const char* feature, bool detailed);
  // The entry of `feature`, new and empty (`added`) on first sight.
  Entry& FindEntry(const char* feature, bool& added);
  static size_t SlotOf(const char* feature, size_t mask);
  void GrowSlots();

  std::shared_ptr<MeCab::Model> model_;
  std::unique_ptr<MeCab::Tagger> tagger_;
  std::unique_ptr<MeCab::Lattice> lattice_;
  bool reading_only_ = false;
  std::u16string normalized_;        // the text as the analyser reads it
  std::string bytes_;                // the run in UTF-8, which the lattice points into
  std::vector<Morpheme> morphemes_;  // ReadingOf's, reused
  // By the feature text's address: each dictionary entry's fields are decoded once per analyser.
  // Nearly every word looks its entry up, so the index is a flat table (open addressing, a power
  // of two in size, at most half full) over the entries in order of first sight.
  struct Slot {
    const char* feature = nullptr;
    std::uint32_t entry = 0;
  };
  std::vector<Slot> slots_;
  std::vector<Entry> entries_;
  // The few hundred distinct part-of-speech texts, shared by the entries, so they stay in cache.
  std::unordered_map<std::string_view, std::u16string> parts_of_speech_;
};

}  // namespace tsuzurion
