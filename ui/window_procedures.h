// The procedures the windows share: the module mod_RGN_Proc, and beside each one its thin public
// wrapper in mod_RGN_UserFunction, through which the windows call it (arguments and results passed
// on unchanged). The settings procedures of the two modules (GetIniString, PutIniString,
// GetUsableScreenHeight) sit in settings/settings.h, below the windows, which need no Qt.
#pragma once

#include <string>

class QWidget;

namespace tsuzurion {

namespace mod_RGN_Proc {
// Moves a window by the mouse, with full-window dragging on for the move.
void DragWindow(QWidget& window);
// Unloads every loaded window whose name differs from `strFormName` (exact comparison).
void UnloadFormsExcept(const std::u16string& strFormName);
}  // namespace mod_RGN_Proc

namespace mod_RGN_UserFunction {
// The windows' way to mod_RGN_Proc::DragWindow.
void DragWindow(QWidget& window);
// The windows' way to mod_RGN_Proc::UnloadFormsExcept.
void UnloadFormsExcept(const std::u16string& strFormName);
}  // namespace mod_RGN_UserFunction

}  // namespace tsuzurion
