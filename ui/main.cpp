// ツヅリオン: the window program.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/mecab_reading.h"
#include "ui/close_requests.h"
#include "ui/desktop.h"
#include "ui/form1.h"
#include "ui/translation.h"

namespace {

constexpr char kHelp[] =
    "使い方 / Usage: tsuzurion [--help | --version]\n"
    "\n"
    "漢字かな交じりの日本語を\n"
    "ヘボン式の大文字ローマ字に変換するウィンドウを開きます。\n"
    "Opens the window that turns Japanese text into upper-case Hepburn romaji.\n"
    "\n"
    "  --help     この説明 / this help\n"
    "  --version  バージョン / version\n"
    "\n"
    "設定ファイル / settings file: tsuzurion.ini beside the executable when that folder is\n"
    "writable or the file already stands there (portable mode); otherwise\n"
    "$XDG_CONFIG_HOME/tsuzurion/tsuzurion.ini (~/.config/tsuzurion/tsuzurion.ini), made on the\n"
    "first save. ユーザー辞書 / user dictionary: user.txt beside the executable, else\n"
    "$XDG_CONFIG_HOME/tsuzurion/user.txt; read once at start. `tsuzurion-cli --paths` lists\n"
    "the places.\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("tsuzurion " TSUZURION_VERSION
               "\n"
               "Names mode reads ENAMDICT and KANJIDIC, the property of the\n"
               "Electronic Dictionary Research and Development Group,\n"
               "used in conformance with the Group's licence (CC BY-SA 3.0).\n",
               stdout);
    return 0;
  }
  QApplication app(argc, argv);
  tsuzurion::InstallQtTranslation(app);
  // Only EndProcess ends the program: a hidden window never quits it.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(tsuzurion::ProgramIcon());
  tsuzurion::InstallFontSubstitutes();

  // Loads nothing yet: the dictionary is read at the first conversion, the variant kanji tables
  // at the first character it leaves unread.
  const auto factory = tsuzurion::MakeMeCabFactory();
  auto* form = new tsuzurion::Form1(*factory);
  form->Form_Load();
  form->show();
  tsuzurion::InstallCloseRequests(*form);

  try {
    const int status = QApplication::exec();
    tsuzurion::DestroyAllForms();
    return status;
  } catch (const std::bad_alloc&) {
    // Said without allocating; the settings file was written through a temporary one, if at all.
    std::fputs("tsuzurion: メモリが足りません (out of memory)\n", stderr);
    return 2;
  }
}
