// Helpers for the window tests: the table reading service as their fake, a watcher that answers
// the next modal dialog or popup menu, and a settings folder of its own.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/executable_path.h"
#include "tests/fakes/table_reading.h"

namespace tsuzurion::testing {

// While it lives, answers each modal dialog (or popup menu) that opens with `action`.
class ModalWatcher {
 public:
  enum Kind { Dialog, Popup };
  ModalWatcher(Kind kind, std::function<void(QWidget*)> action)
      : kind_(kind), action_(std::move(action)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }
  int answered = 0;

 private:
  void Poll() {
    QWidget* widget =
        kind_ == Popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
    if (widget == nullptr || !widget->isVisible() || widget == last_)
      return;
    // Keys go where the user would type: wait until the dialog is the active window (activation
    // arrives a little after the dialog shows, later still on a loaded machine).
    if (kind_ == Dialog && !widget->isActiveWindow()) {
      widget->activateWindow();
      return;
    }
    last_ = widget;
    ++answered;
    action_(widget);
  }
  Kind kind_;
  std::function<void(QWidget*)> action_;
  QTimer timer_;
  QWidget* last_ = nullptr;
};

// A folder standing in for the executable's, so the settings file lands in it; XDG_CONFIG_HOME
// points into it too, so no user.txt of the user running the tests is ever read.
class SettingsFolder {
 public:
  SettingsFolder() {
    OverrideExecutablePath((dir_.path() + "/tsuzurion").toStdString());
    qputenv("XDG_CONFIG_HOME", (dir_.path() + "/config").toLocal8Bit());
  }
  ~SettingsFolder() {
    OverrideExecutablePath(std::nullopt);
    qunsetenv("XDG_CONFIG_HOME");
  }
  QString IniPath() const { return dir_.path() + "/tsuzurion.ini"; }
  void Write(const QByteArray& content) const;
  QByteArray Read() const;
  bool Exists() const { return QFile::exists(IniPath()); }

 private:
  QTemporaryDir dir_;
};

inline void SettingsFolder::Write(const QByteArray& content) const {
  QFile file(IniPath());
  if (file.open(QIODevice::WriteOnly))
    file.write(content);
}

inline QByteArray SettingsFolder::Read() const {
  QFile file(IniPath());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets the windows that were unloaded go.
inline void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tsuzurion::testing
