// Variant and compatibility kanji and their standard forms (髙 → 高, 﨑 → 崎, 德 → 徳, U+FA19 →
// 神), read at run time from the installed SKK variant dictionaries and the Unicode character data,
// and FoldVariants, which writes a text with the standard forms. No MeCab, no Qt.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tsuzurion {

// Variant → standard form, one code point each; a standard form never has one itself.
class VariantTable {
 public:
  std::optional<char32_t> StandardOf(char32_t variant) const;
  std::size_t size() const { return standard_.size(); }
  bool empty() const { return standard_.empty(); }

  // A candidate pair; of several candidates for one variant the best ranked wins (a lower rank is
  // a more common form), the first given among equals.
  void Offer(char32_t variant, char32_t standard, int rank);
  // Follows chains (a → b, b → c gives a → c) and drops pairs that lead back to themselves.
  void Resolve();

 private:
  struct Choice {
    char32_t standard;
    int rank;
  };
  std::unordered_map<char32_t, Choice> standard_;
};

// Pairs from an SKK variant dictionary ("徳 /德;…/𢛳;…/"), given as its bytes in `encoding`
// (an iconv name: "EUC-JISX0213" or "EUC-JP"). Of two forms on a line the standard one is the
// one in the more common JIS level (level 1, then level 2, then the JIS X 0213 additions); forms
// of the same level are left alone, as are kana, words and entries marked as doubtful.
void AddItaijiPairs(std::string_view bytes, const char* encoding, VariantTable& table);
// CJK compatibility ideographs to their canonical decompositions, Kangxi radicals to the
// ideographs they are compatible with, from the lines of UnicodeData.txt.
void AddCompatibilityPairs(std::string_view unicode_data, VariantTable& table);
// Name variants neither source lists (髙 槗 𠮷 𡈽).
void AddNameVariantPairs(VariantTable& table);

// `text` with every variant in `table` (or only those among `only`, when given) written in its
// standard form. Unpaired surrogates and everything else stay as they are.
std::u16string FoldVariants(std::u16string_view text, const VariantTable& table,
                            std::optional<std::u16string_view> only = std::nullopt);

// Where the sources are; the defaults are the Debian paths chosen when the program was built.
struct VariantPaths {
  std::string itaiji_jis3_4;  // SKK-JISYO.itaiji.JIS3_4 (EUC-JIS-2004), from skkdic-extra
  std::string itaiji;         // SKK-JISYO.itaiji (EUC-JP), from skkdic-extra
  std::string unicode_data;   // UnicodeData.txt, from unicode-data
};
VariantPaths DefaultVariantPaths();

// A table built once, on first use; safe to share between threads.
class VariantSource {
 public:
  virtual ~VariantSource() = default;
  virtual const VariantTable& Table() = 0;
};

// Reads the files in `paths` on the first Table() call. A file that cannot be read leaves its
// pairs out, and `warn` gets one line naming every such file (once); by default it goes to
// standard error.
std::unique_ptr<VariantSource> MakeFileVariantSource(
    VariantPaths paths, std::function<void(const std::string&)> warn = nullptr);

// The process's source over the default paths, for the window and the command line.
VariantSource& DefaultVariantSource();

}  // namespace tsuzurion
