// What the windows ask of the desktop: twips and pixels, the screen measures, the frame the window
// manager draws, the program icon, the font names the dialogs ask for, and keeping a window on top.
#pragma once

#include <QFont>
#include <QIcon>
#include <QMargins>
#include <QRect>
#include <vector>

#include "settings/settings.h"

class QWidget;
class QScreen;

namespace tsuzurion {

// Layout in twips at 15 twips a pixel.
constexpr int TwipsToPixels(int twips) {
  return twips / 15;
}
QRect TwipsRect(int left, int top, int width, int height);

// Twips per logical pixel of the widget's screen (1440 / logical DPI), across and down.
double TwipsPerPixelX(const QWidget& widget);
double TwipsPerPixelY(const QWidget& widget);

ScreenMetrics ScreenMetricsOf(const QWidget& widget);
// What windows may use of each monitor, the primary first, in twips of the widget's screen.
std::vector<TwipsArea> VisibleAreasOf(const QWidget& widget);

// The frame around a top-level window: what the window manager reports once the window is
// mapped, an estimate from the style's title-bar and frame metrics before that.
QMargins WindowFrameMargins(const QWidget& window);

// Puts the window's frame in the middle of its screen.
void CenterOnScreen(QWidget& window);

// Keeps the window above every window that is not kept on top (set before it is shown).
void SetTopmost(QWidget& window);

QIcon ProgramIcon();

// Maps the font families the dialogs name onto the faces installed here.
void InstallFontSubstitutes();

// The face and size of the windows' texts, chosen rather than left to the desktop, so that the
// twip layout holds them: IPA P Gothic, 9 points.
QFont ProgramFont();

// Grows the widget to `height` pixels, if that is more than it has, keeping its vertical middle
// where it was.
void GrowAboutMiddle(QWidget& widget, int height);

}  // namespace tsuzurion
