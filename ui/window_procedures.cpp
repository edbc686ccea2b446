#include "ui/window_procedures.h"

#include <QWidget>
#include <cstdint>

#include "ui/drag_window.h"
#include "ui/forms.h"

namespace tsuzurion {
namespace {

// Puts the setting back when the move ends, whichever way it ends.
class RestoreDragFullWindows {
 public:
  RestoreDragFullWindows(DesktopSettings& settings, const int32_t& saved)
      : settings_(settings), saved_(saved) {}
  ~RestoreDragFullWindows() { settings_.SetDragFullWindows(saved_); }
  RestoreDragFullWindows(const RestoreDragFullWindows&) = delete;
  RestoreDragFullWindows& operator=(const RestoreDragFullWindows&) = delete;

 private:
  DesktopSettings& settings_;
  const int32_t& saved_;
};

}  // namespace

namespace mod_RGN_Proc {

// Moves a window by the mouse: full-window dragging is switched on for the move and the value it
// had is put back however the move ends.
void DragWindow(QWidget& window) {
  DesktopSettings& settings = CurrentDesktopSettings();
  int32_t saved = 0;
  settings.GetDragFullWindows(saved);
  settings.SetDragFullWindows(1);
  const RestoreDragFullWindows restore(settings, saved);
  // The press gave the window an implicit grab; the move takes its own and gives it up after.
  window.releaseMouse();
  RunWindowMove(window);
}

// Closes every window but the one named, each through its close handler.
void UnloadFormsExcept(const std::u16string& strFormName) {
  UnloadFormsWhere([&](const Form& form) { return form.FormName() != strFormName; });
}

}  // namespace mod_RGN_Proc

namespace mod_RGN_UserFunction {

// Public wrapper: moves a window by the mouse.
void DragWindow(QWidget& window) {
  mod_RGN_Proc::DragWindow(window);
}

// Public wrapper: closes every window but the one named.
void UnloadFormsExcept(const std::u16string& strFormName) {
  mod_RGN_Proc::UnloadFormsExcept(strFormName);
}

}  // namespace mod_RGN_UserFunction

}  // namespace tsuzurion
