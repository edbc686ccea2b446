// Form1, the main window: the input, reading and result panes, the conversion buttons, Clear,
// copy to the clipboard, the two options, moving by the window body, and the ways out.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "reading/commands.h"
#include "reading/names_source.h"
#include "settings/settings.h"
#include "ui/forms.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;

namespace tsuzurion {

// The main window: type or paste Japanese, get its reading and its romaji.
class Form1 : public QWidget, public Form, public CommandHost, public PlacedWindow {
  Q_OBJECT

 public:
  // Builds the window, still hidden. The factory creates the reading service for each command.
  // Names mode reads `names`.
  explicit Form1(IFELanguageFactory& factory, NamesSource& names = DefaultNamesSource());

  std::u16string FormName() const override { return u"Form1"; }
  QWidget& Widget() override { return *this; }

  // Load: restore the position and options, then load the user dictionary.
  void Form_Load();
  void Form_QueryUnload() override;
  // Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt; X, Y in twips.
  void Form_MouseDown(int Button, int Shift, float X, float Y);

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command7_Click();

  // CommandHost
  std::u16string PaneText(Pane pane) override;
  void SetPaneText(Pane pane, const std::u16string& text) override;
  RomajiOptions Options() override;
  PassportSetting Passport() override;
  bool NamesMode() override { return NamesValue() == 1; }
  bool GuessUnread() override { return guess_unread_; }
  OutputStyle Style() override;
  std::shared_ptr<const UserDictionary> Dictionary() override { return dictionary_; }
  PassportDecisions* KeptDecisions() override { return &kept_; }
  void ShowMessage(const std::u16string& text, const std::u16string& caption) override;
  // In names mode or with guessed readings on: a guessed or uncertain reading, or characters
  // left unread, said at once beside the reading pane and kept as its tool tip until the next
  // reading or Clear.
  void ShowDoubts(const ReadingDoubts& doubts) override;
  // Once a command has run for a moment and looks set to take more than about a second, a
  // window-modal progress dialog with a cancel button; events are handled between pieces.
  bool KeepGoing(size_t done, size_t total) override;

  // PlacedWindow, in twips of the window's screen
  float Left() const override;
  float Top() const override;
  float OuterWidth() const override;
  float OuterHeight() const override;
  void SetLeft(float twips) override;
  void SetTop(float twips) override;
  int Check1Value() const override;
  int Check2Value() const override;
  void SetCheck1Value(int value) override;
  void SetCheck2Value(int value) override;
  int NamesValue() const override;
  void SetNamesValue(int value) override;
  int AsciiValue() const override;
  void SetAsciiValue(int value) override;
  int GuessValue() const override { return guess_unread_ ? 1 : 0; }
  void SetGuessValue(int value) override { guess_unread_ = value == 1; }

  // The input pane's context menu at `at` (viewport coordinates): the pane's own entries, then
  // the check item of guessed readings for kanji nothing reads. The caller owns the menu.
  QMenu* InputPaneMenu(const QPoint& at);

  // The reading pane's context menu at `at` (viewport coordinates): with names mode on and a name
  // there that has other readings, a title naming it, then its readings best first, each with the
  // sources that list it and the kind of name they say (the one in the pane checked); choosing one
  // puts it in place of the name's reading. Then the pane's own entries. The caller owns the menu.
  QMenu* ReadingPaneMenu(const QPoint& at);
  int PassportValue() const override;
  PassportStyle PassportStyleValue() const override;
  void SetPassportValue(int value) override;
  void SetPassportStyleValue(PassportStyle style) override;

  QPlainTextEdit* Text1;
  QPushButton* Command4;
  QPlainTextEdit* Text2;
  QPushButton* Command5;
  QPlainTextEdit* Text3;
  QPushButton* Command2;
  QPushButton* Command1;
  QPushButton* Command3;
  QPushButton* Command7;
  QGroupBox* Frame1;
  QCheckBox* Check1;
  QCheckBox* Check2;
  QCheckBox* CheckNames;     // names mode
  QCheckBox* CheckAscii;     // ASCII marks in the result
  QCheckBox* CheckPassport;  // パスポート式
  QComboBox* ComboPassport;  // its spelling of long vowels

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The constructor's steps: the panes and buttons at their places, the option frame, the
  // controls' names, the tab order, the buttons' and options' handlers, the panes' menus.
  void MakePanesAndButtons();
  void MakeOptions();
  void NameControls();
  void OrderTabs();
  void ConnectCommands();
  void ConnectPaneMenus();
  // Passport mode on: its style box is enabled and the options it ignores are greyed, saying why.
  void ShowPassportMode();
  // After a change to an option this program added: the lower ▼ again, when there is a reading.
  void RomanizeAgain();
  QPlainTextEdit* PaneWidget(Pane pane) const;
  QSize OuterSize() const;
  // Runs a reading command, with the progress dialog when it takes long.
  void RunLong(CommandOutcome (*command)(CommandHost&, const ConverterSources&));

  IFELanguageFactory& factory_;
  NamesSource& names_;
  bool guess_unread_ = false;  // the input pane menu's 読めない漢字の読みを推測する
  // The passport decisions of the last batch conversion or reading, for the lower ▼.
  PassportDecisions kept_;
  // The user dictionary, loaded once by Form_Load.
  std::shared_ptr<const UserDictionary> dictionary_;
  QElapsedTimer command_clock_;  // valid while a long command runs
  qint64 last_step_ = 0;         // when the dialog last handled events, in ms of the command
  QProgressDialog* progress_ = nullptr;
};

}  // namespace tsuzurion
