// Settings: the settings file (section "Data", keys X, Y, CYOON, N and the added options' NAMES,
// PASSPORT, PASSPORTSTYLE, ASCII and GUESS; where it lives: locations.h),
// the reading and writing of one key (GetIniString, PutIniString), the usable screen height, and
// the restore and save steps of the main window against a small window interface (no Qt here).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "romaji/romaji.h"
#include "settings/locations.h"

namespace tsuzurion {

// A part of the desktop in twips, measured from the top-left corner of the primary screen.
struct TwipsArea {
  double left = 0, top = 0, width = 0, height = 0;
};

// Screen measures the window system hands in (GetSystemMetrics and friends on the target).
struct ScreenMetrics {
  int cyFullScreenPixels = 0;  // client height of a full-screen window: screen less panels, caption
  int cyCaptionPixels = 0;     // height of a caption bar
  double twipsPerPixelY = 15;  // vertical twips per pixel (1440 / logical DPI)
  double screenWidthTwips = 0;
};

// What the restore and save steps see of the main window. Positions and sizes are in twips,
// single precision; the outer size includes the frame the window system draws.
class PlacedWindow {
 public:
  virtual ~PlacedWindow() = default;
  virtual float Left() const = 0;
  virtual float Top() const = 0;
  virtual float OuterWidth() const = 0;
  virtual float OuterHeight() const = 0;
  virtual void SetLeft(float twips) = 0;
  virtual void SetTop(float twips) = 0;
  // Check box values: 0 off, 1 on, 2 the third (partly checked) state.
  virtual int Check1Value() const = 0;
  virtual int Check2Value() const = 0;
  virtual void SetCheck1Value(int value) = 0;
  virtual void SetCheck2Value(int value) = 0;
  // The names-mode check box: 0 off, 1 on.
  virtual int NamesValue() const = 0;
  virtual void SetNamesValue(int value) = 0;
  // Passport mode (a check box value) and its style; a window without them keeps off and omit.
  virtual int PassportValue() const { return 0; }
  virtual PassportStyle PassportStyleValue() const { return PassportStyle::Omit; }
  virtual void SetPassportValue(int /*value*/) {}
  virtual void SetPassportStyleValue(PassportStyle /*style*/) {}
  // ASCII marks in the result (a check box value: 0 off, 1 on); a window without it keeps off.
  virtual int AsciiValue() const { return 0; }
  virtual void SetAsciiValue(int /*value*/) {}
  // Guessed readings for unread kanji (0 off, 1 on); a window without the option keeps off.
  virtual int GuessValue() const { return 0; }
  virtual void SetGuessValue(int /*value*/) {}
};

// Number text of a position (single precision, at most seven significant digits).
std::u16string NumberText(float value);
// Numeric value of a text: leading spaces, sign, digits, fraction, exponent; 0 when none.
double NumericValue(const std::u16string& text);
// Edge of the window from the text of X or Y: its numeric value in single precision; 0 when the
// value lies beyond what single precision holds.
float PositionValue(const std::u16string& text);
// Check box value from the text of CYOON or N: the numeric value rounded half to even; 0, 1 and 2
// are taken as they are, anything else (also beyond 16 bits) counts as off, 0.
int OptionValue(const std::u16string& text);
// Text of a check box value: "1" on, "2" the third state a hand-edited file asked for, else "0".
std::u16string OptionText(int value);

namespace mod_RGN_Proc {
std::u16string GetIniString(const std::u16string& section, const std::u16string& key);
void PutIniString(const std::u16string& section, const std::u16string& key,
                  const std::u16string& value);
int32_t GetUsableScreenHeight(const ScreenMetrics& metrics);
}  // namespace mod_RGN_Proc

namespace mod_RGN_UserFunction {
std::u16string GetIniString(const std::u16string& section, const std::u16string& key);
void PutIniString(const std::u16string& section, const std::u16string& key,
                  const std::u16string& value);
}  // namespace mod_RGN_UserFunction

// Where a window `outer` opens so that it can be seen whole: where it is when it lies on one of
// `areas`; else moved the shortest way onto the area it overlaps most (the nearest when it overlaps
// none), its top-left corner first when it is larger than that area. No areas: where it is.
TwipsArea OnVisibleScreen(const TwipsArea& outer, const std::vector<TwipsArea>& areas);

// Start: restore the position and both options from the file (read once), or centre the window.
// A restored position that would leave the window partly or wholly off `visible_areas`, what
// windows may use of the monitors attached now (saved at another scale, or on a monitor since
// taken away), is moved onto them.
void RestoreWindowSettings(PlacedWindow& window, const ScreenMetrics& metrics,
                           const std::vector<TwipsArea>& visible_areas = {});
// Why the save step could not write the settings file; the old file then stays as it was.
struct SettingsSaveProblem {
  std::string path;  // the settings file
  int error = 0;     // the system's reason, an errno value
};

// Close: write X, Y, CYOON and N, in this order, as one replacement of the file; then NAMES when
// names mode is on or the file already has the key. Returns what went wrong, if anything.
std::optional<SettingsSaveProblem> SaveWindowSettings(const PlacedWindow& window);

// The message that tells the user a save failed: that the position and options were not kept,
// the file and the system's reason.
std::u16string SaveProblemMessage(const SettingsSaveProblem& problem);

}  // namespace tsuzurion
