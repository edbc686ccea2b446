#include "ui/command_button.h"

#include <QKeyEvent>

namespace tsuzurion {

void CommandButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Taken here, so a dialog never passes it on to its default button instead.
  if (enter && event->modifiers() == Qt::NoModifier) {
    event->accept();
    if (!event->isAutoRepeat())
      click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace tsuzurion
