/*
 * Converts between twips and pixels and supplies screen, frame and font details to the windows.
 * Two scales are at work: TwipsRect lays controls out at a fixed 15 twips a pixel, while
 * TwipsPerPixelX and TwipsPerPixelY follow the logical DPI of the screen ScreenOf picks. The
 * style's caption height feeds both the screen metrics and the estimated frame, which
 * CenterOnScreen relies on until the real frame is known.
 */
#include "ui/desktop.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace tsuzurion {
namespace {

const QScreen* ScreenOf(const QWidget& widget) {
  const QScreen* screen = widget.screen();
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// At 96 DPI this gives 15, at 144 DPI 10; a DPI of zero or less yields 15 instead of a division by
// zero.
double TwipsPerPixel(double dpi) {
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int CaptionHeight(const QWidget& widget) {
  return widget.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &widget);
}

}  // namespace

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

double TwipsPerPixelX(const QWidget& widget) {
  const QScreen* screen = ScreenOf(widget);
  return TwipsPerPixel(screen != nullptr ? screen->logicalDotsPerInchX() : 96);
}

double TwipsPerPixelY(const QWidget& widget) {
  const QScreen* screen = ScreenOf(widget);
  return TwipsPerPixel(screen != nullptr ? screen->logicalDotsPerInchY() : 96);
}

ScreenMetrics ScreenMetricsOf(const QWidget& widget) {
  ScreenMetrics metrics;
  const QScreen* screen = ScreenOf(widget);
  metrics.cyCaptionPixels = CaptionHeight(widget);
  metrics.twipsPerPixelY = TwipsPerPixelY(widget);
  // Without a screen these two fields keep the values ScreenMetrics starts with.
  if (screen != nullptr) {
    metrics.cyFullScreenPixels = screen->availableGeometry().height() - metrics.cyCaptionPixels;
    metrics.screenWidthTwips = screen->geometry().width() * TwipsPerPixelX(widget);
  }
  return metrics;
}

std::vector<TwipsArea> VisibleAreasOf(const QWidget& widget) {
  // In the window's own twips, the ones its position is set in, whatever each monitor's scale.
  const double across = TwipsPerPixelX(widget), down = TwipsPerPixelY(widget);
  std::vector<TwipsArea> areas;
  // Every area is scaled by the same two factors, so neighbouring monitors still meet edge to
  // edge.
  for (const QScreen* attached : QGuiApplication::screens()) {
    const QRect area = attached->availableGeometry();
    areas.push_back(
        {area.x() * across, area.y() * down, area.width() * across, area.height() * down});
  }
  return areas;
}

QMargins WindowFrameMargins(const QWidget& window) {
  // Once mapped, the window manager's frame is known (on X11 from _NET_FRAME_EXTENTS or the
  // frame window's geometry); until then nothing is, so estimate one from the style.
  if (const QWindow* handle = window.windowHandle(); handle != nullptr && window.isVisible()) {
    const QMargins margins = handle->frameMargins();
    // All-zero margins count as not yet known and fall through to the estimate.
    if (!margins.isNull())
      return margins;
  }
  const int border =
      window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
  return QMargins(border, CaptionHeight(window) + border, border, border);
}

void CenterOnScreen(QWidget& window) {
  const QScreen* screen = ScreenOf(window);
  if (screen == nullptr)
    return;
  const QMargins frame = WindowFrameMargins(window);
  const QSize outer = window.size().grownBy(frame);
  const QRect area = screen->geometry();
  // A top-level window's move() places its frame, hence the outer size: 520 pixels on a 1920-pixel
  // screen start 700 from its left edge.
  window.move(area.x() + (area.width() - outer.width()) / 2,
              area.y() + (area.height() - outer.height()) / 2);
}

void SetTopmost(QWidget& window) {
  // Changing the flags hides a window already on screen until it is shown again.
  window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QIcon ProgramIcon() {
  return QIcon(QStringLiteral(":/tsuzurion/tsuzurion.png"));
}

void InstallFontSubstitutes() {
  // Qt turns to a substitute only when the named family is missing.
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
  QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

}  // namespace tsuzurion

namespace tsuzurion {

QFont ProgramFont() {
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPointSizeF(9);
  return font;
}

void GrowAboutMiddle(QWidget& widget, int needed) {
  const QRect old = widget.geometry();
  if (needed <= old.height())
    return;
  // Growing from 12 to 17 pixels moves the top up 2 and the bottom down 3, as the halving drops
  // the odd pixel.
  const int top = old.top() - (needed - old.height()) / 2;
  widget.setGeometry(old.left(), top, old.width(), needed);
}

}  // namespace tsuzurion
