// The romanization engine: the 109-entry kana table, the replace-all primitive and the context
// rules for ん, っ and ー, the pipeline RomajiConvert (with the user dictionary as its last step)
// and the full-width to half-width folding NarrowConvert (output styles: romaji/output_style.h).
// Plain C++ on UTF-16 text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzurion {

inline constexpr int kRomajiTableSize = 109;
inline constexpr int kUserDictionarySize = 100;

// Romanization table, index 0 to 108, held as constant data: the pipeline replaces strKana(i)
// by strRomaji(i), the contracted block first, then the basic and the voiced blocks.
// clang-format off
inline constexpr std::array<std::u16string_view, kRomajiTableSize> strKana = {
    // 0..49: basic syllables, rows あかさたなはまやらわ, columns A I U E O.
    u"あ", u"い", u"う", u"え", u"お",
    u"か", u"き", u"く", u"け", u"こ",
    u"さ", u"し", u"す", u"せ", u"そ",
    u"た", u"ち", u"つ", u"て", u"と",
    u"な", u"に", u"ぬ", u"ね", u"の",
    u"は", u"ひ", u"ふ", u"へ", u"ほ",
    u"ま", u"み", u"む", u"め", u"も",
    u"や", u"い", u"ゆ", u"え", u"よ",
    u"ら", u"り", u"る", u"れ", u"ろ",
    u"わ", u"い", u"う", u"え", u"を",
    // 50: ん, written by the ん rule instead.
    u"ん",
    // 51..75: voiced and semi-voiced, rows がざだばぱ.
    u"が", u"ぎ", u"ぐ", u"げ", u"ご",
    u"ざ", u"じ", u"ず", u"ぜ", u"ぞ",
    u"だ", u"ぢ", u"づ", u"で", u"ど",
    u"ば", u"び", u"ぶ", u"べ", u"ぼ",
    u"ぱ", u"ぴ", u"ぷ", u"ぺ", u"ぽ",
    // 76..108: contracted, rows きしちにひみりぎじびぴ, columns ゃ ゅ ょ.
    u"きゃ", u"きゅ", u"きょ",
    u"しゃ", u"しゅ", u"しょ",
    u"ちゃ", u"ちゅ", u"ちょ",
    u"にゃ", u"にゅ", u"にょ",
    u"ひゃ", u"ひゅ", u"ひょ",
    u"みゃ", u"みゅ", u"みょ",
    u"りゃ", u"りゅ", u"りょ",
    u"ぎゃ", u"ぎゅ", u"ぎょ",
    u"じゃ", u"じゅ", u"じょ",
    u"びゃ", u"びゅ", u"びょ",
    u"ぴゃ", u"ぴゅ", u"ぴょ",
};
inline constexpr std::array<std::u16string_view, kRomajiTableSize> strRomaji = {
    // 0..49: basic syllables, rows あかさたなはまやらわ, columns A I U E O.
    u"A", u"I", u"U", u"E", u"O",
    u"KA", u"KI", u"KU", u"KE", u"KO",
    u"SA", u"SHI", u"SU", u"SE", u"SO",
    u"TA", u"CHI", u"TSU", u"TE", u"TO",
    u"NA", u"NI", u"NU", u"NE", u"NO",
    u"HA", u"HI", u"FU", u"HE", u"HO",
    u"MA", u"MI", u"MU", u"ME", u"MO",
    u"YA", u"I", u"YU", u"E", u"YO",
    u"RA", u"RI", u"RU", u"RE", u"RO",
    u"WA", u"I", u"U", u"E", u"O",
    // 50: ん, written by the ん rule instead.
    u"N",
    // 51..75: voiced and semi-voiced, rows がざだばぱ.
    u"GA", u"GI", u"GU", u"GE", u"GO",
    u"ZA", u"JI", u"ZU", u"ZE", u"ZO",
    u"DA", u"JI", u"ZU", u"DE", u"DO",
    u"BA", u"BI", u"BU", u"BE", u"BO",
    u"PA", u"PI", u"PU", u"PE", u"PO",
    // 76..108: contracted, rows きしちにひみりぎじびぴ, columns ゃ ゅ ょ.
    u"KYA", u"KYU", u"KYO",
    u"SHA", u"SHU", u"SHO",
    u"CHA", u"CHU", u"CHO",
    u"NYA", u"NYU", u"NYO",
    u"HYA", u"HYU", u"HYO",
    u"MYA", u"MYU", u"MYO",
    u"RYA", u"RYU", u"RYO",
    u"GYA", u"GYU", u"GYO",
    u"JA", u"JU", u"JO",
    u"BYA", u"BYU", u"BYO",
    u"PYA", u"PYU", u"PYO",
};
// clang-format on

// The user dictionary, slot 0 to 99; a slot is an entry when its before text is not empty.
// A value: LoadUserDictionary (dictionary/) makes one, a conversion is given one.
struct UserDictionary {
  std::array<std::u16string, kUserDictionarySize> strUserBefore;  // the texts searched for
  std::array<std::u16string, kUserDictionarySize> strUserAfter;   // what replaces each
  bool operator==(const UserDictionary&) const = default;
};
// The dictionary without entries.
inline const UserDictionary kNoUserDictionary{};

// The check box values that steer the rules, taken when a conversion runs. An option is on only
// when its value is 1 (a check box in its third state, 2, counts as off).
struct RomajiOptions {
  int Check1 = 0;  // ー repeats the letter before it
  int Check2 = 0;  // ん before a vowel letter is written N'
  bool LongVowelRepeats() const { return Check1 == 1; }
  bool NApostrophe() const { return Check2 == 1; }
};

// How a replace-all within bounds ended. Past a bound the text is left as it was.
enum class ReplaceStatus {
  Done,
  TooLong,       // the text would grow past the length allowed
  TooManySteps,  // the restart rule did not finish within the step bound
};

struct ReplaceResult {
  std::u16string text;
  ReplaceStatus status = ReplaceStatus::Done;
};

// Steps the restart rule may take on one line (a line break of the text ends a line), and all
// entries of the dictionary step together over the whole text: a fraction of a second, and a
// second or two.
inline constexpr std::size_t kReplaceStepsPerLine = 100'000'000;
inline constexpr std::size_t kDictionarySteps = 200'000'000;

// Replace-all with the restart rule: the result is that of searching again from the start after
// every replacement. An entry whose replacement contains its search text (so the restart rule
// would never end) is applied in one left-to-right pass instead; an empty search text leaves the
// text unchanged. Any other entry gives exactly the restart rule's result, or stops with a status
// when the text would pass max_length units or the steps their bound (kReplaceStepsPerLine on a
// line, kDictionarySteps in all).
ReplaceResult StringWordChangeWithin(const std::u16string& strSearchString,
                                     const std::u16string& strSearchWord,
                                     const std::u16string& strChangeWord, std::size_t max_length);

// StringWordChangeWithin with the dictionary step's growth bound for this text; past a bound the
// text comes back unchanged.
std::u16string StringWordChange(const std::u16string& strSearchString,
                                const std::u16string& strSearchWord,
                                const std::u16string& strChangeWord);

// ん: "M" before B, M, P; "N'" before A, I, U, E, O when Check2 is on; "N" otherwise.
std::u16string StringWordChange2(const std::u16string& strSearchString,
                                 const RomajiOptions& options);
// っ: "T" before C, a copy of the following character otherwise, dropped at the end. Each っ of a
// run copies (or turns into T before) the first character after the run.
std::u16string StringWordChange3(const std::u16string& strSearchString);
// ー: a copy of the character before it when Check1 is on; dropped when off or at the start of
// the text or of a line.
// Characters are whole: a surrogate pair is copied as a pair by っ and by ー.
std::u16string StringWordChange4(const std::u16string& strSearchString,
                                 const RomajiOptions& options);

// A full-width katakana letter ァ..ヶ as its hiragana (they sit 0x60 apart); anything else as it
// is.
constexpr char16_t KatakanaLetterAsHiragana(char16_t c) {
  return c >= u'ァ' && c <= u'ヶ' ? static_cast<char16_t>(c - 0x60) : c;
}

// Katakana letters, full- and half-width (ｶﾞ as one letter), to their hiragana; the half-width ｰ
// to ー. Letters without a hiragana (ヷ ヸ ヹ ヺ) and marks (・ ー ヽ ヾ) stay.
std::u16string KatakanaToHiragana(std::u16string text);
// The foreign-sound spellings of the kana the table passes leave: ゔ BU, a small ぁぃぅぇぉ its
// vowel, a small ゃゅょ YA YU YO (after ぢ, which the table wrote JI: JA JU JO), ゕ ゖ KA KE,
// ゎ WA, ゐ I, ゑ E.
std::u16string ForeignSoundChange(std::u16string text);

// The growth the dictionary step allows: after any entry the text may be at most this multiple
// of the text before the dictionary plus the allowance (in units, per block of lines). Real
// dictionaries shorten the text or lengthen it by a few letters.
inline constexpr std::size_t kDictionaryGrowthFactor = 16;
inline constexpr std::size_t kDictionaryGrowthAllowance = 4096;

// Where the dictionary step stopped: the slot of the entry and the bound it would have passed.
struct DictionaryStop {
  int slot = 0;
  ReplaceStatus reason = ReplaceStatus::TooLong;
};

struct RomajiResult {
  std::u16string text;                 // empty when the dictionary step stopped
  std::optional<DictionaryStop> stop;  // set when an entry passed a bound
};

// The pipeline over one reading: katakana to hiragana, three table passes, the foreign-sound
// spellings, the ん, っ and ー rules, then every entry of `dictionary` in slot order. Does not
// narrow. Memory and time stay bounded for any text and
// dictionary: an entry that would pass the growth or step bound stops the dictionary step.
RomajiResult RomajiConvertChecked(const std::u16string& text, const RomajiOptions& options,
                                  const UserDictionary& dictionary = kNoUserDictionary);
// RomajiConvertChecked's text alone, for callers that report no stop.
std::u16string RomajiConvert(const std::u16string& text, const RomajiOptions& options,
                             const UserDictionary& dictionary = kNoUserDictionary);

// How passport mode writes a long O or U (a う or お that lengthens the vowel before it).
enum class PassportStyle {
  Omit,  // not written: SATO, ONO, YUKO
  Oh,    // a long O as OH, a long U not written: SATOH, OHNO, YUKO
  Keep,  // the kana's own letter, as outside passport mode: SATOU, OONO, YUUKO
};

// The style named on the command line or in the settings file ("omit", "oh", "keep", any case);
// false for any other text.
bool ParsePassportStyle(std::u16string_view text, PassportStyle& style);
std::u16string PassportStyleName(PassportStyle style);

// Long-vowel marks of a reading: marks[i] is true (1) where the う or お at text[i] lengthens the
// vowel before it. Bytes rather than bits: the marks of a text's pieces are put together by
// copying.
using LongVowelMarks = std::vector<std::uint8_t>;

// The passport's choices for the two options, whatever the check boxes say: ー dropped, no N'.
inline constexpr RomajiOptions kPassportRomajiOptions{};

// RomajiConvertChecked in passport mode: a marked う or お after a romaji O or U is spelled as
// `style` says, and the options are the passport's. The marks index `text` as it stands; they
// are ignored when katakana folding changes its length (half-width voiced letters), so callers
// fold first (KatakanaToHiragana) and decide on the folded text. A mark on any other unit is
// ignored.
RomajiResult RomajiConvertPassport(const std::u16string& text, const LongVowelMarks& marks,
                                   PassportStyle style,
                                   const UserDictionary& dictionary = kNoUserDictionary);

// Full-width to half-width folding of the Japanese locale.
std::u16string NarrowConvert(const std::u16string& text);

}  // namespace tsuzurion
