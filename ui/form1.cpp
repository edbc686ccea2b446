#include "ui/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "dictionary/dictionary.h"
#include "romaji/romaji.h"
#include "ui/command_button.h"
#include "ui/desktop.h"
#include "ui/drag_window.h"
#include "ui/frm_menu.h"
#include "ui/window_procedures.h"

namespace tsuzurion {
namespace {

// X11 keeps window coordinates in 16 bits; a restored position beyond that is clamped there.
constexpr double kMinCoordinate = -32768;
constexpr double kMaxCoordinate = 32767;

QPlainTextEdit* MakePane(QWidget* parent, const QRect& geometry) {
  auto* pane = new QPlainTextEdit(parent);
  pane->setGeometry(geometry);
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pane->setTabChangesFocus(true);
  return pane;
}

QPushButton* MakeButton(QWidget* parent, const char16_t* caption, const QRect& geometry) {
  auto* button = new CommandButton(QString::fromUtf16(caption), parent);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

QCheckBox* MakeCheck(QWidget* parent, const char16_t* caption, const QRect& geometry) {
  auto* check = new QCheckBox(QString::fromUtf16(caption), parent);
  check->setGeometry(geometry);
  // The third state comes only from a hand-edited settings file: once the user clicks the box it
  // is an ordinary two-state box again, so no click ever leads back into the third state.
  QObject::connect(check, &QCheckBox::clicked, check, [check] {
    if (check->checkState() != Qt::PartiallyChecked)
      check->setTristate(false);
  });
  return check;
}

// The frame takes every press on itself, so that none reaches the window body. It is drawn with
// its line through the middle of the caption, so that the check boxes' rows stay clear of it.
class OptionFrame : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRect line = rect().adjusted(0, metrics.height() / 2, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(line);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(line.translated(1, 1));
    const QRect caption(8, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(caption, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
  }
};

int CheckValue(const QCheckBox& check) {
  switch (check.checkState()) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    default:
      return 0;
  }
}

void SetCheckValue(QCheckBox& check, int value) {
  if (value == 2) {
    check.setTristate(true);
    check.setCheckState(Qt::PartiallyChecked);
    return;
  }
  check.setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
}

int PixelsOf(float twips, double twips_per_pixel) {
  const double pixels = std::round(static_cast<double>(twips) / twips_per_pixel);
  if (std::isnan(pixels))
    return 0;
  return static_cast<int>(std::clamp(pixels, kMinCoordinate, kMaxCoordinate));
}

int ButtonNumber(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

int ShiftNumber(Qt::KeyboardModifiers modifiers) {
  return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
         (modifiers & Qt::AltModifier ? 4 : 0);
}

// The styles in the order the box lists them.
struct PassportStyleItem {
  PassportStyle style;
  const char16_t* caption;
};
constexpr PassportStyleItem kPassportStyleItems[] = {
    {PassportStyle::Omit, u"長音を書かない (SATO)"},
    {PassportStyle::Oh, u"OH で書く (SATOH)"},
    {PassportStyle::Keep, u"そのまま (SATOU)"},
};

}  // namespace

Form1::Form1(IFELanguageFactory& factory, NamesSource& names_source)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      factory_(factory),
      names_(names_source) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("ツヅリオン"));
  setWindowIcon(ProgramIcon());
  setFixedSize(TwipsToPixels(7620), TwipsToPixels(6255));
  setFont(ProgramFont());
  MakePanesAndButtons();
  MakeOptions();
  NameControls();
  OrderTabs();
  ConnectCommands();
  ConnectPaneMenus();
  Text1->setFocus();
}

void Form1::MakePanesAndButtons() {
  Text1 = MakePane(this, TwipsRect(0, 0, 7575, 1215));
  Command4 = MakeButton(this, u"▼", TwipsRect(3720, 1320, 375, 255));
  Text2 = MakePane(this, TwipsRect(0, 1680, 7575, 1095));
  Command5 = MakeButton(this, u"▼", TwipsRect(3720, 2880, 375, 255));
  Text3 = MakePane(this, TwipsRect(0, 3240, 7575, 1455));
  Command2 = MakeButton(this, u"Clear", TwipsRect(120, 4800, 1215, 375));
  Command1 = MakeButton(this, u"一括変換", TwipsRect(3240, 4800, 1455, 375));
  Command3 = MakeButton(this, u"結果をｺﾋﾟｰ", TwipsRect(4920, 4800, 1215, 375));
  Command7 = MakeButton(this, u"終了", TwipsRect(6480, 4800, 1095, 375));
}

void Form1::MakeOptions() {
  Frame1 = new OptionFrame(QStringLiteral("オプション"), this);
  Frame1->setGeometry(TwipsRect(0, 5280, 7575, 855));
  Frame1->setFocusPolicy(Qt::NoFocus);
  Check1 = MakeCheck(Frame1, u"長音は子音を重ねる", TwipsRect(240, 240, 2535, 180));
  Check2 = MakeCheck(Frame1, u"Nと子音が続くときはN\u2019とする", TwipsRect(240, 480, 2895, 180));
  // Options beyond the first two take a second column, one row each; passport mode's style box
  // beside its check box is taller than a row, so the frame grows by half a row.
  CheckNames = MakeCheck(Frame1, u"人名・地名として読む", TwipsRect(3480, 240, 2055, 180));
  CheckAscii = MakeCheck(Frame1, u"記号をASCIIに", TwipsRect(5640, 240, 1815, 180));
  CheckAscii->setToolTip(
      QStringLiteral("、。「」『』・ー と全角の空白を , . \" 空白 - 空白 にします。"
                     "ASCII の文字しか受け付けないフォームのために。"));
  CheckPassport = MakeCheck(Frame1, u"パスポート式", TwipsRect(3480, 480, 1455, 180));
  ComboPassport = new QComboBox(Frame1);
  ComboPassport->setGeometry(TwipsRect(4980, 405, 2475, 330));
  for (const PassportStyleItem& item : kPassportStyleItems)
    ComboPassport->addItem(QString::fromUtf16(item.caption));
  ComboPassport->setEnabled(false);
  connect(CheckPassport, &QCheckBox::stateChanged, this, &Form1::ShowPassportMode);
  // 180 twips hold neither the indicator nor a line of text: each box grows about its middle to
  // the taller of the two and a pixel above and below, which keeps the rows 240 twips apart.
  for (QCheckBox* check : {Check1, Check2, CheckNames, CheckAscii, CheckPassport}) {
    const int indicator = check->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, check);
    GrowAboutMiddle(*check, std::max(indicator, check->fontMetrics().height()) + 2);
  }
}

void Form1::NameControls() {
  const struct {
    QWidget* widget;
    const char* name;
  } names[] = {{Text1, "Text1"},
               {Command4, "Command4"},
               {Text2, "Text2"},
               {Command5, "Command5"},
               {Text3, "Text3"},
               {Command2, "Command2"},
               {Command1, "Command1"},
               {Command3, "Command3"},
               {Command7, "Command7"},
               {Frame1, "Frame1"},
               {Check1, "Check1"},
               {Check2, "Check2"},
               {CheckNames, "CheckNames"},
               {CheckAscii, "CheckAscii"},
               {CheckPassport, "CheckPassport"},
               {ComboPassport, "ComboPassport"}};
  for (const auto& n : names)
    n.widget->setObjectName(QLatin1String(n.name));
}

void Form1::OrderTabs() {
  QWidget* const tab_order[] = {Text1,      Text2,      Command1,      Text3,         Command2,
                                Command3,   Command4,   Command5,      Check1,        Check2,
                                CheckNames, CheckAscii, CheckPassport, ComboPassport, Command7};
  for (size_t i = 1; i < std::size(tab_order); ++i)
    setTabOrder(tab_order[i - 1], tab_order[i]);
}

void Form1::ConnectCommands() {
  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
  connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
  // The options this program added change the result at once; the first two wait for a command.
  connect(CheckNames, &QCheckBox::stateChanged, this, &Form1::RomanizeAgain);
  connect(CheckAscii, &QCheckBox::stateChanged, this, &Form1::RomanizeAgain);
  connect(CheckPassport, &QCheckBox::stateChanged, this, &Form1::RomanizeAgain);
  connect(ComboPassport, &QComboBox::currentIndexChanged, this, &Form1::RomanizeAgain);
}

void Form1::ConnectPaneMenus() {
  Text2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Text2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const std::unique_ptr<QMenu> menu(ReadingPaneMenu(at));
    menu->exec(Text2->viewport()->mapToGlobal(at));
  });
  Text1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Text1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const std::unique_ptr<QMenu> menu(InputPaneMenu(at));
    menu->exec(Text1->viewport()->mapToGlobal(at));
  });
}

// Start-up: places the window from the settings and loads the user dictionary.
void Form1::Form_Load() {
  RestoreWindowSettings(*this, ScreenMetricsOf(*this), VisibleAreasOf(*this));
  // The romanization table is constant data (romaji/romaji.h): nothing to fill.
  dictionary_ = std::make_shared<const UserDictionary>(LoadUserDictionary());
}

// Closing the main window: saves the settings, unloads the other windows, ends.
void Form1::Form_QueryUnload() {
  // The old file stays whole when the save fails; the user learns that this one was not kept.
  if (const std::optional<SettingsSaveProblem> problem = SaveWindowSettings(*this))
    ShowMessage(SaveProblemMessage(*problem), kMessageCaption);
  mod_RGN_UserFunction::UnloadFormsExcept(u"Form1");
  EndProcess();
}

// A press on the window body: the right button opens the popup menu, the left moves.
void Form1::Form_MouseDown(int Button, int /*Shift*/, float /*X*/, float /*Y*/) {
  if (Button == 2) {
    frmMenu& menu = frmMenu::Load();
    menu.ShowPopup();
  }
  if (Button == 1)
    mod_RGN_UserFunction::DragWindow(*this);
}

// Batch conversion: the 一括変換 button (input pane to reading and result panes).
void Form1::Command1_Click() {
  RunLong(BatchConvert);
}

// The Clear button: empties the three panes.
void Form1::Command2_Click() {
  kept_ = {};
  ShowDoubts({});
  Text1->setPlainText(QString());
  Text2->setPlainText(QString());
  Text3->setPlainText(QString());
}

// The 結果をｺﾋﾟｰ button: copies the result pane to the clipboard.
void Form1::Command3_Click() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  const QString text = Text3->toPlainText();
  if (!text.isEmpty())
    clipboard->setText(text);
}

// Reading only: the upper ▼ button (input pane to reading pane).
void Form1::Command4_Click() {
  RunLong(ReadingOnly);
}

// The lower ▼ button: romanizes the reading pane into the result pane.
void Form1::Command5_Click() {
  RomanizeReadingPane(*this);
}

// The 終了 button: ends the process at once, without saving.
void Form1::Command7_Click() {
  EndProcess();
}

int Form1::AsciiValue() const {
  return CheckAscii->isChecked() ? 1 : 0;
}

void Form1::SetAsciiValue(int value) {
  CheckAscii->setChecked(value == 1);
}

float Form1::Left() const {
  return static_cast<float>(x() * TwipsPerPixelX(*this));
}

float Form1::Top() const {
  return static_cast<float>(y() * TwipsPerPixelY(*this));
}

float Form1::OuterWidth() const {
  return static_cast<float>(OuterSize().width() * TwipsPerPixelX(*this));
}

float Form1::OuterHeight() const {
  return static_cast<float>(OuterSize().height() * TwipsPerPixelY(*this));
}

void Form1::SetLeft(float twips) {
  move(PixelsOf(twips, TwipsPerPixelX(*this)), y());
}

void Form1::SetTop(float twips) {
  move(x(), PixelsOf(twips, TwipsPerPixelY(*this)));
}

int Form1::Check1Value() const {
  return CheckValue(*Check1);
}

int Form1::Check2Value() const {
  return CheckValue(*Check2);
}

void Form1::SetCheck1Value(int value) {
  SetCheckValue(*Check1, value);
}

void Form1::SetCheck2Value(int value) {
  SetCheckValue(*Check2, value);
}

int Form1::PassportValue() const {
  return CheckValue(*CheckPassport);
}

PassportStyle Form1::PassportStyleValue() const {
  const int index = ComboPassport->currentIndex();
  return index >= 0 && index < static_cast<int>(std::size(kPassportStyleItems))
             ? kPassportStyleItems[index].style
             : PassportStyle::Omit;
}

void Form1::SetPassportValue(int value) {
  SetCheckValue(*CheckPassport, value);
}

void Form1::SetPassportStyleValue(PassportStyle style) {
  for (size_t i = 0; i < std::size(kPassportStyleItems); ++i) {
    if (kPassportStyleItems[i].style == style)
      ComboPassport->setCurrentIndex(static_cast<int>(i));
  }
}

void Form1::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // Presses a control let through (a right press on a button, say) are not the body's.
  if (childAt(at) != nullptr || !rect().contains(at)) {
    event->ignore();
    return;
  }
  event->accept();
  const int button = ButtonNumber(event->button());
  if (button == 0)
    return;
  if (button == 1)
    NoteDragPress(event->globalPosition().toPoint());
  Form_MouseDown(button, ShiftNumber(event->modifiers()),
                 static_cast<float>(at.x() * TwipsPerPixelX(*this)),
                 static_cast<float>(at.y() * TwipsPerPixelY(*this)));
}

void Form1::closeEvent(QCloseEvent* event) {
  // Closing is never refused, but it is the unload, not Qt, that ends the window.
  event->ignore();
  UnloadForm(*this);
}

int Form1::NamesValue() const {
  return CheckNames->isChecked() ? 1 : 0;
}

void Form1::SetNamesValue(int value) {
  CheckNames->setChecked(value == 1);
}

void Form1::ShowPassportMode() {
  const bool on = CheckPassport->checkState() == Qt::Checked;
  ComboPassport->setEnabled(on);
  // Passport mode spells long vowels and N its own way: the two boxes keep their values for when
  // it is off again.
  const struct {
    QCheckBox* check;
    const char16_t* why;
  } ignored[] = {
      {Check1, u"パスポート式では使いません。長音はパスポート式の書き方 (右の欄) で書きます。"},
      {Check2, u"パスポート式では使いません。パスポートの綴りには N\u2019 を書きません。"},
  };
  for (const auto& [check, why] : ignored) {
    check->setEnabled(!on);
    check->setToolTip(on ? QString::fromUtf16(why) : QString());
  }
}

void Form1::RomanizeAgain() {
  if (!Text2->toPlainText().isEmpty())
    Command5_Click();
}

QSize Form1::OuterSize() const {
  return size().grownBy(WindowFrameMargins(*this));
}

}  // namespace tsuzurion
