// Moving a window by the mouse: DragWindow switches the desktop's full-window-dragging setting on
// for the length of one move and puts back the value it read, however the move ends. The setting
// lives in a small desktop-settings layer of our own; the move follows the pointer until the left
// button is released.
#pragma once

#include <cstdint>
#include <functional>

class QPoint;
class QWidget;

namespace tsuzurion {

// The user's full-window-dragging setting: 1 on, 0 off. Results are true on success.
class DesktopSettings {
 public:
  virtual ~DesktopSettings() = default;
  virtual bool GetDragFullWindows(int32_t& value) = 0;
  virtual bool SetDragFullWindows(int32_t value) = 0;
};

// The layer DragWindow uses: the built-in one (kept in memory for the process, on at start)
// unless a test installed another. nullptr puts the built-in one back.
DesktopSettings& CurrentDesktopSettings();
void SetDesktopSettings(DesktopSettings* settings);

// The move itself; returns when it has ended. Empty puts back FollowPointerUntilRelease.
void SetWindowMover(std::function<void(QWidget&)> mover);

// Moves the window with the pointer, by the pointer's offset from where the move began, until the
// left button is released (or Esc puts the window back, or the window goes away). On Wayland,
// where a program cannot place its own window, the compositor runs the move instead.
void FollowPointerUntilRelease(QWidget& window);

// The screen point of the press that is about to start a move. The move then begins from it rather
// than from wherever the pointer has got to by the time the move starts, which on a busy machine
// can be a few motion events later. Used by the next move only.
void NoteDragPress(const QPoint& global);

// One move of `window`, by the mover a test installed or else FollowPointerUntilRelease; returns
// when the move has ended.
void RunWindowMove(QWidget& window);

}  // namespace tsuzurion
