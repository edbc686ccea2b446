#include "ui/frm_menu.h"

#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "ui/command_button.h"
#include "ui/desktop.h"
#include "ui/window_procedures.h"

namespace tsuzurion {
namespace {

// Names mode reads the EDRDG's files, whose licence asks for their credit where the program
// shows its own; the tool tip says where their licence and documentation are.
constexpr char kDictionaryCredit[] =
    "人名・地名は ENAMDICT、漢字の読みは KANJIDIC による（© Electronic Dictionary Research and "
    "Development Group、CC BY-SA 3.0）";
constexpr char kDictionaryLicences[] =
    "ENAMDICT と KANJIDIC の使用許諾と説明: /usr/share/doc/enamdict/、/usr/share/doc/kanjidic/"
    "\nhttps://www.edrdg.org/edrdg/licence.html";
constexpr double kCreditPoints = 7.5;

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// The engraved separator: three horizontal lines from just left of the dialog to far past its
// right edge, drawn in order (white, window-text colour at double width, white).
class EngravedLine : public QWidget {
 public:
  explicit EngravedLine(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    struct Stroke {
      int x1, y, x2;
      bool white;
      int width;
    };
    const Stroke strokes[] = {
        {-135, 870, 10330, true, 1}, {-45, 885, 10330, false, 2}, {-60, 870, 10330, true, 1}};
    QPainter painter(this);
    for (const Stroke& s : strokes) {
      const QColor colour = s.white ? QColor(Qt::white) : palette().color(QPalette::WindowText);
      const int y = TwipsToPixels(s.y);
      painter.fillRect(
          QRect(QPoint(TwipsToPixels(s.x1), y), QPoint(TwipsToPixels(s.x2), y + s.width - 1)),
          colour);
    }
  }
};

}  // namespace

frmMenu& frmMenu::Load() {
  if (Form* loaded = FindLoadedForm(u"frmMenu"))
    return static_cast<frmMenu&>(*loaded);
  return *new frmMenu();
}

frmMenu::frmMenu() : QWidget(nullptr, Qt::Tool) {
  setObjectName(QStringLiteral("frmMenu"));
  setWindowTitle(QStringLiteral("Form1"));
  setAttribute(Qt::WA_DontShowOnScreen);
  resize(TwipsToPixels(1620), TwipsToPixels(75));

  mpop = new QMenu(QStringLiteral("mpop"), this);
  mpop->setObjectName(QStringLiteral("mpop"));
  mver = mpop->addAction(QStringLiteral("バージョン情報"));
  mver->setObjectName(QStringLiteral("mver"));
  sep001 = mpop->addSeparator();
  sep001->setObjectName(QStringLiteral("sep001"));
  mend = mpop->addAction(QStringLiteral("終了"));
  mend->setObjectName(QStringLiteral("mend"));
  connect(mver, &QAction::triggered, this, &frmMenu::mver_Click);
  connect(mend, &QAction::triggered, this, &frmMenu::mend_Click);
}

// Closing the menu window: unloads the other windows and ends the process.
void frmMenu::Form_QueryUnload() {
  mod_RGN_UserFunction::UnloadFormsExcept(u"frmMenu");
  EndProcess();
}

void frmMenu::ShowPopup() {
  mpop->exec(QCursor::pos());
}

// The バージョン情報 menu item: shows the version dialog.
void frmMenu::mver_Click() {
  auto* dialog = new frm_Version();
  CenterOnScreen(*dialog);
  dialog->exec();
}

// The 終了 menu item: ends the program.
void frmMenu::mend_Click() {
  UnloadForm(*this);
  EndProcess();
}

frm_Version::frm_Version()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("frm_Version"));
  setWindowTitle(QStringLiteral("バージョン情報"));
  setWindowIcon(ProgramIcon());
  setFixedSize(TwipsToPixels(3945), TwipsToPixels(1125));
  setFont(ProgramFont());
  setModal(true);

  Command1 = new CommandButton(QStringLiteral("OK"), this);
  Command1->setGeometry(TwipsRect(3075, 120, 795, 345));
  Command1->setDefault(true);
  MakeNameAndVersion();
  MakeNoticeAndCredit();
  Line1 = new EngravedLine(this);
  Line1->setGeometry(rect());
  Line1->lower();
  NameControls();
  connect(Command1, &QPushButton::clicked, this, &frm_Version::Command1_Click);
  Command1->setFocus();
  Form_Load();
}

void frm_Version::MakeNameAndVersion() {
  Image1 = MakeLabel(this, QString(), TwipsRect(180, 240, 480, 480));
  Image1->setPixmap(ProgramIcon().pixmap(32, 32));

  Label3 = MakeLabel(this, QStringLiteral("ツヅリオン"), TwipsRect(840, 240, 2175, 285));
  QFont name_font(QStringLiteral("ＭＳ Ｐ明朝"));
  name_font.setPointSizeF(11.25);
  name_font.setBold(true);
  Label3->setFont(name_font);

  Label2 = MakeLabel(this, QStringLiteral("Version " TSUZURION_VERSION),
                     TwipsRect(1515, 525, 1515, 285));
  QFont version_font(QStringLiteral("Times New Roman"));
  version_font.setPointSizeF(9.75);
  version_font.setBold(true);
  Label2->setFont(version_font);
}

void frm_Version::MakeNoticeAndCredit() {
  Label1 =
      MakeLabel(this, QStringLiteral("© ツヅリオン開発チーム"), TwipsRect(780, 960, 2775, 225));
  // The last row reaches below the dialog's 1125 twips: the label takes the height its text
  // needs.
  const QRect notice = Label1->geometry();
  Label1->setGeometry(
      notice.adjusted(0, 0, 0, std::max(0, Label1->sizeHint().height() - notice.height())));
  // Under it the dictionaries' credit, in small type across the dialog; the dialog grows by what
  // that takes, plus a margin as wide as the one above it.
  LabelCredit = new QLabel(QString::fromUtf8(kDictionaryCredit), this);
  LabelCredit->setWordWrap(true);
  LabelCredit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont credit_font = font();
  credit_font.setPointSizeF(kCreditPoints);
  LabelCredit->setFont(credit_font);
  const int credit_left = TwipsToPixels(180);
  const int credit_width = width() - 2 * credit_left;
  LabelCredit->setGeometry(credit_left, Label1->geometry().bottom() + 1 + TwipsToPixels(45),
                           credit_width, LabelCredit->heightForWidth(credit_width));
  LabelCredit->setToolTip(QString::fromUtf8(kDictionaryLicences));
  setFixedHeight(std::max(height(), LabelCredit->geometry().bottom() + 1 + TwipsToPixels(60)));
}

void frm_Version::NameControls() {
  const struct {
    QObject* object;
    const char* name;
  } names[] = {{Command1, "Command1"},      {Image1, "Image1"}, {Label3, "Label3"},
               {Label2, "Label2"},          {Line1, "Line1"},   {Label1, "Label1"},
               {LabelCredit, "LabelCredit"}};
  for (const auto& n : names)
    n.object->setObjectName(QLatin1String(n.name));
}

// Opening the version dialog: keeps it above the other windows.
void frm_Version::Form_Load() {
  SetTopmost(*this);
}

// The OK button: closes the version dialog.
void frm_Version::Command1_Click() {
  UnloadForm(*this);
}

void frm_Version::closeEvent(QCloseEvent* event) {
  event->accept();
  UnloadForm(*this);
}

}  // namespace tsuzurion
