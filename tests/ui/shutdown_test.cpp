// The popup menu, the version dialog, UnloadFormsExcept and the three ways out.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/private_profile.h"
#include "ui/desktop.h"
#include "ui/form1.h"
#include "ui/frm_menu.h"
#include "ui/window_procedures.h"
#include "ui_fixture.h"

namespace tsuzurion {
namespace {

using testing::ModalWatcher;
using testing::SettingsFolder;

// Counts the save steps: each one reads the left edge exactly once.
class CountingForm1 : public Form1 {
 public:
  using Form1::Form1;
  float Left() const override {
    ++saves;
    return Form1::Left();
  }
  // Mutable because Left() is const. EveryWayOutSavesAsItShould sets it back to 0 after Form_Load
  // and then compares it with the saves each way out should cost.
  mutable int saves = 0;
};

// A stand-in window that only records its close handler.
class NamedForm : public QWidget, public Form {
 public:
  NamedForm(std::u16string name, std::vector<std::u16string>& log)
      : name_(std::move(name)), log_(log) {}
  std::u16string FormName() const override { return name_; }
  QWidget& Widget() override { return *this; }
  void Form_QueryUnload() override { log_.push_back(name_); }

 private:
  std::u16string name_;
  // Held by reference, so the caller's vector must outlive every window that logs into it.
  std::vector<std::u16string>& log_;
};

// Copies the names out in the order LoadedForms() gives them. The vector comparison in the test is
// order-sensitive, but no case there expects more than one name to be left.
std::vector<std::u16string> LoadedNames() {
  std::vector<std::u16string> names;
  for (Form* form : LoadedForms())
    names.push_back(form->FormName());
  return names;
}

// What the dialog looked like while it was open, and what the keys did to it.
struct DialogSeen {
  // Stays false if no frm_Version ever turns up, so the test checks it before the other fields,
  // which would then hold only their defaults.
  bool opened = false;
  bool modal = false;
  bool topmost = false;
  bool listed = false;
  QSize size;
  QPoint centre;
  QString title, focus, default_button;
  bool open_after_key = false;
};

// Runs from the ModalWatcher callback while mver_Click() is still blocked in the dialog. It only
// records values and leaves the checks to the test, since a failing QVERIFY in here would return
// from the callback and not from the test.
void ReadDialog(QWidget* widget, DialogSeen& seen, Qt::Key key) {
  auto* dialog = qobject_cast<frm_Version*>(widget);
  if (dialog == nullptr)
    return;
  // Everything is read before the key is sent, because the key may close the dialog and take
  // modality, focus and list entry with it.
  seen.opened = true;
  seen.modal = QApplication::activeModalWidget() == dialog;
  seen.topmost = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  seen.listed = FindLoadedForm(u"frm_Version") == dialog;
  seen.size = dialog->size();
  seen.centre = dialog->geometry().center();
  seen.title = dialog->windowTitle();
  seen.focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
  seen.default_button = dialog->Command1->isDefault() ? dialog->Command1->objectName() : QString();
  if (key == Qt::Key_unknown)
    dialog->close();
  else
    QTest::keyClick(QApplication::focusWidget(), key);
  seen.open_after_key = dialog->isVisible();
  // A dialog that withstood the key, as with Escape, is closed through its OK button. Without this
  // mver_Click() would never return and the test would hang.
  if (seen.open_after_key)
    dialog->Command1->click();
}

}  // namespace

class ShutdownTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { InstallFontSubstitutes(); }
  // Qt Test runs this after each test function, also after one that a failed check left early.
  // Such a test skips its own DestroyAllForms(), and its end-process hook may refer to locals that
  // are gone, so both are cleared here for the next test.
  void cleanup() {
    DestroyAllForms();
    testing::FlushDeletes();
    SetEndProcessHook(nullptr);
  }
  void MenuHoldsItsThreeItemsInOrder();
  void VersionDialogIsModalTopmostAndClosesOnlyByOk();
  void VersionDialogLayoutAndFonts();
  void UnloadFormsExceptComparesNamesExactly();
  void EveryWayOutSavesAsItShould();
  void FailedSaveIsToldBeforeTheWindowCloses();
};

void ShutdownTest::MenuHoldsItsThreeItemsInOrder() {
  // No form may be left from an earlier test. Otherwise the first Load() below would hand back an
  // old menu instead of making one.
  QVERIFY(FindLoadedForm(u"frmMenu") == nullptr);
  frmMenu& menu = frmMenu::Load();
  // Compares addresses: a second Load() must return the same menu, not a second copy.
  QCOMPARE(&frmMenu::Load(), &menu);
  QCOMPARE(menu.windowTitle(), QStringLiteral("Form1"));
  QCOMPARE(menu.mpop->title(), QStringLiteral("mpop"));
  struct Item {
    const char* name;
    const char* caption;
    bool separator;
  };
  const Item kItems[] = {
      {"mver", "バージョン情報", false}, {"sep001", "", true}, {"mend", "終了", false}};
  const QList<QAction*> actions = menu.mpop->actions();
  QCOMPARE(actions.size(), qsizetype(std::size(kItems)));
  for (qsizetype i = 0; i < actions.size(); ++i) {
    QCOMPARE(actions[i]->objectName(), QLatin1String(kItems[i].name));
    QCOMPARE(actions[i]->text(), QString::fromUtf8(kItems[i].caption));
    QCOMPARE(actions[i]->isSeparator(), kItems[i].separator);
    QVERIFY(actions[i]->shortcut().isEmpty());
    // In an action's text Qt takes '&' as the mark of a mnemonic, so this and the empty shortcut
    // together show that the items have no keyboard access of their own.
    QVERIFY(!actions[i]->text().contains(QLatin1Char('&')));
  }
  // Loading the form must not show it; only its popup is meant to be seen.
  QVERIFY(!menu.isVisible());
}

void ShutdownTest::VersionDialogIsModalTopmostAndClosesOnlyByOk() {
  struct Case {
    Qt::Key key;  // Key_unknown: the close box
    bool closes;
  };
  const Case kCases[] = {
      {Qt::Key_Escape, false}, {Qt::Key_Return, true},  {Qt::Key_Enter, true},
      {Qt::Key_Space, true},   {Qt::Key_unknown, true},
  };
  // QFAIL returns only from the lambda, so the loop goes on, but the failure is recorded against
  // this test.
  SetEndProcessHook([] { QFAIL("the dialog ended the process"); });
  frmMenu& menu = frmMenu::Load();
  const QPoint screen_centre = QGuiApplication::primaryScreen()->geometry().center();
  for (const Case& c : kCases) {
    DialogSeen seen;
    {
      // The watcher has to exist before mver_Click(), which does not return while the dialog is
      // open. The inner block ends its life before the results are checked.
      ModalWatcher watcher(ModalWatcher::Dialog, [&](QWidget* w) { ReadDialog(w, seen, c.key); });
      menu.mver_Click();  // returns once the dialog has closed
    }
    testing::FlushDeletes();
    QVERIFY(seen.opened);
    QVERIFY(seen.modal);
    QVERIFY(seen.topmost);
    QVERIFY(seen.listed);
    QCOMPARE(seen.title, QStringLiteral("バージョン情報"));
    // 75 pixels high and what the dictionaries' credit below the notice takes (see
    // VersionDialogLayoutAndFonts).
    QCOMPARE(seen.size.width(), 263);
    QVERIFY(seen.size.height() >= 75 && seen.size.height() <= 150);
    const QMargins frame = WindowFrameMargins(*menu.mpop);
    // geometry() leaves out the window frame, so centring with the frame counted in shifts the
    // inner area a little. The sum of the horizontal and vertical offsets is what is limited: with
    // a frame of 30 at the top and 4 at the left, up to 36 pixels pass.
    QVERIFY((seen.centre - screen_centre).manhattanLength() <= frame.top() + frame.left() + 2);
    QCOMPARE(seen.focus, QStringLiteral("Command1"));
    QCOMPARE(seen.default_button, QStringLiteral("Command1"));
    // The two flags are opposites: Escape has closes == false and must leave the dialog open,
    // while the other four cases must find it hidden.
    QCOMPARE(seen.open_after_key, !c.closes);
    QVERIFY(FindLoadedForm(u"frm_Version") == nullptr);
  }
}

void ShutdownTest::VersionDialogLayoutAndFonts() {
  struct Case {
    const char* name;
    const char* text;
    // In twips, 15 to the pixel. All values divide evenly, so the integer division below loses
    // nothing.
    int left, top, width, height;
    const char* family;  // nullptr: the default font
    double points;
    const char* face;  // the face it resolves to here
  };
  const Case kCases[] = {
      {"Command1", "OK", 3075, 120, 795, 345, nullptr, 0, nullptr},
      {"Image1", "", 180, 240, 480, 480, nullptr, 0, nullptr},
      {"Label3", "ツヅリオン", 840, 240, 2175, 285, "ＭＳ Ｐ明朝", 11.25, "IPAPMincho"},
      {"Label2", "Version 1.0.0", 1515, 525, 1515, 285, "Times New Roman", 9.75,
       "Liberation Serif"},
      {"Label1", "© ツヅリオン開発チーム", 780, 960, 2775, 225, nullptr, 0, nullptr},
  };
  frm_Version dialog;
  for (const Case& c : kCases) {
    auto* widget = dialog.findChild<QWidget*>(QLatin1String(c.name));
    QVERIFY2(widget != nullptr, c.name);
    // Already in pixels, despite the name: Command1's 3075, 120, 795, 345 becomes left 205, top 8,
    // width 53, height 23.
    const QRect twips(c.left / 15, c.top / 15, c.width / 15, c.height / 15);
    if (widget == dialog.Label1) {
      // The credit line may grow downwards to its text's height; the dialog holds it whole.
      QCOMPARE(widget->geometry().topLeft(), twips.topLeft());
      QCOMPARE(widget->width(), twips.width());
      QVERIFY(widget->height() >= std::max(twips.height(), widget->sizeHint().height()));
      // QRect::bottom() is top + height - 1, the last row still covered, hence the strict
      // comparison. A label at 64 that is 15 high has bottom 78 and needs a dialog at least 79
      // high.
      QVERIFY(widget->geometry().bottom() < dialog.height());
    } else {
      QCOMPARE(widget->geometry(), twips);
    }
    // A control lower than its size hint would cut off its text. Image1 is exempt because it shows
    // a picture in a fixed square.
    QVERIFY2(widget->height() >= widget->sizeHint().height() || widget == dialog.Image1, c.name);
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget))
      text = label->text();
    else if (auto* button = qobject_cast<QPushButton*>(widget))
      text = button->text();
    QCOMPARE(text, QString::fromUtf8(c.text));
    if (c.family != nullptr) {
      QCOMPARE(widget->font().family(), QString::fromUtf8(c.family));
      QCOMPARE(widget->font().pointSizeF(), c.points);
      QVERIFY(widget->font().bold());
      // font().family() only repeats the name that was asked for, while QFontInfo tells which face
      // is really used. This relies on the substitutes installed in initTestCase() and on those
      // faces being present on the machine.
      QCOMPARE(QFontInfo(widget->font()).family(), QString::fromUtf8(c.face));
    } else {
      // Controls without a family of their own must carry the dialog's font unchanged; the 0 in
      // their points column is not read.
      QCOMPARE(widget->font(), dialog.font());
      QCOMPARE(QFontInfo(widget->font()).family(), QStringLiteral("IPAPGothic"));
      QCOMPARE(widget->font().pointSizeF(), 9.0);
    }
  }
  QVERIFY(!dialog.Image1->pixmap().isNull());
  // The EDRDG's credit in small type under the notice, whole and inside the dialog, and where the
  // licence is in its tool tip.
  const QLabel* credit = dialog.LabelCredit;
  QVERIFY(credit->text().contains(QStringLiteral("ENAMDICT")));
  QVERIFY(credit->text().contains(QStringLiteral("KANJIDIC")));
  QVERIFY(credit->text().contains(QStringLiteral("Electronic Dictionary Research")));
  QVERIFY(credit->toolTip().contains(QStringLiteral("/usr/share/doc/enamdict")));
  QVERIFY(credit->geometry().top() > dialog.Label1->geometry().bottom());
  QVERIFY(credit->geometry().left() >= 0 && credit->geometry().right() < dialog.width());
  // heightForWidth() gives the height the wrapped text needs at the label's present width, so no
  // line of the credit is cut off.
  QVERIFY(credit->height() >= credit->heightForWidth(credit->width()));
  QVERIFY(credit->geometry().bottom() < dialog.height());
  QVERIFY(credit->font().pointSizeF() < dialog.font().pointSizeF());
  const Qt::WindowFlags flags = dialog.windowFlags();
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
  QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
}

// A name in another case ("form1") or with a trailing blank ("Form1 ") matches no window, so all
// three are unloaded and nothing is left.
void ShutdownTest::UnloadFormsExceptComparesNamesExactly() {
  struct Case {
    const char16_t* keep;
    std::vector<std::u16string> left;
  };
  const Case kCases[] = {
      {u"Form1", {u"Form1"}},
      {u"frmMenu", {u"frmMenu"}},
      {u"frm_Version", {u"frm_Version"}},
      {u"form1", {}},
      {u"Form1 ", {}},
      {u"nobody", {}},
  };
  SetEndProcessHook([] {});
  for (const Case& c : kCases) {
    std::vector<std::u16string> handlers;
    // The pointers are not kept: from here on the windows are reached through the list of loaded
    // forms.
    for (const char16_t* name : {u"Form1", u"frmMenu", u"frm_Version"})
      new NamedForm(name, handlers);
    mod_RGN_UserFunction::UnloadFormsExcept(c.keep);
    testing::FlushDeletes();
    QVERIFY(LoadedNames() == c.left);
    // With "Form1" one window stays and 3 - 1 = 2 handlers must have run; with "nobody" none stays
    // and all 3 must have.
    QCOMPARE(handlers.size(), 3 - c.left.size());  // each unloaded window's handler ran once
    // A window that was kept still refers to handlers, which goes out of scope with this pass, and
    // it would also be counted in the next case.
    DestroyAllForms();
  }
}

void ShutdownTest::EveryWayOutSavesAsItShould() {
  enum Way { CloseBox, CloseBoxAfterPopup, PopupExit, ExitButton };
  struct Case {
    const char* label;
    Way way;
    int saves;
    bool file_written;
  };
  const Case kCases[] = {
      {"close box, popup never opened", CloseBox, 1, true},
      {"close box after the popup was opened", CloseBoxAfterPopup, 1, true},
      {"popup exit", PopupExit, 1, true},
      {"exit button", ExitButton, 0, false},
  };
  const QByteArray kBefore = "[Data]\r\nX=300\r\nY=450\r\nCYOON=0\r\nN=1\r\n";
  // What the moves and ticks below should produce: 150 * 15 = 2250 and 120 * 15 = 1800 twips, with
  // CYOON and N both flipped. Every value differs from kBefore, so a partial save shows up too.
  const QByteArray kAfter = "[Data]\r\nX=2250\r\nY=1800\r\nCYOON=1\r\nN=0\r\n";
  for (const Case& c : kCases) {
    SettingsFolder folder;
    folder.Write(kBefore);
    int ends = 0;
    QByteArray at_end;
    TableFactory factory;
    auto* form = new CountingForm1(factory);
    // Reads the file at the very moment the process would end. A save that came only after that
    // point would leave at_end with the old contents and fail the case.
    SetEndProcessHook([&] {
      ++ends;
      at_end = folder.Read();
    });
    form->Form_Load();
    form->saves = 0;  // the start reads the position too
    form->show();
    form->move(150, 120);
    form->Check1->setChecked(true);
    form->Check2->setChecked(false);

    // Presses the right button on the form and deals with the popup that opens. With a name it
    // clicks that item; with nullptr, or if no such item is found, it closes the menu so that the
    // popup cannot stay open and block the test.
    const auto right_press = [&](const char* choose) {
      ModalWatcher watcher(ModalWatcher::Popup, [choose](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        QAction* item = choose ? menu->findChild<QAction*>(QLatin1String(choose)) : nullptr;
        // actionGeometry() is in the menu's own coordinates, which is what mouseClick() expects
        // for a position in that widget.
        if (item != nullptr)
          QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        else
          menu->close();
      });
      // Sent to the native window rather than to a chosen widget, so Qt itself finds the receiver
      // under the point. windowHandle() is only there once the window has been created, which
      // show() has seen to.
      QTest::mousePress(form->windowHandle(), Qt::RightButton, {}, QPoint(10, 95));
    };
    switch (c.way) {
      case CloseBox:
        form->close();
        break;
      case CloseBoxAfterPopup:
        right_press(nullptr);
        // The dismissed popup leaves frmMenu loaded. The close box must therefore end the process
        // with a second form still in the list, and dismissing the popup must not have ended it
        // already.
        QVERIFY(FindLoadedForm(u"frmMenu") != nullptr);
        QCOMPARE(ends, 0);
        form->close();
        break;
      case PopupExit:
        right_press("mend");
        break;
      case ExitButton:
        QTest::mouseClick(form->Command7, Qt::LeftButton);
        break;
    }
    QVERIFY2(ends == 1, c.label);
    QVERIFY2(form->saves == c.saves, c.label);
    QCOMPARE(at_end, c.file_written ? kAfter : kBefore);

    // Once ended, nothing runs any more: a further close request writes nothing.
    QFile::remove(folder.IniPath());
    // With the file removed, any later write would show by the file coming back. Both a close
    // request and a direct unload are tried.
    form->close();
    UnloadForm(*form);
    testing::FlushDeletes();
    QVERIFY2(!folder.Exists(), c.label);
    QVERIFY2(ends == 1 && form->saves == c.saves, c.label);
    // Comes after the last look at form->saves, because the form is gone from here on.
    DestroyAllForms();
    testing::FlushDeletes();
  }
}

// A save that fails tells the user in one message box, shown while the window is still there,
// naming the file and the system's reason; the old file stays.
void ShutdownTest::FailedSaveIsToldBeforeTheWindowCloses() {
  enum Fault { ReadOnlyFile, ConfigHomeAFile, PathOverPathMax, WriteFailsHalfWay };
  struct Case {
    const char* label;
    Fault fault;
    int error;
  };
  const Case kCases[] = {
      {"read-only settings file", ReadOnlyFile, EACCES},
      // No portable folder, and XDG_CONFIG_HOME a plain file.
      {"XDG_CONFIG_HOME a file", ConfigHomeAFile, ENOTDIR},
      {"path over PATH_MAX", PathOverPathMax, ENAMETOOLONG},
      // What a full disk does to the write.
      {"write fails half way", WriteFailsHalfWay, EIO},
  };
  const QByteArray kBefore = "[Data]\r\nX=300\r\nY=450\r\nCYOON=0\r\nN=1\r\n";
  for (const Case& c : kCases) {
    SettingsFolder folder;
    folder.Write(kBefore);
    const QString base = QFileInfo(folder.IniPath()).path();
    // The path the message should name; the cases that redirect the settings elsewhere replace it.
    QString named = folder.IniPath();
    switch (c.fault) {
      case ReadOnlyFile:
        QFile::setPermissions(folder.IniPath(), QFileDevice::ReadOwner);
        break;
      case ConfigHomeAFile: {
        QFile plain(base + "/plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // Both the program's own folder and the configuration folder are put beneath a plain file.
        // Using a file as a directory is what makes the system answer ENOTDIR.
        OverrideExecutablePath((base + "/plain/bin/tsuzurion").toStdString());
        qputenv("XDG_CONFIG_HOME", (base + "/plain").toLocal8Bit());
        named = base + "/plain/tsuzurion/tsuzurion.ini";
        break;
      }
      case PathOverPathMax: {
        // PATH_MAX letters on top of the base path exceed the limit whatever the temporary folder
        // is called.
        const QString deep = base + "/" + QString(PATH_MAX, QLatin1Char('d'));
        OverrideExecutablePath((deep + "/tsuzurion").toStdString());
        qputenv("XDG_CONFIG_HOME", deep.toLocal8Bit());
        named = deep + "/tsuzurion/tsuzurion.ini";
        break;
      }
      case WriteFailsHalfWay:
        // The hook's false makes the write fail without needing a full disk; the case expects it
        // to be reported as EIO.
        SetPrivateProfileWriteHook([] { return false; });
        break;
    }
    int ends = 0;
    TableFactory factory;
    auto* form = new Form1(factory);
    SetEndProcessHook([&] { ++ends; });
    form->Form_Load();
    form->show();
    form->move(150, 120);

    struct Seen {
      QString text, caption;
      QMessageBox::Icon icon;
      QMessageBox::StandardButtons buttons;
      bool window_shown;
      int ends;
    };
    // A vector rather than one record, so that a second message box would be noticed.
    std::vector<Seen> seen;
    {
      ModalWatcher watcher(ModalWatcher::Dialog, [&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr)
          return;
        // Visibility and end count are copied before OK is clicked, since clicking lets the close
        // go on and changes both.
        seen.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                        form->isVisible(), ends});
        box->button(QMessageBox::Ok)->click();
      });
      form->close();
    }
    // The fault is undone before the checks, because a failing check returns at once and would
    // leave the write hook set for later tests.
    SetPrivateProfileWriteHook({});
    QFile::setPermissions(folder.IniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY2(seen.size() == 1, c.label);
    QCOMPARE(seen[0].icon, QMessageBox::NoIcon);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen[0].caption, QStringLiteral("tsuzurion"));
    QVERIFY2(seen[0].window_shown && seen[0].ends == 0, "before the window closes");
    QVERIFY2(seen[0].text.contains(named), qPrintable(seen[0].text));
    // strerror() returns text in the local encoding, so it is converted the same way before it is
    // looked for in the message.
    QVERIFY2(seen[0].text.contains(QString::fromLocal8Bit(std::strerror(c.error))),
             qPrintable(seen[0].text));
    // A failed save does not keep the program open: once the message is answered, the process
    // still ends, exactly once.
    QCOMPARE(ends, 1);
    QCOMPARE(folder.Read(), kBefore);
    DestroyAllForms();
    testing::FlushDeletes();
  }
}

}  // namespace tsuzurion

// Supplies main() with a QApplication and runs the private slots. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tsuzurion::ShutdownTest)
#include "shutdown_test.moc"
