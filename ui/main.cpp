// ツヅリオン: the window program.
#include <QApplication>

#include "platform/mecab_reading.h"
#include "ui/close_requests.h"
#include "ui/desktop.h"
#include "ui/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Only EndProcess ends the program: a hidden window never quits it.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(tsuzurion::ProgramIcon());
  tsuzurion::InstallFontSubstitutes();

  // Loads nothing yet: the dictionary is read at the first conversion.
  const auto factory = tsuzurion::MakeMeCabFactory();
  auto* form = new tsuzurion::Form1(*factory);
  form->Form_Load();
  form->show();
  tsuzurion::InstallCloseRequests(*form);

  const int status = QApplication::exec();
  tsuzurion::DestroyAllForms();
  return status;
}
