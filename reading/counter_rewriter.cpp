#include "reading/counter_rewriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tsuzurion {
namespace {

using std::u16string_view;

// A counter, or a unit of the numbers, as it reads after 一 .. 九 and 十. The form after a longer
// number comes from these: its last numeral changes as it does here (二十四日 にじゅうよっか like
// 四日 よっか); 百 and 億 end like 六 (百本 ひゃっぽん like 六本 ろっぽん), 千 and 万 like 三
// (千本 せんぼん like 三本 さんぼん), 兆 like 十.
struct CounterRow {
  u16string_view surface;
  u16string_view reading;  // alone, and after digits
  std::array<u16string_view, 10> after;
};

// clang-format off
constexpr CounterRow kCounters[] = {
    // Gemination and p after 一 六 八 十, b after 三.
    {u"本", u"ほん", {u"いっぽん", u"にほん", u"さんぼん", u"よんほん", u"ごほん", u"ろっぽん", u"ななほん", u"はっぽん", u"きゅうほん", u"じゅっぽん"}},
    {u"杯", u"はい", {u"いっぱい", u"にはい", u"さんばい", u"よんはい", u"ごはい", u"ろっぱい", u"ななはい", u"はっぱい", u"きゅうはい", u"じゅっぱい"}},
    {u"匹", u"ひき", {u"いっぴき", u"にひき", u"さんびき", u"よんひき", u"ごひき", u"ろっぴき", u"ななひき", u"はっぴき", u"きゅうひき", u"じゅっぴき"}},
    // p after 三 and 四 as well.
    {u"分", u"ふん", {u"いっぷん", u"にふん", u"さんぷん", u"よんぷん", u"ごふん", u"ろっぷん", u"ななふん", u"はっぷん", u"きゅうふん", u"じゅっぷん"}},
    {u"分間", u"ふんかん", {u"いっぷんかん", u"にふんかん", u"さんぷんかん", u"よんぷんかん", u"ごふんかん", u"ろっぷんかん", u"ななふんかん", u"はっぷんかん", u"きゅうふんかん", u"じゅっぷんかん"}},
    {u"発", u"はつ", {u"いっぱつ", u"にはつ", u"さんぱつ", u"よんぱつ", u"ごはつ", u"ろっぱつ", u"ななはつ", u"はっぱつ", u"きゅうはつ", u"じゅっぱつ"}},
    {u"泊", u"はく", {u"いっぱく", u"にはく", u"さんぱく", u"よんぱく", u"ごはく", u"ろっぱく", u"ななはく", u"はっぱく", u"きゅうはく", u"じゅっぱく"}},
    {u"歩", u"ほ", {u"いっぽ", u"にほ", u"さんぽ", u"よんほ", u"ごほ", u"ろっぽ", u"ななほ", u"はっぽ", u"きゅうほ", u"じゅっぽ"}},
    // Gemination after 一 六 八 十.
    {u"個", u"こ", {u"いっこ", u"にこ", u"さんこ", u"よんこ", u"ごこ", u"ろっこ", u"ななこ", u"はっこ", u"きゅうこ", u"じゅっこ"}},
    {u"回", u"かい", {u"いっかい", u"にかい", u"さんかい", u"よんかい", u"ごかい", u"ろっかい", u"ななかい", u"はっかい", u"きゅうかい", u"じゅっかい"}},
    {u"件", u"けん", {u"いっけん", u"にけん", u"さんけん", u"よんけん", u"ごけん", u"ろっけん", u"ななけん", u"はっけん", u"きゅうけん", u"じゅっけん"}},
    {u"曲", u"きょく", {u"いっきょく", u"にきょく", u"さんきょく", u"よんきょく", u"ごきょく", u"ろっきょく", u"ななきょく", u"はっきょく", u"きゅうきょく", u"じゅっきょく"}},
    {u"缶", u"かん", {u"いっかん", u"にかん", u"さんかん", u"よんかん", u"ごかん", u"ろっかん", u"ななかん", u"はっかん", u"きゅうかん", u"じゅっかん"}},
    {u"巻", u"かん", {u"いっかん", u"にかん", u"さんかん", u"よんかん", u"ごかん", u"ろっかん", u"ななかん", u"はっかん", u"きゅうかん", u"じゅっかん"}},
    {u"ヶ月", u"かげつ", {u"いっかげつ", u"にかげつ", u"さんかげつ", u"よんかげつ", u"ごかげつ", u"ろっかげつ", u"ななかげつ", u"はっかげつ", u"きゅうかげつ", u"じゅっかげつ"}},
    {u"ヵ月", u"かげつ", {u"いっかげつ", u"にかげつ", u"さんかげつ", u"よんかげつ", u"ごかげつ", u"ろっかげつ", u"ななかげつ", u"はっかげつ", u"きゅうかげつ", u"じゅっかげつ"}},
    {u"か月", u"かげつ", {u"いっかげつ", u"にかげつ", u"さんかげつ", u"よんかげつ", u"ごかげつ", u"ろっかげつ", u"ななかげつ", u"はっかげつ", u"きゅうかげつ", u"じゅっかげつ"}},
    {u"カ月", u"かげつ", {u"いっかげつ", u"にかげつ", u"さんかげつ", u"よんかげつ", u"ごかげつ", u"ろっかげつ", u"ななかげつ", u"はっかげつ", u"きゅうかげつ", u"じゅっかげつ"}},
    {u"箇所", u"かしょ", {u"いっかしょ", u"にかしょ", u"さんかしょ", u"よんかしょ", u"ごかしょ", u"ろっかしょ", u"ななかしょ", u"はっかしょ", u"きゅうかしょ", u"じゅっかしょ"}},
    {u"画", u"かく", {u"いっかく", u"にかく", u"さんかく", u"よんかく", u"ごかく", u"ろっかく", u"ななかく", u"はっかく", u"きゅうかく", u"じゅっかく"}},
    // The same, voiced after 三.
    {u"階", u"かい", {u"いっかい", u"にかい", u"さんがい", u"よんかい", u"ごかい", u"ろっかい", u"ななかい", u"はっかい", u"きゅうかい", u"じゅっかい"}},
    {u"軒", u"けん", {u"いっけん", u"にけん", u"さんげん", u"よんけん", u"ごけん", u"ろっけん", u"ななけん", u"はっけん", u"きゅうけん", u"じゅっけん"}},
    // Gemination after 一 八 十.
    {u"冊", u"さつ", {u"いっさつ", u"にさつ", u"さんさつ", u"よんさつ", u"ごさつ", u"ろくさつ", u"ななさつ", u"はっさつ", u"きゅうさつ", u"じゅっさつ"}},
    {u"着", u"ちゃく", {u"いっちゃく", u"にちゃく", u"さんちゃく", u"よんちゃく", u"ごちゃく", u"ろくちゃく", u"ななちゃく", u"はっちゃく", u"きゅうちゃく", u"じゅっちゃく"}},
    {u"通", u"つう", {u"いっつう", u"につう", u"さんつう", u"よんつう", u"ごつう", u"ろくつう", u"ななつう", u"はっつう", u"きゅうつう", u"じゅっつう"}},
    {u"頭", u"とう", {u"いっとう", u"にとう", u"さんとう", u"よんとう", u"ごとう", u"ろくとう", u"ななとう", u"はっとう", u"きゅうとう", u"じゅっとう"}},
    {u"点", u"てん", {u"いってん", u"にてん", u"さんてん", u"よんてん", u"ごてん", u"ろくてん", u"ななてん", u"はってん", u"きゅうてん", u"じゅってん"}},
    {u"歳", u"さい", {u"いっさい", u"にさい", u"さんさい", u"よんさい", u"ごさい", u"ろくさい", u"ななさい", u"はっさい", u"きゅうさい", u"じゅっさい"}},
    {u"才", u"さい", {u"いっさい", u"にさい", u"さんさい", u"よんさい", u"ごさい", u"ろくさい", u"ななさい", u"はっさい", u"きゅうさい", u"じゅっさい"}},
    {u"週", u"しゅう", {u"いっしゅう", u"にしゅう", u"さんしゅう", u"よんしゅう", u"ごしゅう", u"ろくしゅう", u"ななしゅう", u"はっしゅう", u"きゅうしゅう", u"じゅっしゅう"}},
    {u"週間", u"しゅうかん", {u"いっしゅうかん", u"にしゅうかん", u"さんしゅうかん", u"よんしゅうかん", u"ごしゅうかん", u"ろくしゅうかん", u"ななしゅうかん", u"はっしゅうかん", u"きゅうしゅうかん", u"じゅっしゅうかん"}},
    {u"社", u"しゃ", {u"いっしゃ", u"にしゃ", u"さんしゃ", u"よんしゃ", u"ごしゃ", u"ろくしゃ", u"ななしゃ", u"はっしゃ", u"きゅうしゃ", u"じゅっしゃ"}},
    {u"席", u"せき", {u"いっせき", u"にせき", u"さんせき", u"よんせき", u"ごせき", u"ろくせき", u"ななせき", u"はっせき", u"きゅうせき", u"じゅっせき"}},
    {u"隻", u"せき", {u"いっせき", u"にせき", u"さんせき", u"よんせき", u"ごせき", u"ろくせき", u"ななせき", u"はっせき", u"きゅうせき", u"じゅっせき"}},
    {u"足", u"そく", {u"いっそく", u"にそく", u"さんぞく", u"よんそく", u"ごそく", u"ろくそく", u"ななそく", u"はっそく", u"きゅうそく", u"じゅっそく"}},
    // No sound change, but 四 よ, 七 しち, 九 く where they belong.
    {u"年", u"ねん", {u"いちねん", u"にねん", u"さんねん", u"よねん", u"ごねん", u"ろくねん", u"ななねん", u"はちねん", u"きゅうねん", u"じゅうねん"}},
    {u"年間", u"ねんかん", {u"いちねんかん", u"にねんかん", u"さんねんかん", u"よねんかん", u"ごねんかん", u"ろくねんかん", u"ななねんかん", u"はちねんかん", u"きゅうねんかん", u"じゅうねんかん"}},
    {u"月", u"がつ", {u"いちがつ", u"にがつ", u"さんがつ", u"しがつ", u"ごがつ", u"ろくがつ", u"しちがつ", u"はちがつ", u"くがつ", u"じゅうがつ"}},
    {u"時", u"じ", {u"いちじ", u"にじ", u"さんじ", u"よじ", u"ごじ", u"ろくじ", u"しちじ", u"はちじ", u"くじ", u"じゅうじ"}},
    {u"時間", u"じかん", {u"いちじかん", u"にじかん", u"さんじかん", u"よじかん", u"ごじかん", u"ろくじかん", u"しちじかん", u"はちじかん", u"くじかん", u"じゅうじかん"}},
    {u"人", u"にん", {u"いちにん", u"ににん", u"さんにん", u"よにん", u"ごにん", u"ろくにん", u"ななにん", u"はちにん", u"きゅうにん", u"じゅうにん"}},
    {u"円", u"えん", {u"いちえん", u"にえん", u"さんえん", u"よえん", u"ごえん", u"ろくえん", u"ななえん", u"はちえん", u"きゅうえん", u"じゅうえん"}},
    // 日: the days' own words where a longer number keeps them (十四日 じゅうよっか).
    {u"日", u"にち", {u"いちにち", u"ににち", u"さんにち", u"よっか", u"ごにち", u"ろくにち", u"しちにち", u"はちにち", u"くにち", u"じゅうにち"}},
    {u"枚", u"まい", {u"いちまい", u"にまい", u"さんまい", u"よんまい", u"ごまい", u"ろくまい", u"ななまい", u"はちまい", u"きゅうまい", u"じゅうまい"}},
    {u"台", u"だい", {u"いちだい", u"にだい", u"さんだい", u"よんだい", u"ごだい", u"ろくだい", u"ななだい", u"はちだい", u"きゅうだい", u"じゅうだい"}},
    {u"度", u"ど", {u"いちど", u"にど", u"さんど", u"よんど", u"ごど", u"ろくど", u"ななど", u"はちど", u"きゅうど", u"じゅうど"}},
    {u"番", u"ばん", {u"いちばん", u"にばん", u"さんばん", u"よんばん", u"ごばん", u"ろくばん", u"ななばん", u"はちばん", u"きゅうばん", u"じゅうばん"}},
    {u"秒", u"びょう", {u"いちびょう", u"にびょう", u"さんびょう", u"よんびょう", u"ごびょう", u"ろくびょう", u"ななびょう", u"はちびょう", u"きゅうびょう", u"じゅうびょう"}},
    {u"名", u"めい", {u"いちめい", u"にめい", u"さんめい", u"よんめい", u"ごめい", u"ろくめい", u"ななめい", u"はちめい", u"きゅうめい", u"じゅうめい"}},
    {u"号", u"ごう", {u"いちごう", u"にごう", u"さんごう", u"よんごう", u"ごごう", u"ろくごう", u"ななごう", u"はちごう", u"きゅうごう", u"じゅうごう"}},
    {u"倍", u"ばい", {u"いちばい", u"にばい", u"さんばい", u"よんばい", u"ごばい", u"ろくばい", u"ななばい", u"はちばい", u"きゅうばい", u"じゅうばい"}},
    {u"部", u"ぶ", {u"いちぶ", u"にぶ", u"さんぶ", u"よんぶ", u"ごぶ", u"ろくぶ", u"ななぶ", u"はちぶ", u"きゅうぶ", u"じゅうぶ"}},
    {u"行", u"ぎょう", {u"いちぎょう", u"にぎょう", u"さんぎょう", u"よんぎょう", u"ごぎょう", u"ろくぎょう", u"ななぎょう", u"はちぎょう", u"きゅうぎょう", u"じゅうぎょう"}},
    {u"ページ", u"ぺーじ", {u"いちぺーじ", u"にぺーじ", u"さんぺーじ", u"よんぺーじ", u"ごぺーじ", u"ろくぺーじ", u"ななぺーじ", u"はちぺーじ", u"きゅうぺーじ", u"じゅうぺーじ"}},
    // 羽: p after 六 and 十, b after 三.
    {u"羽", u"わ", {u"いちわ", u"にわ", u"さんば", u"よんわ", u"ごわ", u"ろっぱ", u"ななわ", u"はちわ", u"きゅうわ", u"じゅっぱ"}},
};

// The units of the numbers themselves.
constexpr CounterRow kUnits[] = {
    {u"十", u"じゅう", {u"じゅう", u"にじゅう", u"さんじゅう", u"よんじゅう", u"ごじゅう", u"ろくじゅう", u"ななじゅう", u"はちじゅう", u"きゅうじゅう", u""}},
    {u"百", u"ひゃく", {u"ひゃく", u"にひゃく", u"さんびゃく", u"よんひゃく", u"ごひゃく", u"ろっぴゃく", u"ななひゃく", u"はっぴゃく", u"きゅうひゃく", u""}},
    {u"千", u"せん", {u"いっせん", u"にせん", u"さんぜん", u"よんせん", u"ごせん", u"ろくせん", u"ななせん", u"はっせん", u"きゅうせん", u""}},
    {u"万", u"まん", {u"いちまん", u"にまん", u"さんまん", u"よんまん", u"ごまん", u"ろくまん", u"ななまん", u"はちまん", u"きゅうまん", u"じゅうまん"}},
    {u"億", u"おく", {u"いちおく", u"におく", u"さんおく", u"よんおく", u"ごおく", u"ろくおく", u"ななおく", u"はちおく", u"きゅうおく", u"じゅうおく"}},
    {u"兆", u"ちょう", {u"いっちょう", u"にちょう", u"さんちょう", u"よんちょう", u"ごちょう", u"ろくちょう", u"ななちょう", u"はっちょう", u"きゅうちょう", u"じゅっちょう"}},
};
// clang-format on

// Which of 一 .. 十 (1 .. 10) each unit ends like.
constexpr int kUnitEndsLike[] = {10, 6, 3, 3, 6, 10};
// The units that multiply everything before them rather than a single digit.
constexpr bool kUnitIsLarge[] = {false, false, false, true, true, true};

constexpr u16string_view kDigitKanji = u"〇一二三四五六七八九";
constexpr u16string_view kNumerals[] = {u"いち", u"に",   u"さん", u"よん",   u"ご",
                                        u"ろく", u"なな", u"はち", u"きゅう", u"じゅう"};

// Numbers read as words of their own with a counter: only the number written exactly so.
struct WholeWord {
  u16string_view number;
  u16string_view counter;
  u16string_view reading;
  bool after_month = false;  // only right after a month (十月一日)
};
constexpr WholeWord kWholeWords[] = {
    {u"一", u"人", u"ひとり"},   {u"二", u"人", u"ふたり"},   {u"一", u"日", u"ついたち", true},
    {u"二", u"日", u"ふつか"},   {u"三", u"日", u"みっか"},   {u"四", u"日", u"よっか"},
    {u"五", u"日", u"いつか"},   {u"六", u"日", u"むいか"},   {u"七", u"日", u"なのか"},
    {u"八", u"日", u"ようか"},   {u"九", u"日", u"ここのか"}, {u"十", u"日", u"とおか"},
    {u"二十", u"日", u"はつか"}, {u"二十", u"歳", u"はたち"},
};

// A noun: IPADIC has 月 after digits as a plain noun (10月 10つき).
const CounterRow* FindCounter(const Morpheme& m) {
  if (!m.partOfSpeech.starts_with(u"名詞"))
    return nullptr;
  for (const CounterRow& row : kCounters) {
    if (row.surface == m.surface)
      return &row;
  }
  return nullptr;
}

constexpr bool IsDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'０' && c <= u'９');
}

bool AllDigits(u16string_view text) {
  if (text.empty())
    return false;
  for (const char16_t c : text) {
    if (!IsDigit(c))
      return false;
  }
  return true;
}

int UnitIndex(char16_t c) {
  for (size_t i = 0; i < std::size(kUnits); ++i) {
    if (kUnits[i].surface[0] == c)
      return static_cast<int>(i);
  }
  return -1;
}

bool IsKanjiNumeral(const Morpheme& m) {
  if (!m.partOfSpeech.starts_with(u"名詞,数") || m.surface.empty())
    return false;
  for (const char16_t c : m.surface) {
    if (kDigitKanji.find(c) == u16string_view::npos && UnitIndex(c) < 0)
      return false;
  }
  return true;
}

// A number's reading so far and which of 一 .. 十 its end sounds like (0: nothing yet).
struct Spoken {
  std::u16string reading;
  int ends_like = 0;
};

// `row` after `number`: the last numeral of the number changes as in the row's form for the
// numeral the number ends like, and the rest of the number stays.
std::u16string Attach(const Spoken& number, const CounterRow& row) {
  if (number.ends_like == 0)
    return std::u16string(row.reading);
  const u16string_view form = row.after[static_cast<size_t>(number.ends_like - 1)];
  const u16string_view numeral = kNumerals[number.ends_like - 1];
  size_t kept = 0;
  while (kept < form.size() && kept < numeral.size() && form[kept] == numeral[kept])
    ++kept;
  const u16string_view changed = numeral.substr(kept);
  const u16string_view reading = number.reading;
  if (form.empty() || !reading.ends_with(changed))
    return number.reading + std::u16string(row.reading);
  return std::u16string(reading.substr(0, reading.size() - changed.size())) +
         std::u16string(form.substr(kept));
}

// The reading of a number written in kanji with its units (三百, 二十四, 三千万), or nothing for
// numerals written digit by digit (二〇二四), which keep the analyser's reading.
std::optional<Spoken> ReadNumber(u16string_view number) {
  Spoken total;   // through the last large unit
  Spoken group;   // since then
  int digit = 0;  // a digit waiting for its unit (0: none)
  bool zero = false;
  const auto flush_digit = [&] {
    if (digit != 0) {
      group.reading += kNumerals[digit - 1];
      group.ends_like = digit;
    }
    digit = 0;
  };
  for (const char16_t c : number) {
    const size_t value = kDigitKanji.find(c);
    if (value != u16string_view::npos) {
      if (digit != 0 || zero)
        return std::nullopt;
      digit = static_cast<int>(value);
      zero = value == 0;
      continue;
    }
    const int unit = UnitIndex(c);
    if (unit < 0 || zero)
      return std::nullopt;
    const CounterRow& row = kUnits[static_cast<size_t>(unit)];
    if (kUnitIsLarge[unit]) {
      flush_digit();
      total.reading += Attach(group, row);
      total.ends_like = kUnitEndsLike[unit];
      group = {};
    } else {
      group.reading +=
          Attach(digit != 0 ? Spoken{std::u16string(kNumerals[digit - 1]), digit} : Spoken{}, row);
      group.ends_like = kUnitEndsLike[unit];
      digit = 0;
    }
  }
  if (zero)
    return std::nullopt;
  flush_digit();
  if (!group.reading.empty()) {
    total.reading += group.reading;
    total.ends_like = group.ends_like;
  }
  return total;
}

bool HasUnit(u16string_view number) {
  for (const char16_t c : number) {
    if (UnitIndex(c) >= 0)
      return true;
  }
  return false;
}

// The reading of kanji numerals and the counter after them (none: null): a number read as a word
// of its own with that counter, else the number's reading joined to the counter's. Without a
// counter, only a number with units is read; nothing where the analyser's reading stays.
std::optional<std::u16string> NumeralReading(const std::u16string& number,
                                             const CounterRow* counter, bool after_month) {
  if (!counter) {
    if (!HasUnit(number))
      return std::nullopt;
    if (const std::optional<Spoken> spoken = ReadNumber(number))
      return spoken->reading;
    return std::nullopt;
  }
  for (const WholeWord& word : kWholeWords) {
    if (word.number == number && word.counter == counter->surface &&
        (!word.after_month || after_month))
      return std::u16string(word.reading);
  }
  if (const std::optional<Spoken> spoken = ReadNumber(number))
    return Attach(*spoken, *counter);
  return std::nullopt;
}

}  // namespace

void ReadCounters(std::vector<Segment>& morphemes) {
  for (size_t i = 0; i < morphemes.size();) {
    const bool digits = AllDigits(morphemes[i].surface);
    if (!digits && !IsKanjiNumeral(morphemes[i])) {
      ++i;
      continue;
    }
    // The number: the digit morphemes or the kanji numerals in a row (１２３ comes one a digit).
    size_t end = i + 1;
    std::u16string number = morphemes[i].surface;
    while (end < morphemes.size() &&
           (digits ? AllDigits(morphemes[end].surface) : IsKanjiNumeral(morphemes[end]))) {
      number += morphemes[end].surface;
      ++end;
    }
    const CounterRow* counter = end < morphemes.size() ? FindCounter(morphemes[end]) : nullptr;
    if (digits) {
      // The digits stay as typed; the counter takes its counter reading.
      if (counter) {
        morphemes[end].reading = counter->reading;
        morphemes[end].source = SegmentSource::Rule;
      }
      i = end + (counter ? 1 : 0);
      continue;
    }
    const bool after_month = i > 0 && morphemes[i - 1].surface.ends_with(u'月');
    std::optional<std::u16string> reading = NumeralReading(number, counter, after_month);
    const size_t last = end + (counter ? 1 : 0);
    if (reading) {
      morphemes[i].reading = std::move(*reading);
      morphemes[i].source = SegmentSource::Rule;
      for (size_t j = i + 1; j < last; ++j) {
        morphemes[j].reading.clear();
        morphemes[j].source = SegmentSource::Rule;
      }
    }
    i = last;
  }
}

namespace {

constexpr bool IsNumeralCharacter(char16_t c) {
  if (c < u'〇')
    return c >= u'0' && c <= u'9';
  if (c < u'一')
    return c == u'〇';
  switch (c) {
    case u'一':
    case u'二':
    case u'三':
    case u'四':
    case u'五':
    case u'六':
    case u'七':
    case u'八':
    case u'九':
    case u'十':
    case u'百':
    case u'千':
    case u'万':
    case u'億':
    case u'兆':
      return true;
    default:
      return IsDigit(c);
  }
}

// IsNumeralCharacter of every code unit, a bit each: MayHoldCounter looks at every unit of every
// piece.
struct NumeralBits {
  std::array<std::uint64_t, 0x10000 / 64> words{};
  constexpr bool Has(char16_t c) const { return (words[c >> 6] >> (c & 63)) & 1; }
};
constexpr NumeralBits BuildNumeralBits() {
  NumeralBits bits;
  for (std::uint32_t c = 0; c < 0x10000; ++c) {
    if (IsNumeralCharacter(static_cast<char16_t>(c)))
      bits.words[c >> 6] |= std::uint64_t{1} << (c & 63);
  }
  return bits;
}
// Built on first use rather than at compile time: the loop over every code unit passes some
// compilers' step limit for constant evaluation (clang's, of the fuzzing build).
const NumeralBits& Numerals() {
  static const NumeralBits bits = BuildNumeralBits();
  return bits;
}

// Whether a rule may change the piece's reading: it holds 百 or 千 (ろっぴゃく, さんぜん), or a
// numeral right before the first character of a counter. Most pieces hold neither and are read
// as the analyser reads them, without the cost of a second pass.
bool MayHoldCounter(u16string_view text) {
  static constexpr u16string_view kSoundChangingUnits = u"百千";
  const NumeralBits& numerals = Numerals();
  for (size_t i = 0; i < text.size(); ++i) {
    if (!numerals.Has(text[i]))
      continue;
    if (kSoundChangingUnits.find(text[i]) != u16string_view::npos)
      return true;
    if (i + 1 == text.size() || numerals.Has(text[i + 1]))
      continue;
    for (const CounterRow& row : kCounters) {
      if (row.surface[0] == text[i + 1])
        return true;
    }
  }
  return false;
}

}  // namespace

bool CounterRewriter::NeedsDetail(u16string_view text) const {
  return MayHoldCounter(text);
}

// Most pieces hold no number before a counter and keep the analyser's readings.
void CounterRewriter::Rewrite(PieceSegments& piece, RewriteContext& /*context*/) {
  if (piece.analysed && MayHoldCounter(piece.text))
    ReadCounters(piece.segments);
}

}  // namespace tsuzurion
