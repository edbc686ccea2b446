#include "ui/drag_window.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace tsuzurion {
namespace {

// No desktop here has a setting of this kind that programs share, so the value is kept for the
// process alone; writing it to a file nobody reads would only cost two writes a move.
class MemoryDesktopSettings : public DesktopSettings {
 public:
  bool GetDragFullWindows(int32_t& value) override {
    value = value_;
    return true;
  }
  bool SetDragFullWindows(int32_t value) override {
    value_ = value;
    return true;
  }

 private:
  int32_t value_ = 1;
};

DesktopSettings* g_settings = nullptr;
std::optional<QPoint> g_press;
std::function<void(QWidget&)> g_mover;

DesktopSettings& BuiltInSettings() {
  static MemoryDesktopSettings settings;
  return settings;
}

// Follows the pointer while the left button is held. Filters widget-level events only, so that
// Qt's own window-level bookkeeping of the buttons still sees the release.
class PointerFollower : public QObject {
 public:
  PointerFollower(QWidget& window, QPoint start_pointer)
      : window_(&window), start_window_(window.pos()), start_pointer_(start_pointer) {}

  void Run() {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
      return;
    qApp->installEventFilter(this);
    window_->grabMouse();
    loop_.exec();
    qApp->removeEventFilter(this);
    if (window_)
      window_->releaseMouse();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!window_) {
      loop_.quit();
      return false;
    }
    if (!watched->isWidgetType())
      return false;
    switch (event->type()) {
      case QEvent::MouseMove: {
        // Qt sends moves of its own when the window moves under the pointer (for enter and
        // leave); they carry no buttons and a stale position, so only the window system's count.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->source() != Qt::MouseEventNotSynthesized)
          return true;
        if (!(mouse->buttons() & Qt::LeftButton)) {
          loop_.quit();
          return true;
        }
        Follow(*mouse);
        return true;
      }
      case QEvent::MouseButtonRelease:
        // The release carries the last position, which moves merged or dropped on a busy machine
        // would otherwise leave out.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          Follow(*static_cast<QMouseEvent*>(event));
          loop_.quit();
        }
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        return true;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
          window_->move(start_window_);
          loop_.quit();
        }
        return true;
      case QEvent::Hide:
        if (watched == window_)
          loop_.quit();
        return false;
      default:
        return false;
    }
  }

 private:
  void Follow(const QMouseEvent& mouse) {
    window_->move(start_window_ + (mouse.globalPosition().toPoint() - start_pointer_));
  }

  QPointer<QWidget> window_;
  QPoint start_window_;
  QPoint start_pointer_;
  QEventLoop loop_;
};

}  // namespace

DesktopSettings& CurrentDesktopSettings() {
  return g_settings != nullptr ? *g_settings : BuiltInSettings();
}

void SetDesktopSettings(DesktopSettings* settings) {
  g_settings = settings;
}

void SetWindowMover(std::function<void(QWidget&)> mover) {
  g_mover = std::move(mover);
}

void FollowPointerUntilRelease(QWidget& window) {
  const std::optional<QPoint> press = std::exchange(g_press, std::nullopt);
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    if (QWindow* handle = window.windowHandle())
      handle->startSystemMove();
    return;
  }
  const QPoint start = press.value_or(QCursor::pos());
  PointerFollower follower(window, start);
  follower.Run();
}

void NoteDragPress(const QPoint& global) {
  g_press = global;
}

void RunWindowMove(QWidget& window) {
  if (g_mover) {
    g_press.reset();
    g_mover(window);
  } else {
    FollowPointerUntilRelease(window);
  }
}

}  // namespace tsuzurion
