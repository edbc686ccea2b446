// The main window: layout, focus, the buttons, the presses on the window body and the drag.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "tests/fakes/memory_names_source.h"
#include "ui/desktop.h"
#include "ui/drag_window.h"
#include "ui/form1.h"
#include "ui/frm_menu.h"
#include "ui/window_procedures.h"
#include "ui_fixture.h"

namespace tsuzurion {
namespace {

using testing::ModalWatcher;

// Drives the main window with synthetic mouse and key events and checks what reaches the panes,
// the clipboard, the settings file and the desktop setting. Most tests build a Window, which puts
// recording hooks in place before it creates and loads the form; the others write a settings file
// first and then call Form_Load on a form of their own, since loading is what reads the file.
// Modal boxes and popups are answered by a watcher that has to exist before the click that raises
// them. The form reads text through a table the test fills, so the expected readings depend on no
// installed dictionary.
QString Caption(const QWidget* widget) {
  if (auto* button = qobject_cast<const QAbstractButton*>(widget))
    return button->text();
  if (auto* frame = qobject_cast<const QGroupBox*>(widget))
    return frame->title();
  return QString();
}

// Holds the full-window-drag setting in memory and logs the writes, so a drag in a test leaves the
// real desktop setting alone. The log shows the order of writes, which the final value alone would
// hide.
class RecordingSettings : public DesktopSettings {
 public:
  // A failed read leaves v as the caller set it. That is why the mover in Window would record -1,
  // and why DragWindow falls back on the value it started with.
  bool GetDragFullWindows(int32_t& v) override {
    if (!readable)
      return false;
    v = value;
    return true;
  }
  bool SetDragFullWindows(int32_t v) override {
    value = v;
    writes.push_back(v);
    return true;
  }
  int32_t value = 0;
  bool readable = true;
  std::vector<int32_t> writes;
};

// A window with its own settings folder, reading service and desktop layer; shown at (100, 80).
struct Window {
  // The members are built before this body runs, so the settings folder is already in place when
  // Form_Load looks for its file. The hooks go in before the form is created, so that nothing the
  // form does at start can bypass them.
  Window() {
    SetEndProcessHook([this] { ++ends; });
    SetDesktopSettings(&desktop);
    // Replaces the real move, which would follow the pointer until a release. It reads the setting
    // at the moment of the move; -1 in the list would mean that the read failed.
    SetWindowMover([this](QWidget&) {
      int32_t during = -1;
      desktop.GetDragFullWindows(during);
      moves.push_back(during);
    });
    form = new Form1(factory);
    form->Form_Load();
    form->move(100, 80);
    form->show();
  }
  // The mover captures this window and the settings hook points into it, so both are cleared
  // before the members die. The end-process hook stays until the forms are gone, so that an end
  // requested while they close still reaches the counter.
  ~Window() {
    SetWindowMover(nullptr);
    SetDesktopSettings(nullptr);
    DestroyAllForms();
    testing::FlushDeletes();
    SetEndProcessHook(nullptr);
  }
  testing::SettingsFolder folder;
  TableFactory factory;
  RecordingSettings desktop;
  // Not deleted through this pointer: the destructor leaves that to DestroyAllForms and
  // FlushDeletes.
  Form1* form;
  // Counts requests to end the process. Tests that only press, convert or clear expect it to stay
  // 0.
  int ends = 0;
  std::vector<int32_t> moves;  // the setting seen during each move
};

// A copy of what a message box showed, taken while the box is open, because the test looks at it
// after the box has been closed.
struct Message {
  QString text, caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Answers the next message box with OK, keeping what it showed.
std::unique_ptr<ModalWatcher> AnswerMessages(std::vector<Message>& seen) {
  // The callback keeps a reference to the caller's vector, so the vector must outlive the returned
  // watcher. Create the watcher before the click: a modal box holds up that click until it has
  // been answered.
  return std::make_unique<ModalWatcher>(ModalWatcher::Dialog, [&seen](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr)
      return;
    // Recorded before the click on OK, which closes the box.
    seen.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons()});
    box->button(QMessageBox::Ok)->click();
  });
}

}  // namespace

// Qt Test runs the private slots as test functions, in the order they are declared. The slots
// share no members: the windows, folders and tables are built inside the slot that needs them. The
// clipboard is the exception, being global, so the tests that check it set it or copy to it first.
class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void LayoutMatchesTheTable();
  void WindowIsFixedWithCloseBoxOnly();
  void TabVisitsTheControlsInOrderAndNeverTypesATab();
  void FocusStartsInTheInputPane();
  void EnterPressesTheFocusedButton();
  void PanesDoNotWrapAndShowBothScrollBars();
  void StartPlacesTheWindowFromTheSettingsFile();
  void SavedPositionOpensOnTheMonitorsThere();
  void ThirdStateEndsAtTheFirstClick();
  void ClearEmptiesThePanesAndKeepsTheOptions();
  void CopyPutsTheResultPaneOnTheClipboard();
  void ConversionButtonsRunTheCommandsOnThePanes();
  void ConversionMessagesLeaveTheWindowUsable();
  void PassportModeAndItsStyleSteerTheConversion();
  void PassportSettingsComeBackAtTheNextStart();
  void AddedOptionsRomanizeTheReadingPaneAgain();
  void AsciiBoxWritesTheResultsMarksInAscii();
  void PassportModeGreysTheOptionsItIgnores();
  void LongConversionShowsProgressAndCancelKeepsThePanes();
  void OnlyBareBodyPressesOpenTheMenuOrMoveTheWindow();
  void NamesModeBoxIsKeptAcrossStarts();
  void NamesModeReadsNamesAndTheMenuOffersTheirOtherReadings();
  void NamesModeMenuNamesThePartOfAFullName();
  void NamesModeWithoutItsDictionaryBlocksNothing();
  void InputPaneMenuTurnsOnGuessedReadings();
  void NamesModeSaysWhichReadingsAreGuessedOrUncertain();
  void DragPutsTheSettingBack();
  void MoveFollowsThePointerUntilRelease();
};

// Compares the form with a table of positions in twips, relative to the named parent. The kind is
// tested with inherits, so a subclass of the listed Qt class passes as well.
void Form1Test::LayoutMatchesTheTable() {
  struct Case {
    const char* name;
    const char* kind;
    const char16_t* caption;
    const char* parent;
    int left, top, width, height;
  };
  const Case kCases[] = {
      {"Text1", "QPlainTextEdit", u"", "Form1", 0, 0, 7575, 1215},
      {"Command4", "QPushButton", u"\u25BC", "Form1", 3720, 1320, 375, 255},
      {"Text2", "QPlainTextEdit", u"", "Form1", 0, 1680, 7575, 1095},
      {"Command5", "QPushButton", u"\u25BC", "Form1", 3720, 2880, 375, 255},
      {"Text3", "QPlainTextEdit", u"", "Form1", 0, 3240, 7575, 1455},
      {"Command2", "QPushButton", u"Clear", "Form1", 120, 4800, 1215, 375},
      {"Command1", "QPushButton", u"一括変換", "Form1", 3240, 4800, 1455, 375},
      {"Command3", "QPushButton", u"結果を\uFF7A\uFF8B\uFF9F\uFF70", "Form1", 4920, 4800, 1215,
       375},
      {"Command7", "QPushButton", u"終了", "Form1", 6480, 4800, 1095, 375},
      {"Frame1", "QGroupBox", u"オプション", "Form1", 0, 5280, 7575, 855},
      {"Check1", "QCheckBox", u"長音は子音を重ねる", "Frame1", 240, 240, 2535, 180},
      {"Check2", "QCheckBox", u"Nと子音が続くときはN\u2019とする", "Frame1", 240, 480, 2895, 180},
      // Names mode and passport mode: the second column of the frame, which grows by half a row
      // for the style box.
      {"CheckNames", "QCheckBox", u"人名・地名として読む", "Frame1", 3480, 240, 2055, 180},
      {"CheckAscii", "QCheckBox", u"記号をASCIIに", "Frame1", 5640, 240, 1815, 180},
      {"CheckPassport", "QCheckBox", u"パスポート式", "Frame1", 3480, 480, 1455, 180},
      {"ComboPassport", "QComboBox", u"", "Frame1", 4980, 405, 2475, 330},
  };
  Window w;
  for (const Case& c : kCases) {
    auto* widget = w.form->findChild<QWidget*>(QLatin1String(c.name));
    QVERIFY2(widget != nullptr, c.name);
    QVERIFY2(widget->inherits(c.kind), c.name);
    QCOMPARE(Caption(widget), QString::fromUtf16(c.caption));
    QCOMPARE(widget->parentWidget()->objectName(), QLatin1String(c.parent));
    // Fifteen twips make one pixel at 96 dots per inch. Command4 at 3720, 1320 with size 375 by
    // 255 becomes 248, 88 with size 25 by 17. The table's values are multiples of 15, so the
    // integer division loses nothing; keep new rows that way.
    const QRect twips(c.left / 15, c.top / 15, c.width / 15, c.height / 15);
    if (qobject_cast<QCheckBox*>(widget) != nullptr) {
      // 12 pixels hold no indicator: a check box grows about its middle to what it needs.
      QCOMPARE(widget->x(), twips.x());
      QCOMPARE(widget->width(), twips.width());
      // One pixel of slack, because a box that grows by an odd number of pixels cannot share them
      // evenly above and below.
      QVERIFY(std::abs(widget->geometry().center().y() - twips.center().y()) <= 1);
      const int indicator =
          widget->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, widget);
      // The box must hold the taller of its indicator and a line of text, or one of them would be
      // cut off. The next check keeps the grown box inside the frame.
      QVERIFY2(widget->height() >= std::max(indicator, widget->fontMetrics().height()), c.name);
      QVERIFY2(widget->parentWidget()->rect().contains(widget->geometry()), c.name);
    } else {
      QCOMPARE(widget->geometry(), twips);
    }
    // QFontInfo reports the font that was actually matched, where the widget's own QFont would
    // only repeat the requested name. A machine without this font therefore fails here.
    QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("IPAPGothic"));
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      // A default or auto-default button can take Enter while the focus is elsewhere in a dialog.
      // The shortcut check catches a caption in which an ampersand has made an Alt key.
      QVERIFY2(!button->isDefault() && !button->autoDefault(), c.name);
      QVERIFY2(button->shortcut().isEmpty(), c.name);
    }
  }
  QCOMPARE(w.form->Check1->checkState(), Qt::Unchecked);
  QCOMPARE(w.form->Check2->checkState(), Qt::Unchecked);
  QCOMPARE(w.form->CheckNames->checkState(), Qt::Unchecked);
  // The two rows start only 16 pixels apart (240 and 480 twips), so boxes grown beyond their 12
  // pixels could collide. Since bottom() is the last row inside the box, a strict comparison lets
  // them touch but not share a row.
  QVERIFY(w.form->Check1->geometry().bottom() < w.form->Check2->geometry().top());
  // A size hint wider than the box would mean a caption cut off at the right. This guards the
  // captions when they are reworded or the font changes.
  for (QCheckBox* added : {w.form->CheckNames, w.form->CheckAscii, w.form->CheckPassport})
    QVERIFY2(added->sizeHint().width() <= added->width(), qPrintable(added->objectName()));
  QVERIFY(w.form->CheckNames->geometry().right() < w.form->CheckAscii->geometry().left());
  QCOMPARE(w.form->CheckAscii->checkState(), Qt::Unchecked);
  // Check2 starts at pixel 16 and is 193 wide, so its last column is 208; the second column of
  // options starts at 232.
  QVERIFY(w.form->Check2->geometry().right() < w.form->CheckNames->geometry().left());
}

void Form1Test::WindowIsFixedWithCloseBoxOnly() {
  Window w;
  QCOMPARE(w.form->windowTitle(), QStringLiteral("ツヅリオン"));
  // Equal minimum and maximum sizes are what keep the window from being resized, so the two lines
  // belong together.
  QCOMPARE(w.form->minimumSize(), QSize(508, 417));
  QCOMPARE(w.form->maximumSize(), QSize(508, 417));
  const Qt::WindowFlags flags = w.form->windowFlags();
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(flags & Qt::WindowSystemMenuHint);
  QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(!w.form->windowIcon().isNull());
  // value(0) gives an invalid size when the icon offers none, so a missing icon fails the
  // comparison instead of indexing an empty list.
  QCOMPARE(w.form->windowIcon().availableSizes().value(0), QSize(32, 32));
}

// Starts in Text1 and presses Tab once per entry; the fourteenth press comes back to Text1, which
// shows that the order is a closed ring. Shift+Tab from there must then lead to Command7, the
// entry before it.
void Form1Test::TabVisitsTheControlsInOrderAndNeverTypesATab() {
  // The style box is skipped while passport mode is off.
  const char* const kOrder[] = {"Text2",      "Command1",      "Text3",    "Command2", "Command3",
                                "Command4",   "Command5",      "Check1",   "Check2",   "CheckNames",
                                "CheckAscii", "CheckPassport", "Command7", "Text1"};
  Window w;
  w.form->activateWindow();
  // Until the window is active there may be no focus widget, and the key events below are sent to
  // whatever focusWidget() returns.
  QVERIFY(QTest::qWaitForWindowActive(w.form));
  w.form->Text1->setFocus();
  for (const char* expected : kOrder) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(expected));
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String("Command7"));
  for (QPlainTextEdit* pane : {w.form->Text1, w.form->Text2, w.form->Text3})
    QVERIFY(!pane->toPlainText().contains(QLatin1Char('\t')));
  QCOMPARE(w.form->Frame1->focusPolicy(), Qt::NoFocus);
}

// Sets no focus itself: the input pane must have it as soon as the window becomes active, so that
// the user can type at once.
void Form1Test::FocusStartsInTheInputPane() {
  Window w;
  w.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.form));
  QCOMPARE(QApplication::focusWidget(), w.form->Text1);
  // Enter in a pane starts a new line; no button takes it.
  QTest::keyClicks(w.form->Text1, QStringLiteral("ab"));
  QTest::keyClick(w.form->Text1, Qt::Key_Return);
  QTest::keyClicks(w.form->Text1, QStringLiteral("c"));
  QCOMPARE(w.form->Text1->toPlainText(), QStringLiteral("ab\nc"));
  QVERIFY(w.form->Text2->toPlainText().isEmpty());
}

void Form1Test::EnterPressesTheFocusedButton() {
  Window w;
  w.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.form));
  w.form->Text1->setPlainText(QStringLiteral("東京"));
  w.form->Command2->setFocus();
  // Return and the keypad's Enter are different key codes in Qt, so Command2 is tried with one and
  // Command3 with the other. A handler that knew just one of them would fail one half of this
  // test.
  QTest::keyClick(w.form->Command2, Qt::Key_Return);
  QVERIFY(w.form->Text1->toPlainText().isEmpty());
  w.form->Text3->setPlainText(QStringLiteral("TOUKYOU"));
  w.form->Command3->setFocus();
  QTest::keyClick(w.form->Command3, Qt::Key_Enter);  // the keypad's
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("TOUKYOU"));
  // With a modifier it is not a press.
  w.form->Text1->setPlainText(QStringLiteral("東京"));
  w.form->Command2->setFocus();
  // The text has to survive: Shift+Return on the Clear button must not clear.
  QTest::keyClick(w.form->Command2, Qt::Key_Return, Qt::ShiftModifier);
  QCOMPARE(w.form->Text1->toPlainText(), QStringLiteral("東京"));
}

void Form1Test::PanesDoNotWrapAndShowBothScrollBars() {
  Window w;
  for (QPlainTextEdit* pane : {w.form->Text1, w.form->Text2, w.form->Text3}) {
    QCOMPARE(pane->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!pane->isReadOnly());
    // With this off, Tab would type a tab character into the pane and the focus ring would stop
    // there.
    QVERIFY(pane->tabChangesFocus());
    // Zero means no limit. With a positive count QPlainTextEdit drops lines from the start of a
    // long text and also turns off its undo history.
    QCOMPARE(pane->maximumBlockCount(), 0);
  }
}

// Loads a form from different settings files and checks position and options. Positions are stored
// in twips, so X=1500 and Y=750 mean pixel 100, 50. A file without X and Y counts as no saved
// state: the window is centred, and even CYOON=1 and N=1 in that file leave the boxes off.
void Form1Test::StartPlacesTheWindowFromTheSettingsFile() {
  enum Place { Centred, AsSaved, OntoTheScreen };
  struct Case {
    const char* file;  // nullptr: no settings file
    Place place;
    QPoint saved;  // in pixels
    Qt::CheckState check1, check2;
  };
  const Case kCases[] = {
      {nullptr, Centred, {}, Qt::Unchecked, Qt::Unchecked},
      {"[Data]\nCYOON=1\nN=1\n", Centred, {}, Qt::Unchecked, Qt::Unchecked},
      {"[Data]\nX=1500\nY=750\nCYOON=1\nN=0\n", AsSaved, {100, 50}, Qt::Checked, Qt::Unchecked},
      {"[Data]\nX=-3000\nY=99990\nCYOON=0\nN=1\n",
       OntoTheScreen,
       {-200, 6666},
       Qt::Unchecked,
       Qt::Checked},
      // Far beyond any screen: kept at the window system's limit, then brought back.
      {"[Data]\nX=1e30\nY=-1e30\n", OntoTheScreen, {32767, -32768}, Qt::Unchecked, Qt::Unchecked},
      // Hand-edited options: 2 is the third state, anything else off.
      {"[Data]\nX=0\nY=0\nCYOON=2\nN=7\n", AsSaved, {0, 0}, Qt::PartiallyChecked, Qt::Unchecked},
  };
  for (const Case& c : kCases) {
    testing::SettingsFolder folder;
    // Written before the form is loaded, because Form_Load is what reads it.
    if (c.file != nullptr)
      folder.Write(c.file);
    TableFactory factory;
    Form1 form(factory);
    form.Form_Load();
    const QRect screen = form.screen()->availableGeometry();
    const QMargins frame = WindowFrameMargins(form);
    // pos() of a top-level window is the corner of its frame while size() leaves the frame out, so
    // the margins are added before anything is compared with the screen.
    const QSize outer = form.size().grownBy(frame);
    switch (c.place) {
      case Centred:
        QCOMPARE(form.x(), (form.screen()->geometry().width() - outer.width()) / 2);
        break;
      case AsSaved:
        QCOMPARE(form.pos(), c.saved);
        break;
      case OntoTheScreen:
        // The saved corner is pulled in just far enough for the whole frame to fit. QRect::right()
        // is the last column inside, hence the + 1: on a work area of columns 0 to 1279 with an
        // outer width of 508, x = -200 becomes 0 and x = 32767 becomes 772. std::clamp needs its
        // lower bound not above the upper one, so the test wants a screen at least as large as the
        // window.
        QCOMPARE(
            form.pos(),
            QPoint(std::clamp(c.saved.x(), screen.left(), screen.right() + 1 - outer.width()),
                   std::clamp(c.saved.y(), screen.top(), screen.bottom() + 1 - outer.height())));
        break;
    }
    QCOMPARE(form.Check1->checkState(), c.check1);
    QCOMPARE(form.Check2->checkState(), c.check2);
    // Starting without a settings file must not create one.
    QVERIFY(!folder.Exists() || c.file != nullptr);
  }
}

// Computes the expected result from the monitors attached during the run, so no screen layout is
// written into the test. The first check holds for each saved point; the second applies where the
// saved place is itself visible as a whole.
void Form1Test::SavedPositionOpensOnTheMonitorsThere() {
  // Run with one monitor, with two, and at twice the scale: wherever the window was saved, it opens
  // whole on a monitor attached now, and where it already would, it opens where it was.
  const QPoint kSaved[] = {{100, 50},    {700, 500},  {1500, 300}, {2500, 900},
                           {-400, -300}, {1270, 100}, {3000, 3000}};
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (const QPoint& saved : kSaved) {
    const QString where = QStringLiteral("saved at %1,%2").arg(saved.x()).arg(saved.y());
    testing::SettingsFolder folder;
    folder.Write(
        QStringLiteral("[Data]\nX=%1\nY=%2\n").arg(saved.x() * 15).arg(saved.y() * 15).toLatin1());
    TableFactory factory;
    Form1 form(factory);
    form.Form_Load();
    const QRect opened(form.pos(), form.size().grownBy(WindowFrameMargins(form)));
    // Returns a predicate for one window rectangle, captured by value because the parameter is
    // gone once holds returns. The rectangle must fit in a single work area: a window lying across
    // two monitors does not count as whole.
    const auto holds = [](const QRect& window) {
      return
          [window](const QScreen* screen) { return screen->availableGeometry().contains(window); };
    };
    QVERIFY2(std::any_of(screens.begin(), screens.end(), holds(opened)), qPrintable(where));
    // Moves the frame rectangle back to the saved point and asks whether it would have fitted
    // there. On a single 1280 by 1024 work area and with no frame, 700, 500 reaches to 1208, 917
    // and must be kept; 1270, 100 runs off the right edge, so the form may move it.
    if (std::any_of(screens.begin(), screens.end(),
                    holds(opened.translated(saved - opened.topLeft()))))
      QVERIFY2(form.pos() == saved, qPrintable(where));
  }
}

// The form's value 2 is the partly checked state, unlike Qt's own numbering, where 2 means
// checked. For the conversion it counts as off. Four clicks are needed to prove that the state is
// gone: a box left in Qt's three-state mode would be partly checked again by the third click.
void Form1Test::ThirdStateEndsAtTheFirstClick() {
  Window w;
  w.form->SetCheck1Value(2);
  QCOMPARE(w.form->Options().Check1, 2);
  QVERIFY(!w.form->Options().LongVowelRepeats());
  const Qt::CheckState kAfterClicks[] = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked};
  for (const Qt::CheckState expected : kAfterClicks) {
    // Clicks on the indicator. The default position is the middle of the widget, which can lie
    // beyond the end of a short caption, where a check box does not react.
    QTest::mouseClick(w.form->Check1, Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(w.form->Check1->checkState(), expected);
  }
}

// Clear touches the three panes and nothing else. The clipboard is filled first to show that its
// text survives, and a second click checks that clearing empty panes does no harm.
void Form1Test::ClearEmptiesThePanesAndKeepsTheOptions() {
  Window w;
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  w.form->Text1->setPlainText(QStringLiteral("東京"));
  w.form->Text2->setPlainText(QStringLiteral("とうきょう"));
  w.form->Text3->setPlainText(QStringLiteral("TOUKYOU"));
  w.form->Check1->setChecked(true);
  QTest::mouseClick(w.form->Command2, Qt::LeftButton);
  for (QPlainTextEdit* pane : {w.form->Text1, w.form->Text2, w.form->Text3})
    QVERIFY(pane->toPlainText().isEmpty());
  QVERIFY(w.form->Check1->isChecked());
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
  QTest::mouseClick(w.form->Command2, Qt::LeftButton);
  QVERIFY(w.form->Text1->toPlainText().isEmpty());
}

void Form1Test::CopyPutsTheResultPaneOnTheClipboard() {
  struct Case {
    const char* result;
    const char* typed;  // what the user adds to the result pane before copying
    const char* expected;
  };
  const Case kCases[] = {
      {"TOUKYOU", "", "TOUKYOU"},
      {"TOUKYOU", " NI", "TOUKYOU NI"},
      {"LINE1\nLINE2", "", "LINE1\nLINE2"},
      {"", "", ""},  // still empties the clipboard
  };
  Window w;
  for (const Case& c : kCases) {
    // A known text in the clipboard gives the empty case its meaning: a copy that skipped an empty
    // pane would leave "before" there.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    w.form->Text3->setPlainText(QString::fromUtf8(c.result));
    // setPlainText leaves the cursor at the start, so without this the typed " NI" would land in
    // front of TOUKYOU.
    w.form->Text3->moveCursor(QTextCursor::End);
    QTest::keyClicks(w.form->Text3, QString::fromUtf8(c.typed));
    QTest::mouseClick(w.form->Command3, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.expected));
    QCOMPARE(w.form->Text3->toPlainText(), QString::fromUtf8(c.expected));
  }
}

// Command1 goes from the input pane through the reading to the result. Command4 stops at the
// reading and empties the old result, which no longer belongs to it. Command5 starts from the
// reading pane as it stands, so しんぶん gives SHIMBUN although the input pane says 東京都.
void Form1Test::ConversionButtonsRunTheCommandsOnThePanes() {
  struct Case {
    const char* button;
    const char* text1;
    const char* text2;
    bool long_vowel;
    const char* want2;
    const char* want3;
  };
  const Case kCases[] = {
      {"Command1", "東京都", "", false, "とうきょうと", "TOUKYOUTO"},
      {"Command1", "らーめん", "", true, "らーめん", "RAAMEN"},
      {"Command1", "らーめん", "", false, "らーめん", "RAMEN"},
      {"Command4", "東京都", "old", false, "とうきょうと", ""},
      {"Command5", "東京都", "しんぶん", false, "しんぶん", "SHIMBUN"},
      {"Command5", "", "らーめん", true, "らーめん", "RAAMEN"},
  };
  Window w;
  // The one entry the cases need. A text that is not in the table comes back as its own reading,
  // which is how らーめん reaches the reading pane unchanged.
  w.factory.table[u"東京都"] = u"とうきょうと";
  for (const Case& c : kCases) {
    w.form->Text1->setPlainText(QString::fromUtf8(c.text1));
    w.form->Text2->setPlainText(QString::fromUtf8(c.text2));
    w.form->Text3->setPlainText(QStringLiteral("old result"));
    w.form->Check1->setChecked(c.long_vowel);
    QTest::mouseClick(w.form->findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
    QCOMPARE(w.form->Text1->toPlainText(), QString::fromUtf8(c.text1));
    QCOMPARE(w.form->Text2->toPlainText(), QString::fromUtf8(c.want2));
    QCOMPARE(w.form->Text3->toPlainText(), QString::fromUtf8(c.want3));
  }
}

// Plays two starts over one settings folder. The first form is saved and destroyed inside the
// inner block, so the second can learn the state of the box only from the file.
void Form1Test::NamesModeBoxIsKeptAcrossStarts() {
  struct Case {
    const char* file;
    bool click;  // the user clicks the box before closing
    Qt::CheckState at_start, at_next_start;
  };
  const Case kCases[] = {
      // A file from before names mode: off, and it stays off.
      {"[Data]\nX=0\nY=0\nCYOON=1\nN=0\n", false, Qt::Unchecked, Qt::Unchecked},
      {"[Data]\nX=0\nY=0\nCYOON=1\nN=0\n", true, Qt::Unchecked, Qt::Checked},
      {"[Data]\nX=0\nY=0\nNAMES=1\n", false, Qt::Checked, Qt::Checked},
      {"[Data]\nX=0\nY=0\nNAMES=1\n", true, Qt::Checked, Qt::Unchecked},
  };
  for (const Case& c : kCases) {
    testing::SettingsFolder folder;
    folder.Write(c.file);
    TableFactory factory;
    {
      Form1 form(factory);
      form.Form_Load();
      QCOMPARE(form.CheckNames->checkState(), c.at_start);
      if (c.click)
        QTest::mouseClick(form.CheckNames, Qt::LeftButton, {}, QPoint(6, 6));
      SaveWindowSettings(form);
    }
    Form1 next(factory);
    next.Form_Load();
    QCOMPARE(next.CheckNames->checkState(), c.at_next_start);
    // Saving names mode must not disturb the older options: CYOON=1 is still checked at the second
    // start, and a file that never had it stays unchecked.
    QCOMPARE(next.Check1->checkState(),
             QString(c.file).contains("CYOON=1") ? Qt::Checked : Qt::Unchecked);
  }
}

// Converts a name with names mode off and on, then uses the reading pane's menu to swap one
// reading for another and romanizes the result. The table's ordinary reading にっこう occurs in
// neither names source, so it shows which path produced the text.
void Form1Test::NamesModeReadsNamesAndTheMenuOffersTheirOtherReadings() {
  // 日向 in both sources: SKK lists ひなた as a given name and ひゅうが as a place, ENAMDICT both
  // and ひむかい besides, each with its kinds.
  MemoryNamesSource names(u"はなこ /花子/\nさとう /佐藤/\nひなた /日向;名/\n", u"ひゅうが /日向/\n",
                          u"日向 [ひゅうが] /(s,p) Hyuuga/\n日向 [ひなた] /(f) Hinata/\n"
                          u"日向 [ひむかい] /(s) Himukai/\n");
  testing::SettingsFolder folder;
  TableFactory factory;
  factory.table[u"佐藤 日向"] = u"さとう にっこう";
  Form1 form(factory, names);
  form.Form_Load();
  form.Text1->setPlainText(QStringLiteral("佐藤 日向"));
  QTest::mouseClick(form.Command1, Qt::LeftButton);
  QCOMPARE(form.Text2->toPlainText(), QStringLiteral("さとう にっこう"));
  // Off, the reading pane's menu is the pane's own.
  std::unique_ptr<QMenu> plain(form.ReadingPaneMenu(QPoint(2, 2)));
  QVERIFY(!plain->actions().isEmpty());
  const QString first_plain = plain->actions().first()->text();

  form.CheckNames->setChecked(true);
  QTest::mouseClick(form.Command1, Qt::LeftButton);
  const QString read = form.Text2->toPlainText();
  QVERIFY(read.startsWith(QStringLiteral("さとう ")));
  // さとう and the blank are four characters, so the rest is the reading picked for 日向. The test does
  // not fix which one is picked, just that the menu ticks the same one.
  const QString chosen = read.mid(4);

  // On 日向: a title, its three readings with who lists each as what, then the pane's own entries.
  QTextCursor cursor(form.Text2->document());
  // Position 5 lies one character into the second word. The menu is built for a point in the pane,
  // so the text position is turned into coordinates first.
  cursor.setPosition(5);
  const QPoint at = form.Text2->cursorRect(cursor).center();
  std::unique_ptr<QMenu> menu(form.ReadingPaneMenu(at));
  const QList<QAction*> actions = menu->actions();
  // Five more entries than the plain menu: the title, three readings and a separator.
  QCOMPARE(actions.size(), plain->actions().size() + 5);
  // The blank typed after 佐藤 makes 日向 the given name.
  QCOMPARE(actions.value(0)->text(), QStringLiteral("日向（名）の読み"));
  QVERIFY(!actions.value(0)->isEnabled());
  struct Case {
    const char* reading;
    const char* sources;
  };
  const Case kCases[] = {
      {"ひなた", "SKK 人名・ENAMDICT（女性名）"},  // SKK's 名 and ENAMDICT's f
      {"ひゅうが", "SKK 地名・ENAMDICT（姓・地名）"},
      {"ひむかい", "ENAMDICT（姓）"},
  };
  QAction* himukai = nullptr;
  for (const Case& c : kCases) {
    const QString reading = QString::fromUtf8(c.reading);
    QAction* found = nullptr;
    for (int i = 1; i <= 3; ++i) {
      // An entry's text is the reading, a tab, then its sources. The search accepts the three
      // readings in any order, since the sources settle the order and this test does not.
      if (actions.value(i)->text().section(QLatin1Char('\t'), 0, 0) == reading)
        found = actions.value(i);
    }
    QVERIFY2(found, c.reading);
    QCOMPARE(found->text().section(QLatin1Char('\t'), 1), QString::fromUtf8(c.sources));
    QCOMPARE(found->isChecked(), reading == chosen);
    if (reading == QStringLiteral("ひむかい"))
      himukai = found;
  }
  QVERIFY(actions.value(4)->isSeparator());
  QCOMPARE(actions.value(5)->text(), first_plain);
  // Replaces the reading of 日向 alone; さとう and the blank stay. The result pane is then brought up
  // to date by Command5.
  himukai->trigger();
  QCOMPARE(form.Text2->toPlainText(), QStringLiteral("さとう ひむかい"));
  QTest::mouseClick(form.Command5, Qt::LeftButton);
  QCOMPARE(form.Text3->toPlainText(), QStringLiteral("SATOU HIMUKAI"));
  // And again: the chosen reading is the checked one now.
  menu.reset(form.ReadingPaneMenu(at));
  // The menu was built anew, so its ticks have to come from the text now in the pane. The tab in
  // the prefix makes sure that the whole reading is compared.
  for (int i = 1; i <= 3; ++i) {
    const QAction* action = menu->actions().value(i);
    QCOMPARE(action->isChecked(), action->text().startsWith(QStringLiteral("ひむかい\t")));
  }

  // On 佐藤, which has no other reading: the pane's own menu.
  cursor.setPosition(1);
  menu.reset(form.ReadingPaneMenu(form.Text2->cursorRect(cursor).center()));
  QCOMPARE(menu->actions().value(0)->text(), first_plain);
}

// Guessing is off at first, so the unread kanji pass through to the result as they are. Once it is
// on, the first readings in the table, ビョウ and セン, are joined to びょうせん. The toggle takes effect at
// the next command and is stored with the other settings.
void Form1Test::InputPaneMenuTurnsOnGuessedReadings() {
  MemoryNamesSource kanji(
      KanjidicTable(u"描 4941 U63cf ビョウ えが.く {draw}\n線 4052 U7dda セン すじ {line}\n"));
  testing::SettingsFolder folder;
  TableFactory factory;  // reads 描線 as itself: nothing reads it
  {
    Form1 form(factory, kanji);
    form.Form_Load();
    std::unique_ptr<QMenu> plain(form.Text1->createStandardContextMenu());
    std::unique_ptr<QMenu> menu(form.InputPaneMenu(QPoint(2, 2)));
    // The pane's own entries, a separator, then the check item, off.
    const QList<QAction*> actions = menu->actions();
    // Two more entries than the standard menu: the separator and the check item.
    QCOMPARE(actions.size(), plain->actions().size() + 2);
    QCOMPARE(actions.first()->text(), plain->actions().first()->text());
    QVERIFY(actions.value(actions.size() - 2)->isSeparator());
    QAction* guess = actions.last();
    QCOMPARE(guess->objectName(), QStringLiteral("GuessUnread"));
    QCOMPARE(guess->text(), QStringLiteral("読めない漢字の読みを推測する"));
    QVERIFY(guess->isCheckable());
    QVERIFY(!guess->isChecked());
    form.Text1->setPlainText(QStringLiteral("描線"));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    QCOMPARE(form.Text3->toPlainText(), QStringLiteral("描線"));

    guess->trigger();
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    QCOMPARE(form.Text2->toPlainText(), QStringLiteral("びょうせん"));
    QCOMPARE(form.Text3->toPlainText(), QStringLiteral("BYOUSEN"));
    // And the reading pane says which kanji were guessed.
    QCOMPARE(form.Text2->toolTip(), QStringLiteral("推測した読みがあります: 描線"));
    // The menu is made afresh for each request, so the tick must be read from the form and not
    // from the earlier action.
    menu.reset(form.InputPaneMenu(QPoint(2, 2)));
    QVERIFY(menu->actions().last()->isChecked());
    SaveWindowSettings(form);
  }
  // Kept as GUESS=1 for the next start.
  Form1 next(factory, kanji);
  next.Form_Load();
  QCOMPARE(next.GuessValue(), 1);
  const std::unique_ptr<QMenu> menu(next.InputPaneMenu(QPoint(2, 2)));
  QVERIFY(menu->actions().last()->isChecked());
}

// The input has no blank, so the split into 佐藤 and 陽翔 has to come from the names themselves. The
// sources mark one as a family name and the other as a given name, and the menu's title repeats
// that part as 名.
void Form1Test::NamesModeMenuNamesThePartOfAFullName() {
  // Both sources agree on はると, so it comes first.
  MemoryNamesSource names(u"さとう /佐藤;姓/\nはると /陽翔;名/\n", u"",
                          u"佐藤 [さとう] /(s) Satou/\n陽翔 [はると] /(m) Haruto/\n"
                          u"陽翔 [ひなと] /(m) Hinato/\n");
  testing::SettingsFolder folder;
  TableFactory factory;
  Form1 form(factory, names);
  form.Form_Load();
  form.CheckNames->setChecked(true);
  form.Text1->setPlainText(QStringLiteral("佐藤陽翔"));
  QTest::mouseClick(form.Command1, Qt::LeftButton);
  // Split with a blank in the reading and the romaji, though none was typed.
  QCOMPARE(form.Text2->toPlainText(), QStringLiteral("さとう はると"));
  QCOMPARE(form.Text3->toPlainText(), QStringLiteral("SATOU HARUTO"));
  QTextCursor cursor(form.Text2->document());
  // One character into はると, after the three of さとう and the blank.
  cursor.setPosition(5);
  std::unique_ptr<QMenu> menu(form.ReadingPaneMenu(form.Text2->cursorRect(cursor).center()));
  QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("陽翔（名）の読み"));
  QCOMPARE(menu->actions().value(1)->text(),
           QStringLiteral("はると\tSKK 人名・ENAMDICT（男性名）"));
  QVERIFY(menu->actions().value(1)->isChecked());
  QCOMPARE(menu->actions().value(2)->text(), QStringLiteral("ひなと\tENAMDICT（男性名）"));
}

// The tool tip of the reading pane tells how far a reading can be relied on. 描線 is put together
// from single kanji and is marked as guessed; 日向 has one reading as a given name and another as a
// family name and is marked for checking; 佐藤 has a single reading and gets no tip.
void Form1Test::NamesModeSaysWhichReadingsAreGuessedOrUncertain() {
  // 描線 is no name the sources list: KANJIDIC reads it kanji by kanji.
  MemoryNamesSource names(u"さとう /佐藤/\nひなた /日向;名/\nひゅうが /日向;姓/\n", u"", u"",
                          u"描 4941 U63cf ビョウ えが.く か.く {draw}\n"
                          u"線 4051 U7dda セン すじ {line}\n");
  testing::SettingsFolder folder;
  TableFactory factory;
  // A kanji text whose reading is itself counts as unread. 描線 can still be pieced together from
  // the kanji table, but 丂 is missing there too and is reported as unreadable.
  factory.table[u"描線"] = u"描線";
  factory.table[u"丂"] = u"丂";
  Form1 form(factory, names);
  form.Form_Load();
  struct Case {
    bool names;
    const char16_t* text;
    const char* tip;  // how the reading pane's tool tip starts
  };
  const Case kCases[] = {
      {true, u"描線", "推測: "},
      {true, u"日向", "確認: "},
      {true, u"佐藤", ""},
      {true, u"佐藤\n丂", "読めない文字があります: 丂"},
      // The plain window tells nothing but the empty reading.
      {false, u"描線", ""},
  };
  // One form serves all the cases in turn, so the empty tips also prove that the tip of the
  // previous conversion has been taken away: 佐藤 follows directly on 日向.
  for (const Case& c : kCases) {
    form.CheckNames->setChecked(c.names);
    form.Text1->setPlainText(QString::fromStdU16String(c.text));
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    const QString tip = form.Text2->toolTip();
    const QString trace = QString::fromStdU16String(c.text) + QStringLiteral(": ") + tip;
    // startsWith accepts an empty prefix for any text, so the cases without a tip need a test of
    // their own.
    QVERIFY2(*c.tip == 0 ? tip.isEmpty() : tip.startsWith(QString::fromUtf8(c.tip)),
             qPrintable(trace));
  }
  form.CheckNames->setChecked(true);
  form.Text1->setPlainText(QStringLiteral("描線"));
  // The upper button alone must set the tip as well, and Clear must remove it together with the
  // reading it describes.
  QTest::mouseClick(form.Command4, Qt::LeftButton);
  QVERIFY(form.Text2->toolTip().startsWith(QStringLiteral("推測")));
  QTest::mouseClick(form.Command2, Qt::LeftButton);
  QVERIFY(form.Text2->toolTip().isEmpty());
}

// A dictionary that cannot be opened must not stop the conversion: さとう still becomes SATOU and no
// message appears. The missing path is reported in the tool tip of the names box instead.
void Form1Test::NamesModeWithoutItsDictionaryBlocksNothing() {
  FileNamesSource missing({{"/nonexistent/SKK-JISYO.geo", kPlaceNames}});
  testing::SettingsFolder folder;
  TableFactory factory;
  Form1 form(factory, missing);
  form.Form_Load();
  form.CheckNames->setChecked(true);
  std::vector<Message> seen;
  // No box is expected. The watcher is there so that an unwanted one would be closed and recorded,
  // where otherwise it would wait for an answer and hang the test.
  const auto watcher = AnswerMessages(seen);
  form.Text1->setPlainText(QStringLiteral("さとう"));
  QTest::mouseClick(form.Command1, Qt::LeftButton);
  QCOMPARE(form.Text3->toPlainText(), QStringLiteral("SATOU"));
  QVERIFY(seen.empty());
  QVERIFY(form.CheckNames->toolTip().contains(QStringLiteral("/nonexistent/SKK-JISYO.geo")));
}

// The three styles differ in the long vowel at the end of さとう: SATO, SATOH and SATOU. せのお gives
// SENOO in all three. Both older check boxes are switched on first to show that passport mode
// ignores them.
void Form1Test::PassportModeAndItsStyleSteerTheConversion() {
  Window w;
  w.factory.table[u"佐藤 妹尾"] = u"さとう せのお";
  QCOMPARE(w.form->ComboPassport->count(), 3);
  QVERIFY(!w.form->ComboPassport->isEnabled());
  w.form->Check1->setChecked(true);  // does not count in passport mode
  w.form->Check2->setChecked(true);
  QTest::mouseClick(w.form->CheckPassport, Qt::LeftButton, {}, QPoint(6, 6));
  QVERIFY(w.form->CheckPassport->isChecked());
  QVERIFY(w.form->ComboPassport->isEnabled());
  struct Case {
    int style;
    const char* text1;
    const char* want3;
  };
  const Case kCases[] = {
      {0, "佐藤 妹尾", "SATO SENOO"},
      {1, "佐藤 妹尾", "SATOH SENOO"},
      {2, "佐藤 妹尾", "SATOU SENOO"},
      {0, "らーめんきんえん", "RAMENKINEN"},
  };
  for (const Case& c : kCases) {
    w.form->ComboPassport->setCurrentIndex(c.style);
    w.form->Text1->setPlainText(QString::fromUtf8(c.text1));
    QTest::mouseClick(w.form->Command1, Qt::LeftButton);
    QCOMPARE(w.form->Text3->toPlainText(), QString::fromUtf8(c.want3));
  }
  // The lower button follows an edited reading.
  w.form->ComboPassport->setCurrentIndex(0);
  w.form->Text2->setPlainText(QStringLiteral("かとう"));
  QTest::mouseClick(w.form->Command5, Qt::LeftButton);
  QCOMPARE(w.form->Text3->toPlainText(), QStringLiteral("KATO"));
  // Off again: the check boxes decide.
  QTest::mouseClick(w.form->CheckPassport, Qt::LeftButton, {}, QPoint(6, 6));
  QVERIFY(!w.form->ComboPassport->isEnabled());
  QTest::mouseClick(w.form->Command1, Qt::LeftButton);
  // The input pane still holds らーめんきんえん from the last case. With passport mode off the two boxes
  // count again: Check1 doubles the vowel to RAAMEN and Check2 puts the mark into KIN'EN, where
  // passport mode had written RAMENKINEN.
  QCOMPARE(w.form->Text3->toPlainText(), QStringLiteral("RAAMENKIN'EN"));
}

// Changing one of the added options romanizes the reading pane at once, without a command button.
// Check1 and Check2 leave the old result standing, and so does an added option when the reading
// pane is empty.
void Form1Test::AddedOptionsRomanizeTheReadingPaneAgain() {
  struct Case {
    const char* control;  // clicked, or for the style box, moved to the next style
    bool passport;        // passport mode before the change
    bool long_vowel;      // Check1 before the change
    const char* text2;
    const char* want3;
  };
  const Case kCases[] = {
      {"CheckPassport", false, false, "さとう", "SATO"},
      {"CheckPassport", true, true, "らーめん", "RAAMEN"},
      {"ComboPassport", true, false, "さとう", "SATOH"},
      {"CheckNames", false, false, "とうきょう", "TOUKYOU"},
      {"CheckNames", true, false, "とうきょう", "TOKYO"},
      {"CheckAscii", false, false, "とうきょう、「おおさか」。", "TOUKYOU,\"OOSAKA\"."},
      {"CheckAscii", true, false, "とうきょう・おおさか", "TOKYO OSAKA"},
      // The first two options have no handler of their own: the next command takes them.
      {"Check1", false, false, "らーめん", "old result"},
      {"Check2", false, false, "きんえん", "old result"},
      {"CheckPassport", false, false, "", "old result"},
  };
  for (const Case& c : kCases) {
    Window w;
    const QString where =
        QString::fromUtf8(c.control) + QLatin1Char(' ') + QString::fromUtf8(c.text2);
    // The starting state is set while the reading pane is still empty, because changing this box
    // can itself start a conversion. Filled earlier, the panes would not hold "old result" when
    // the tested change comes.
    w.form->CheckPassport->setChecked(c.passport);
    w.form->Check1->setChecked(c.long_vowel);
    w.form->Text2->setPlainText(QString::fromUtf8(c.text2));
    w.form->Text3->setPlainText(QStringLiteral("old result"));
    QWidget* control = w.form->findChild<QWidget*>(QLatin1String(c.control));
    // Choosing an entry with the mouse would open the list, so the index is moved directly: from
    // style 0 to 1, which turns さとう into SATOH.
    if (auto* combo = qobject_cast<QComboBox*>(control))
      combo->setCurrentIndex(combo->currentIndex() + 1);
    else
      QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY2(w.form->Text3->toPlainText() == QString::fromUtf8(c.want3), qPrintable(where));
    QCOMPARE(w.form->Text2->toPlainText(), QString::fromUtf8(c.text2));
  }
}

void Form1Test::AsciiBoxWritesTheResultsMarksInAscii() {
  struct Case {
    const char* button;
    bool ascii;
    const char* want3;
  };
  // The reading pane keeps the marks as the reading has them.
  const Case kCases[] = {
      {"Command1", false, "TOUKYOU\uFF64\uFF62OOSAKA\uFF63\uFF61RAAMEN"},
      {"Command1", true, "TOUKYOU,\"OOSAKA\".RAAMEN"},
      {"Command5", false, "TOUKYOU\uFF64\uFF62OOSAKA\uFF63\uFF61RAAMEN"},
      {"Command5", true, "TOUKYOU,\"OOSAKA\".RAAMEN"},
  };
  const QString kText = QStringLiteral("とうきょう、「おおさか」。らーめん");
  Window w;
  w.form->Check1->setChecked(true);
  for (const Case& c : kCases) {
    w.form->CheckAscii->setChecked(c.ascii);
    // Both source panes get the same text, so Command1 and Command5 must agree. The table has no
    // entry for it, so Command1 puts it into the reading pane unchanged, marks included.
    w.form->Text1->setPlainText(kText);
    w.form->Text2->setPlainText(kText);
    w.form->Text3->setPlainText(QStringLiteral("old result"));
    QTest::mouseClick(w.form->findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
    QCOMPARE(w.form->Text2->toPlainText(), kText);
    QCOMPARE(w.form->Text3->toPlainText(), QString::fromUtf8(c.want3));
  }
}

// Greying follows passport mode both when it comes from the file and when it comes from a click.
// It must not change the two boxes: they stay checked, and Options() still reports 1 for Check1
// while it is greyed.
void Form1Test::PassportModeGreysTheOptionsItIgnores() {
  struct Case {
    const char* file;
    bool click;  // on the passport box
    bool greyed;
  };
  const Case kCases[] = {
      {"[Data]\nX=0\nY=0\nCYOON=1\nN=1\n", false, false},
      {"[Data]\nX=0\nY=0\nCYOON=1\nN=1\n", true, true},
      {"[Data]\nX=0\nY=0\nCYOON=1\nN=1\nPASSPORT=1\n", false, true},
      {"[Data]\nX=0\nY=0\nCYOON=1\nN=1\nPASSPORT=1\n", true, false},
      // The third state of a hand-edited file is not on.
      {"[Data]\nX=0\nY=0\nCYOON=1\nN=1\nPASSPORT=2\n", false, false},
  };
  for (const Case& c : kCases) {
    testing::SettingsFolder folder;
    folder.Write(c.file);
    TableFactory factory;
    Form1 form(factory);
    form.Form_Load();
    if (c.click)
      QTest::mouseClick(form.CheckPassport, Qt::LeftButton, {}, QPoint(6, 6));
    for (QCheckBox* ignored : {form.Check1, form.Check2}) {
      QCOMPARE(ignored->isEnabled(), !c.greyed);
      QCOMPARE(ignored->toolTip().contains(QStringLiteral("パスポート式")), c.greyed);
      QVERIFY(ignored->isChecked());  // greyed, the values stay for when passport mode is off
    }
    QCOMPARE(form.ComboPassport->isEnabled(), c.greyed);
    QVERIFY(form.CheckNames->isEnabled() && form.CheckPassport->isEnabled());
    QCOMPARE(form.Options().Check1, 1);
  }
}

// The style is stored as a word, not as an index: oh is entry 1 of the list and keep is entry 2.
// Saving after the change has to write the new word while PASSPORT stays 1.
void Form1Test::PassportSettingsComeBackAtTheNextStart() {
  testing::SettingsFolder folder;
  folder.Write("[Data]\nX=1500\nY=750\nCYOON=0\nN=0\nPASSPORT=1\nPASSPORTSTYLE=oh\n");
  TableFactory factory;
  {
    Form1 form(factory);
    form.Form_Load();
    QVERIFY(form.CheckPassport->isChecked());
    QCOMPARE(form.ComboPassport->currentIndex(), 1);
    QVERIFY(form.Passport().on);
    QCOMPARE(form.Passport().style, PassportStyle::Oh);
    form.ComboPassport->setCurrentIndex(2);
    SaveWindowSettings(form);
  }
  QVERIFY(folder.Read().contains("PASSPORT=1"));
  QVERIFY(folder.Read().contains("PASSPORTSTYLE=keep"));
}

// Two failures with different effects on the reading pane. A service that cannot start leaves
// "before" in place; an empty reading for a text that is not empty brings its own message and
// empties the pane. After either, Clear still works and nothing has asked for the process to end.
void Form1Test::ConversionMessagesLeaveTheWindowUsable() {
  struct Case {
    const char16_t* error;  // the service cannot start
    const char16_t* reading;
    const char16_t* message;
    const char* want2;
  };
  const Case kCases[] = {
      {u"MeCab の辞書が見つかりません。", u"x", u"MeCab の辞書が見つかりません。", "before"},
      {u"", u"", u"変換文字が長すぎます", ""},
  };
  for (const Case& c : kCases) {
    Window w;
    w.factory.error_text = c.error;
    w.factory.table[u"漢字"] = c.reading;
    w.form->Text1->setPlainText(QStringLiteral("漢字"));
    w.form->Text2->setPlainText(QStringLiteral("before"));
    std::vector<Message> seen;
    {
      // Lives just for the click, so what follows runs without a watcher.
      const auto watcher = AnswerMessages(seen);
      QTest::mouseClick(w.form->Command1, Qt::LeftButton);
    }
    // QCOMPARE leaves the test when it fails, so the accesses to seen[0] below are reached only
    // when there is an entry.
    QCOMPARE(seen.size(), size_t{1});
    QCOMPARE(seen[0].text, QString::fromUtf16(c.message));
    QCOMPARE(seen[0].caption, QStringLiteral("tsuzurion"));
    QCOMPARE(seen[0].icon, QMessageBox::NoIcon);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(w.form->Text2->toPlainText(), QString::fromUtf8(c.want2));
    QTest::mouseClick(w.form->Command2, Qt::LeftButton);
    QVERIFY(w.form->Text1->toPlainText().isEmpty());
    QCOMPARE(w.ends, 0);
  }
}

// A press counts when it lands on the window's own surface: the right button opens the menu, the
// left one starts a move and the middle one does nothing. Presses on a button, a pane, the frame
// or a check box must do neither.
void Form1Test::OnlyBareBodyPressesOpenTheMenuOrMoveTheWindow() {
  struct Case {
    QPoint at;  // in the client area, pixels
    Qt::MouseButton button;
    bool menu;
    bool move;
  };
  // These points follow from the layout in pixels. Text1 ends at row 81 and Text2 begins at 112,
  // so 10, 95 is bare, while 255, 95 is on Command4. The panes are 505 wide in a window of 508,
  // which leaves 506 bare, and the frame ends at row 409 of 417. Move the points when the layout
  // changes.
  const QPoint kBetweenPanes(10, 95), kRightEdge(506, 40), kBelowFrame(200, 413),
      kBetweenButtons(150, 330), kCommand1(240, 330), kText1(20, 20), kFrame(400, 360),
      kCheck1(30, 372), kCommand4(255, 95);
  const Case kCases[] = {
      {kBetweenPanes, Qt::RightButton, true, false},
      {kRightEdge, Qt::RightButton, true, false},
      {kBelowFrame, Qt::RightButton, true, false},
      {kBetweenButtons, Qt::RightButton, true, false},
      {kBetweenPanes, Qt::LeftButton, false, true},
      {kBelowFrame, Qt::LeftButton, false, true},
      {kBetweenPanes, Qt::MiddleButton, false, false},
      {kCommand1, Qt::RightButton, false, false},
      {kCommand4, Qt::RightButton, false, false},
      {kFrame, Qt::RightButton, false, false},
      {kCheck1, Qt::RightButton, false, false},
      {kText1, Qt::LeftButton, false, false},
      {kFrame, Qt::LeftButton, false, false},
      {kCommand1, Qt::MiddleButton, false, false},
  };
  for (const Case& c : kCases) {
    Window w;
    QStringList popups;
    {
      // An open popup would keep the mouse for itself, so it is closed as soon as its name has
      // been noted.
      ModalWatcher watcher(ModalWatcher::Popup, [&popups](QWidget* popup) {
        popups << popup->objectName();
        popup->close();
      });
      // Sent to the native window and not to the form, so that Qt first offers the press to the
      // child under the pointer. A child that ignores it passes it on to its parent, which is how
      // a press on the frame could wrongly reach the window.
      QTest::mousePress(w.form->windowHandle(), c.button, {}, c.at);
      QTest::mouseRelease(w.form->windowHandle(), c.button, {}, c.at);
    }
    const QString where = QStringLiteral("at %1,%2").arg(c.at.x()).arg(c.at.y());
    QVERIFY2(popups.contains(QStringLiteral("mpop")) == c.menu, qPrintable(where));
    QVERIFY2((FindLoadedForm(u"frmMenu") != nullptr) == c.menu, qPrintable(where));
    QVERIFY2(w.moves.size() == (c.move ? 1u : 0u), qPrintable(where));
    QVERIFY2(w.ends == 0, qPrintable(where));
  }
}

// DragWindow saves the setting, writes 1, moves the window and writes the saved value back. The
// saved value starts at 0, so when the read fails the setting ends at 0 even if it was 1 before.
void Form1Test::DragPutsTheSettingBack() {
  struct Case {
    int32_t before;
    bool readable;
    bool move_fails;
    int32_t after;
  };
  const Case kCases[] = {
      {1, true, false, 1}, {0, true, false, 0},
      {0, true, true, 0},  // the move ends by an exception: put back all the same
      {1, true, true, 1},  {1, false, false, 0},  // reading failed: the saved value stayed 0
  };
  for (const Case& c : kCases) {
    Window w;
    w.desktop.value = c.before;
    w.desktop.readable = c.readable;
    int32_t during = -1;
    // Takes the place of the mover that Window installed. A QCOMPARE that fails in here returns
    // from the mover alone; the test function carries on.
    SetWindowMover([&](QWidget& moved) {
      QCOMPARE(&moved, static_cast<QWidget*>(w.form));
      during = w.desktop.value;
      if (c.move_fails)
        throw std::runtime_error("move ended");
    });
    bool threw = false;
    // The exception must leave DragWindow after the setting has been restored. Catching it here
    // lets the checks below run for that case too.
    try {
      mod_RGN_UserFunction::DragWindow(*w.form);
    } catch (const std::runtime_error&) {
      threw = true;
    }
    QCOMPARE(threw, c.move_fails);
    QCOMPARE(during, 1);
    QCOMPARE(w.desktop.value, c.after);
    // Exactly two writes are expected, even when the setting was 1 from the start.
    QCOMPARE(w.desktop.writes, (std::vector<int32_t>{1, c.after}));
  }
}

// Uses the real mover, which does not return from the press until the button is released. The
// pointer's path is therefore queued beforehand and runs while the press is still being handled.
void Form1Test::MoveFollowsThePointerUntilRelease() {
  Window w;
  SetWindowMover(nullptr);
  QWindow* handle = w.form->windowHandle();
  const QPoint start = w.form->pos();
  const QPoint press(10, 95);
  QCursor::setPos(handle->mapToGlobal(press));
  const QPoint offsets[] = {{5, 3}, {30, 20}, {-12, 40}};
  QTimer::singleShot(0, [&] {
    QPoint global;
    for (const QPoint& offset : offsets) {
      // mapToGlobal follows the window as it moves, so the distance already moved is taken off
      // again and the offset counts from the first press. After the step of 5, 3 the mapped point
      // is 5, 3 further on; subtracting that and adding 30, 20 puts the pointer 30, 20 from the
      // press, not 35, 23. The window thus ends at the last offset, not at the sum of the three.
      global = handle->mapToGlobal(press) + offset - (w.form->pos() - start);
      QTest::mouseMove(handle, handle->mapFromGlobal(global));
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(global));
    // After the release the window stays where it is.
    QTest::mouseMove(handle, handle->mapFromGlobal(global + QPoint(50, 50)));
  });
  QTest::mousePress(handle, Qt::LeftButton, {}, press);
  QCOMPARE(w.form->pos(), start + offsets[2]);
  // The setting began at 0, so it is switched on for the move and then back to 0.
  QCOMPARE(w.desktop.writes, (std::vector<int32_t>{1, 0}));
}

// Starts a conversion long enough to bring up the progress dialog and cancels it from the watcher.
// The panes must be left as they were: neither a partial reading nor a partial result may show.
void Form1Test::LongConversionShowsProgressAndCancelKeepsThePanes() {
  Window w;
  w.factory.delay_us = 2000;
  Form1& form = *w.form;
  // 2,000 lines of 2 ms: about four seconds unless cancelled.
  form.Text1->setPlainText((QString(49, QChar(u'あ')) + QChar(u'\n')).repeated(2000));
  form.Text2->setPlainText(QStringLiteral("reading before"));
  form.Text3->setPlainText(QStringLiteral("result before"));
  QString label, title;
  // Label and title are copied before the cancel, since the dialog is gone once the click returns.
  const ModalWatcher watcher(ModalWatcher::Dialog, [&label, &title](QWidget* modal) {
    if (auto* dialog = qobject_cast<QProgressDialog*>(modal)) {
      label = dialog->labelText();
      title = dialog->windowTitle();
      dialog->cancel();
    }
  });
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(form.Command1, Qt::LeftButton);
  QCOMPARE(label, QStringLiteral("変換しています…"));
  QCOMPARE(title, QStringLiteral("ツヅリオン"));
  // The limit lies below the four seconds that the delays alone add up to, so a cancel that merely
  // hid the dialog and let the work run on would fail.
  QVERIFY2(clock.elapsed() < 3500, "cancel ends the command");
  QCOMPARE(form.Text2->toPlainText(), QStringLiteral("reading before"));
  QCOMPARE(form.Text3->toPlainText(), QStringLiteral("result before"));
  // The dialog must not stay behind as a child of the form, where cancelled conversions would pile
  // them up.
  QVERIFY(form.findChild<QProgressDialog*>() == nullptr);
  // A short one runs through without a dialog.
  form.Text1->setPlainText(QStringLiteral("あい"));
  QTest::mouseClick(form.Command1, Qt::LeftButton);
  QCOMPARE(form.Text3->toPlainText(), QStringLiteral("AI"));
}

}  // namespace tsuzurion

// Creates the QApplication that the widgets need and runs the slots. The moc output is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tsuzurion::Form1Test)
#include "form1_test.moc"
