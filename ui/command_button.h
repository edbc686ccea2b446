// The push button of the windows: Enter on a focused button presses it, as Space does.
#pragma once

#include <QPushButton>

namespace tsuzurion {

class CommandButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tsuzurion
