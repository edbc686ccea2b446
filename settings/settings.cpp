#include "settings/settings.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/private_profile.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

constexpr char16_t kSection[] = u"Data";
constexpr char16_t kNamesKey[] = u"NAMES";
constexpr char16_t kPassportKey[] = u"PASSPORT";
constexpr char16_t kAsciiKey[] = u"ASCII";
constexpr char16_t kGuessKey[] = u"GUESS";
constexpr char16_t kPassportStyleKey[] = u"PASSPORTSTYLE";
constexpr int kBufferChars = 512;
constexpr int kBufferSize = kBufferChars - 1;

double RoundHalfEven(double value) {
  if (std::fabs(value - std::trunc(value)) == 0.5)
    return 2.0 * std::round(value / 2.0);
  return std::round(value);
}

std::u16string Ascii(std::string_view text) {
  return std::u16string(text.begin(), text.end());
}

// Fixed notation of a value given as its significant digits and the decimal exponent of the
// first of them ("1234", 1 -> "12.34"; "5", -3 -> "0.005").
std::string FixedNotation(std::string digits, int exponent) {
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  if (exponent < 0)
    return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<size_t>(exponent) + 1;
  if (digits.size() <= whole)
    return digits + std::string(whole - digits.size(), '0');
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

// Length of the number at the start of `s`: sign, digits, fraction, exponent. 0 when there is none.
size_t NumberLength(std::u16string_view s) {
  auto digits_from = [&](size_t i) {
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
      ++i;
    return i;
  };
  size_t i = 0;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
    ++i;
  const size_t int_begin = i;
  i = digits_from(i);
  size_t mantissa_digits = i - int_begin;
  if (i < s.size() && s[i] == u'.') {
    const size_t frac_end = digits_from(i + 1);
    mantissa_digits += frac_end - i - 1;
    i = frac_end;
  }
  if (mantissa_digits == 0)
    return 0;
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
      ++j;
    const size_t exp_end = digits_from(j);
    if (exp_end > j)
      i = exp_end;
  }
  return i;
}

// The decimal point of the C locale, whatever locale the window toolkit has set.
double ParseAsciiNumber(const std::string& text) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(text.c_str(), nullptr, c_locale);
}

// A value cut at the end of the buffer may end inside a UTF-8 sequence; that partial character
// is dropped so the rest still reads as UTF-8 rather than as code page 932.
std::u16string DecodeValue(std::string_view bytes, bool filled_buffer) {
  if (filled_buffer) {
    const std::string_view head = WithoutCutUtf8Tail(bytes);
    if (head.size() < bytes.size() && IsValidUtf8(head))
      return Utf8ToUtf16(head);
  }
  return DecodeSystemText(bytes);
}

std::u16string TrimSpaces(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos)
    return {};
  return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

// GetIniString over a settings text read once.
std::u16string IniValue(const std::optional<std::string>& text, const std::u16string& section,
                        const std::u16string& key) {
  std::string buffer(kBufferChars, ' ');
  GetPrivateProfileStringFrom(text, EncodeSystemText(section).c_str(),
                              EncodeSystemText(key).c_str(), nullptr, buffer.data(), kBufferSize);
  const size_t nul = buffer.find('\0');
  if (nul == std::string::npos)
    return {};
  const std::string_view value(buffer.data(), nul);
  return TrimSpaces(DecodeValue(value, nul == kBufferSize - 1));
}

// Length of the overlap of [a, a + a_size) and [b, b + b_size); the gap between them, negative,
// when they do not meet.
double Overlap(double a, double a_size, double b, double b_size) {
  return std::min(a + a_size, b + b_size) - std::max(a, b);
}

double OverlapArea(const TwipsArea& x, const TwipsArea& y) {
  return std::max(0.0, Overlap(x.left, x.width, y.left, y.width)) *
         std::max(0.0, Overlap(x.top, x.height, y.top, y.height));
}

double SquaredGap(const TwipsArea& x, const TwipsArea& y) {
  const double across = std::max(0.0, -Overlap(x.left, x.width, y.left, y.width));
  const double down = std::max(0.0, -Overlap(x.top, x.height, y.top, y.height));
  return across * across + down * down;
}

bool Contains(const TwipsArea& area, const TwipsArea& inner) {
  return inner.left >= area.left && inner.top >= area.top &&
         inner.left + inner.width <= area.left + area.width &&
         inner.top + inner.height <= area.top + area.height;
}

// The edge that puts [edge, edge + size) inside [from, from + room), or `from` when it is too big.
double Inside(double edge, double size, double from, double room) {
  return std::max(from, std::min(edge, from + room - size));
}

// The area the window belongs to: most of it lies there, or, on none, it is the nearest.
const TwipsArea& HomeArea(const TwipsArea& outer, const std::vector<TwipsArea>& areas) {
  const TwipsArea* home = &areas.front();
  for (const TwipsArea& area : areas) {
    const double overlap = OverlapArea(outer, area), best = OverlapArea(outer, *home);
    if (overlap > best ||
        (best == 0 && overlap == 0 && SquaredGap(outer, area) < SquaredGap(outer, *home)))
      home = &area;
  }
  return *home;
}

}  // namespace

TwipsArea OnVisibleScreen(const TwipsArea& outer, const std::vector<TwipsArea>& areas) {
  if (areas.empty() || std::any_of(areas.begin(), areas.end(),
                                   [&](const TwipsArea& a) { return Contains(a, outer); }))
    return outer;
  const TwipsArea& home = HomeArea(outer, areas);
  TwipsArea moved = outer;
  moved.left = Inside(outer.left, outer.width, home.left, home.width);
  moved.top = Inside(outer.top, outer.height, home.top, home.height);
  return moved;
}

std::u16string NumberText(float value) {
  if (!std::isfinite(value) || value == 0)
    return u"0";
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 6);
  const std::string_view s(text, static_cast<size_t>(end.ptr - text));  // "-d.dddddde+XX"
  const bool negative = s.front() == '-';
  const std::string_view mantissa = s.substr(negative, s.find('e') - negative);
  const int exponent = std::stoi(std::string(s.substr(s.find('e') + 1)));
  const std::string digits = std::string(mantissa.substr(0, 1)) + std::string(mantissa.substr(2));
  return Ascii((negative ? "-" : "") + FixedNotation(digits, exponent));
}

double NumericValue(const std::u16string& text) {
  const std::u16string_view s =
      std::u16string_view(text).substr(std::min(text.size(), text.find_first_not_of(u' ')));
  const size_t length = NumberLength(s);
  if (length == 0)
    return 0;
  std::string ascii;
  for (const char16_t c : s.substr(0, length))
    ascii.push_back(static_cast<char>(c));
  return ParseAsciiNumber(ascii);
}

float PositionValue(const std::u16string& text) {
  const double value = NumericValue(text);
  return std::fabs(value) <= FLT_MAX ? static_cast<float>(value) : 0.0f;
}

int OptionValue(const std::u16string& text) {
  const double rounded = RoundHalfEven(NumericValue(text));
  if (rounded == 1)
    return 1;
  if (rounded == 2)
    return 2;
  return 0;
}

std::u16string OptionText(int value) {
  if (value == 1)
    return u"1";
  if (value == 2)
    return u"2";
  return u"0";
}

namespace mod_RGN_Proc {

// Reads one value of the settings file; empty when it is not there.
std::u16string GetIniString(const std::u16string& section, const std::u16string& key) {
  return IniValue(ReadPrivateProfile(SettingsFilePath()), section, key);
}

// Writes one value to the settings file, creating the file and its folder when needed.
void PutIniString(const std::u16string& section, const std::u16string& key,
                  const std::u16string& value) {
  const std::string path = SettingsFilePath();
  PrepareSettingsFolder(path);
  WritePrivateProfileString(EncodeSystemText(section).c_str(), EncodeSystemText(key).c_str(),
                            EncodeSystemText(value).c_str(), path);
}

// The height, in twips, that a window placed at start may use: the screen less the taskbar.
int32_t GetUsableScreenHeight(const ScreenMetrics& metrics) {
  const double twips_per_pixel = static_cast<float>(metrics.twipsPerPixelY);
  const double pixels = static_cast<double>(metrics.cyFullScreenPixels) + metrics.cyCaptionPixels;
  const double twips = RoundHalfEven(twips_per_pixel * pixels);
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::isnan(twips) ? 0 : std::clamp(twips, kMin, kMax));
}

}  // namespace mod_RGN_Proc

namespace mod_RGN_UserFunction {

// Public wrapper: reads one value of the settings file.
std::u16string GetIniString(const std::u16string& section, const std::u16string& key) {
  return mod_RGN_Proc::GetIniString(section, key);
}

// Public wrapper: writes one value to the settings file.
void PutIniString(const std::u16string& section, const std::u16string& key,
                  const std::u16string& value) {
  mod_RGN_Proc::PutIniString(section, key, value);
}

}  // namespace mod_RGN_UserFunction

namespace {

void KeepOnVisibleScreen(PlacedWindow& window, const std::vector<TwipsArea>& areas) {
  const TwipsArea outer{window.Left(), window.Top(), window.OuterWidth(), window.OuterHeight()};
  const TwipsArea seen = OnVisibleScreen(outer, areas);
  if (seen.left != outer.left)
    window.SetLeft(static_cast<float>(seen.left));
  if (seen.top != outer.top)
    window.SetTop(static_cast<float>(seen.top));
}

}  // namespace

void RestoreWindowSettings(PlacedWindow& window, const ScreenMetrics& metrics,
                           const std::vector<TwipsArea>& visible_areas) {
  // The file is read once, whatever its size, and the four keys looked up in that text.
  const std::optional<std::string> file = ReadPrivateProfile(SettingsFilePath());
  const auto GetIniString = [&file](const std::u16string& section, const std::u16string& key) {
    return IniValue(file, section, key);
  };
  const std::u16string x = GetIniString(kSection, u"X");
  if (x.empty()) {
    const double screen_width = static_cast<float>(metrics.screenWidthTwips);
    window.SetLeft(static_cast<float>((screen_width - window.OuterWidth()) / 2));
    const double usable_height = mod_RGN_Proc::GetUsableScreenHeight(metrics);
    window.SetTop(static_cast<float>((usable_height - window.OuterHeight()) / 2));
    return;
  }
  window.SetLeft(PositionValue(x));
  window.SetTop(PositionValue(GetIniString(kSection, u"Y")));
  KeepOnVisibleScreen(window, visible_areas);
  const std::u16string cyoon = GetIniString(kSection, u"CYOON");
  if (!cyoon.empty())
    window.SetCheck1Value(OptionValue(cyoon));
  const std::u16string n = GetIniString(kSection, u"N");
  if (!n.empty())
    window.SetCheck2Value(OptionValue(n));
  // Names mode is on only when the file says 1; files from before have no such key.
  const std::u16string names = GetIniString(kSection, kNamesKey);
  if (!names.empty())
    window.SetNamesValue(OptionValue(names) == 1 ? 1 : 0);
  const std::u16string passport = GetIniString(kSection, kPassportKey);
  if (!passport.empty())
    window.SetPassportValue(OptionValue(passport));
  PassportStyle style = PassportStyle::Omit;
  if (ParsePassportStyle(GetIniString(kSection, kPassportStyleKey), style))
    window.SetPassportStyleValue(style);
  const std::u16string ascii = GetIniString(kSection, kAsciiKey);
  if (!ascii.empty())
    window.SetAsciiValue(OptionValue(ascii) == 1 ? 1 : 0);
  const std::u16string guess = GetIniString(kSection, kGuessKey);
  if (!guess.empty())
    window.SetGuessValue(OptionValue(guess) == 1 ? 1 : 0);
}

std::optional<SettingsSaveProblem> SaveWindowSettings(const PlacedWindow& window) {
  // The keys in one replacement of the file, so a crash leaves all old or all new values.
  std::vector<std::pair<const char16_t*, std::u16string>> keys = {
      {u"X", NumberText(window.Left())},
      {u"Y", NumberText(window.Top())},
      {u"CYOON", OptionText(window.Check1Value())},
      {u"N", OptionText(window.Check2Value())},
  };
  const std::string path = SettingsFilePath();
  // Read at most once, and only when a mode that is off now may have been on before.
  std::optional<std::optional<std::string>> file;
  const auto has_key = [&](const char16_t* key) {
    if (!file)
      file = ReadPrivateProfile(path);
    return !IniValue(*file, kSection, key).empty();
  };
  // Names mode's key is written once it has been on, so a file of a user who never turned it on
  // stays as it was.
  if (window.NamesValue() == 1 || has_key(kNamesKey))
    keys.emplace_back(kNamesKey, window.NamesValue() == 1 ? u"1" : u"0");
  // Passport mode's keys likewise, once it has been on.
  if (window.PassportValue() != 0 || has_key(kPassportKey) || has_key(kPassportStyleKey)) {
    keys.emplace_back(kPassportKey, OptionText(window.PassportValue()));
    keys.emplace_back(kPassportStyleKey, PassportStyleName(window.PassportStyleValue()));
  }
  if (window.AsciiValue() == 1 || has_key(kAsciiKey))
    keys.emplace_back(kAsciiKey, window.AsciiValue() == 1 ? u"1" : u"0");
  if (window.GuessValue() == 1 || has_key(kGuessKey))
    keys.emplace_back(kGuessKey, window.GuessValue() == 1 ? u"1" : u"0");
  std::vector<std::pair<std::string, std::string>> encoded;
  encoded.reserve(keys.size());
  for (const auto& [key, value] : keys)
    encoded.emplace_back(EncodeSystemText(key), EncodeSystemText(value));
  // A folder that cannot be made shows in the write's own reason.
  PrepareSettingsFolder(path);
  const ProfileWrite written =
      WritePrivateProfileStrings(EncodeSystemText(kSection).c_str(), encoded, path);
  if (written)
    return std::nullopt;
  return SettingsSaveProblem{path, written.error};
}

std::u16string SaveProblemMessage(const SettingsSaveProblem& problem) {
  return u"ウィンドウの位置とオプションを設定ファイルに保存できませんでした: " +
         DecodeSystemText(problem.path) + u" (" + DecodeSystemText(std::strerror(problem.error)) +
         u")";
}

}  // namespace tsuzurion
