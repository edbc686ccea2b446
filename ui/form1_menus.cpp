// Form1's pane menus: the reading pane's, which in names mode offers the other readings of the name
// under the pointer, and the input pane's, with the check item of guessed readings.

#include "ui/form1.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <optional>

#include "reading/names_mode.h"

namespace tsuzurion {

QMenu* Form1::ReadingPaneMenu(const QPoint& at) {
  QMenu* menu = Text2->createStandardContextMenu(at);
  if (NamesValue() != 1)
    return menu;
  const int position = Text2->cursorForPosition(at).position();
  const std::optional<NameReadingChoices> choices =
      NameReadingsAt(PaneText(Pane::Text1), PaneText(Pane::Text2), static_cast<size_t>(position),
                     factory_, names_);
  if (!choices)
    return menu;
  QAction* const first = menu->actions().value(0);
  auto* title = new QAction(QString::fromStdU16String(ChoicesTitle(*choices)), menu);
  title->setEnabled(false);
  menu->insertAction(first, title);
  // Each reading with the sources that list it in the column where shortcuts go; the one in the
  // pane now is checked.
  for (const NameReadingChoice& choice : choices->readings) {
    auto* action = new QAction(
        QString::fromStdU16String(choice.reading + u'\t' + ChoiceSourcesLabel(choice)), menu);
    action->setCheckable(true);
    action->setChecked(choice.current);
    connect(action, &QAction::triggered, this,
            [this, start = choices->start, length = choices->length, reading = choice.reading] {
              QTextCursor cursor(Text2->document());
              cursor.setPosition(static_cast<int>(start));
              cursor.setPosition(static_cast<int>(start + length), QTextCursor::KeepAnchor);
              cursor.insertText(QString::fromStdU16String(reading));
            });
    menu->insertAction(first, action);
  }
  menu->insertSeparator(first);
  return menu;
}

QMenu* Form1::InputPaneMenu(const QPoint& at) {
  QMenu* menu = Text1->createStandardContextMenu(at);
  menu->addSeparator();
  QAction* guess = menu->addAction(QStringLiteral("読めない漢字の読みを推測する"));
  guess->setObjectName(QStringLiteral("GuessUnread"));
  guess->setCheckable(true);
  guess->setChecked(guess_unread_);
  guess->setToolTip(QStringLiteral(
      "辞書にない漢字を KANJIDIC の音読み・訓読みから読みます（人名・地名モードでは常に）。"));
  connect(guess, &QAction::toggled, this, [this](bool on) { guess_unread_ = on; });
  return menu;
}

}  // namespace tsuzurion
