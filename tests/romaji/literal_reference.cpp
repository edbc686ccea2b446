#include "literal_reference.h"

namespace tsuzurion::testing {

namespace {

bool IsOneOf(char16_t c, std::u16string_view set) {
  return set.find(c) != std::u16string_view::npos;
}

}  // namespace

std::optional<std::u16string> LiteralStringWordChange(std::u16string text,
                                                      const std::u16string& word,
                                                      const std::u16string& change,
                                                      LiteralLimits limits) {
  for (std::size_t step = 0; step < limits.max_steps; ++step) {
    const std::size_t p = text.find(word);
    if (p == std::u16string::npos)
      return text;
    text = text.substr(0, p) + change + text.substr(p + word.size());
    if (text.size() > limits.max_length)
      return std::nullopt;
  }
  return std::nullopt;
}

std::u16string LiteralRuleN(std::u16string text, const RomajiOptions& options) {
  for (;;) {
    const std::size_t p = text.find(u'ん');
    if (p == std::u16string::npos)
      return text;
    const std::u16string right = text.substr(p + 1);
    std::u16string x = u"N";
    if (!right.empty() && IsOneOf(right[0], u"BMP")) {
      x = u"M";
    } else if (!right.empty() && IsOneOf(right[0], u"AIUEO")) {
      x = options.Check2 == 1 ? u"N'" : u"N";
    }
    text = text.substr(0, p) + x + right;
  }
}

std::optional<std::u16string> LiteralRuleSmallTsu(std::u16string text, LiteralLimits limits) {
  for (std::size_t step = 0; step < limits.max_steps; ++step) {
    const std::size_t p = text.find(u'っ');
    if (p == std::u16string::npos)
      return text;
    const std::u16string left = text.substr(0, p);
    const std::u16string right = text.substr(p + 1);
    if (right.empty()) {
      text = left;
    } else if (right[0] == u'C') {
      text = left + u"T" + right;
    } else {
      text = left + right[0] + right;
    }
  }
  return std::nullopt;
}

std::u16string LiteralRuleLongVowel(std::u16string text, const RomajiOptions& options) {
  const bool on = options.Check1 == 1;
  for (;;) {
    const std::size_t p = text.find(u'ー');
    if (p == std::u16string::npos)
      return text;
    const std::u16string left = text.substr(0, p);
    const std::u16string right = text.substr(p + 1);
    text = (!on || left.empty()) ? left + right : left + left.back() + right;
  }
}

std::optional<std::u16string> LiteralRomajiConvert(std::u16string text,
                                                   const RomajiOptions& options,
                                                   LiteralLimits limits) {
  auto pass = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      text = *LiteralStringWordChange(text, strKana[i], strRomaji[i]);
    }
  };
  pass(76, 108);
  pass(0, 49);
  pass(51, 75);
  text = LiteralRuleN(text, options);
  auto tsu = LiteralRuleSmallTsu(text, limits);
  if (!tsu)
    return std::nullopt;
  text = LiteralRuleLongVowel(*tsu, options);
  for (std::size_t i = 0; i < strUserBefore.size(); ++i) {
    if (strUserBefore[i].empty())
      continue;
    auto next = LiteralStringWordChange(text, strUserBefore[i], strUserAfter[i], limits);
    if (!next)
      return std::nullopt;
    text = *next;
  }
  return text;
}

std::u16string OnePassReplace(const std::u16string& text, const std::u16string& word,
                              const std::u16string& change) {
  std::u16string out;
  std::size_t pos = 0;
  for (std::size_t p; (p = text.find(word, pos)) != std::u16string::npos; pos = p + word.size()) {
    out += text.substr(pos, p - pos) + change;
  }
  return out + text.substr(pos);
}

}  // namespace tsuzurion::testing
