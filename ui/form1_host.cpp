// Form1 as the host of the reading commands: the panes they read and fill, the options they take
// from the check boxes, the message box, the doubts said beside the reading pane, and the progress
// dialog of a long command, between whose steps events are handled.

#include "ui/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QToolTip>
#include <algorithm>
#include <optional>

namespace tsuzurion {
namespace {

// The progress dialog: shown after this much of a command when the whole looks set to take longer
// than kLongCommandMs; it handles events at most every kStepMs.
constexpr qint64 kProgressAfterMs = 250;
constexpr qint64 kLongCommandMs = 1000;
constexpr qint64 kStepMs = 50;
constexpr int kProgressSteps = 1000;

}  // namespace

std::u16string Form1::PaneText(Pane pane) {
  return PaneWidget(pane)->toPlainText().toStdU16String();
}

void Form1::SetPaneText(Pane pane, const std::u16string& text) {
  PaneWidget(pane)->setPlainText(QString::fromStdU16String(text));
}

RomajiOptions Form1::Options() {
  return RomajiOptions{Check1Value(), Check2Value()};
}

OutputStyle Form1::Style() {
  OutputStyle style;
  style.ascii = AsciiValue() == 1;
  return style;
}

PassportSetting Form1::Passport() {
  return {PassportValue() == 1, PassportStyleValue()};
}

void Form1::ShowMessage(const std::u16string& text, const std::u16string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdU16String(caption),
                  QString::fromStdU16String(text), QMessageBox::Ok, this);
  box.exec();
}

void Form1::ShowDoubts(const ReadingDoubts& doubts) {
  QStringList lines;
  if (doubts.names == NameDoubt::Guessed)
    lines << QStringLiteral("推測: どの辞書にもない名前を漢字ごとに読みました。確かめてください。");
  else if (doubts.names == NameDoubt::Check)
    lines << QStringLiteral(
        "確認: 読みが確かでない名前があります。右クリックでほかの読みを選べます。");
  if (!doubts.guessed.empty())
    lines << QStringLiteral("推測した読みがあります: ") + QString::fromStdU16String(doubts.guessed);
  if (!doubts.unread.empty())
    lines << QStringLiteral("読めない文字があります: ") + QString::fromStdU16String(doubts.unread);
  // The window of the plain options tells nothing but the empty reading.
  if (!NamesMode() && !GuessUnread())
    lines.clear();
  const QString text = lines.join(QLatin1Char('\n'));
  Text2->setToolTip(text);
  if (text.isEmpty())
    QToolTip::hideText();
  else if (isVisible())
    QToolTip::showText(Text2->mapToGlobal(QPoint(0, Text2->height())), text, Text2);
}

void Form1::RunLong(CommandOutcome (*command)(CommandHost&, const ConverterSources&)) {
  command_clock_.start();
  last_step_ = 0;
  command(*this, ConverterSources(factory_, names_));
  // Without its dictionary names mode ran on the analyser alone; the box says so, nothing waits.
  if (NamesMode() && names_.Loaded()) {
    if (const std::optional<std::u16string> problem = names_.TakeProblem())
      CheckNames->setToolTip(QString::fromStdU16String(*problem));
  }
  command_clock_.invalidate();
  delete progress_;
  progress_ = nullptr;
}

bool Form1::KeepGoing(size_t done, size_t total) {
  if (!command_clock_.isValid() || total == 0)
    return true;
  const qint64 elapsed = command_clock_.elapsed();
  if (!progress_) {
    const double expected = static_cast<double>(elapsed) * static_cast<double>(total) /
                            static_cast<double>(std::max<size_t>(done, 1));
    if (elapsed < kProgressAfterMs || (elapsed < kLongCommandMs && expected < kLongCommandMs))
      return true;
    progress_ = new QProgressDialog(QStringLiteral("変換しています…"), QStringLiteral("キャンセル"),
                                    0, kProgressSteps, this);
    progress_->setWindowTitle(windowTitle());
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->show();
  } else if (elapsed - last_step_ < kStepMs) {
    return !progress_->wasCanceled();
  }
  last_step_ = elapsed;
  progress_->setValue(static_cast<int>(static_cast<double>(done) * kProgressSteps / total));
  QCoreApplication::processEvents();
  return !progress_->wasCanceled();
}

QPlainTextEdit* Form1::PaneWidget(Pane pane) const {
  switch (pane) {
    case Pane::Text1:
      return Text1;
    case Pane::Text2:
      return Text2;
    case Pane::Text3:
      break;
  }
  return Text3;
}

}  // namespace tsuzurion
