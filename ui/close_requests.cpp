/*
 * Turns termination signals and the session manager's request into an unload of the main form. The
 * signal handler writes a byte to a socket pair, whose read end wakes a notifier in the event
 * loop. Both routes end in RequestClose.
 */
#include "ui/close_requests.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include "ui/forms.h"

namespace tsuzurion {
namespace {

int g_signal_pipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop picks the byte up.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(g_signal_pipe[1], &byte, 1);
}

// The QPointer turns null once the widget is destroyed, so a late request never touches the form.
void RequestClose(const QPointer<QWidget>& widget, Form& form) {
  if (widget)
    UnloadForm(form);
}

}  // namespace

void InstallCloseRequests(Form& main_window) {
  QPointer<QWidget> widget(&main_window.Widget());
  Form* form = &main_window;

  // Set up once per process: a second call finds descriptor 0 already filled and adds only the
  // session connection below.
  if (g_signal_pipe[0] < 0 &&
      socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signal_pipe) == 0) {
    auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, widget);
    QObject::connect(notifier, &QSocketNotifier::activated, widget, [widget, form] {
      char byte;
      [[maybe_unused]] const ssize_t got = read(g_signal_pipe[0], &byte, 1);
      RequestClose(widget, *form);
    });
    // Handlers go in last, when the pair they write to exists.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
  }

  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app != nullptr) {
    QObject::connect(app, &QGuiApplication::commitDataRequest, widget,
                     [widget, form](QSessionManager&) { RequestClose(widget, *form); });
  }
}

}  // namespace tsuzurion
