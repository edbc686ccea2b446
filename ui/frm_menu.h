// frmMenu, the hidden window that owns the main window's popup menu (version information and
// exit), and frm_Version, the modal version dialog.
#pragma once

#include <QDialog>
#include <QWidget>

#include "ui/forms.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace tsuzurion {

// The hidden window that owns the popup menu of the main window.
class frmMenu : public QWidget, public Form {
  Q_OBJECT

 public:
  // The loaded frmMenu, loaded (hidden) on first use.
  static frmMenu& Load();

  std::u16string FormName() const override { return u"frmMenu"; }
  QWidget& Widget() override { return *this; }
  void Form_QueryUnload() override;

  // Shows mpop's items at the pointer and returns when the menu has closed.
  void ShowPopup();

  void mver_Click();
  void mend_Click();

  QMenu* mpop;
  QAction* mver;
  QAction* sep001;
  QAction* mend;

 private:
  frmMenu();
};

// The version dialog: name, version and notices, closed with OK.
class frm_Version : public QDialog, public Form {
  Q_OBJECT

 public:
  frm_Version();

  std::u16string FormName() const override { return u"frm_Version"; }
  QWidget& Widget() override { return *this; }
  void Form_Load();
  void Command1_Click();

  QPushButton* Command1;
  QLabel* Image1;
  QLabel* Label3;
  QLabel* Label2;
  QWidget* Line1;
  QLabel* Label1;
  QLabel* LabelCredit;  // the credit of the names dictionaries

 public slots:
  // The dialog has no cancel button: Esc does nothing.
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The constructor's steps: the icon, name and version; the notice and the dictionaries' credit
  // under it, the dialog growing to hold them; the controls' names.
  void MakeNameAndVersion();
  void MakeNoticeAndCredit();
  void NameControls();
};

}  // namespace tsuzurion
