/*
 * Holds what the program prints about itself: a fixed help text, a version text built on request,
 * and a listing of the places where the user dictionary is looked for. The help and version texts
 * are the same on every machine for a given build, while the listing asks the settings code for
 * the places and tests them as it prints. Nothing here reads options or keeps state between calls,
 * so the functions can be called in any order. The help text repeats defaults and rules that other
 * code carries out, so a change there needs a change here too.
 */
#include "cli/usage.h"

#include <ostream>
#include <string>

#include "settings/locations.h"

namespace tsuzurion {
namespace {

// The credit the EDRDG's licence asks for the dictionaries names mode reads.
constexpr char kDictionaryCredit[] =
    "Names mode reads ENAMDICT and KANJIDIC, the property of the\n"
    "Electronic Dictionary Research and Development Group,\n"
    "used in conformance with the Group's licence (CC BY-SA 3.0).\n";

}  // namespace

// One string made of adjacent literals, which the language joins without adding anything between
// them. A line of help therefore ends where a literal has \n, not where the source line ends:
// "romaji " followed by "column\n" prints as one line, split to keep the source narrow. Dropping a
// \n would run two lines of help together. The const array is visible to other files because the
// included header declares it extern; without that declaration a const at namespace scope would be
// private to this file. Each entry gives Japanese first and then English, so edit both halves
// together.
const char kUsage[] =
    "使い方 / Usage:\n"
    "  tsuzurion-cli romaji  [--long-vowel] [--n-apostrophe] [--passport[=STYLE]]\n"
    "                        [書式オプション] [共通オプション] [FILE]\n"
    "  tsuzurion-cli reading [--names] [--guess-unread] [共通オプション] [FILE]\n"
    "  tsuzurion-cli convert [--long-vowel] [--n-apostrophe] [--passport[=STYLE]] [--names]\n"
    "                        [--guess-unread]\n"
    "                        [--lines [--alternatives] | --csv [CSV オプション]]\n"
    "                        [--jobs N] [書式オプション] [共通オプション] [FILE]\n"
    "  tsuzurion-cli check-dictionary [FILE]\n"
    "\n"
    "  romaji   標準入力のよみ（ひらがな）をローマ字にします。\n"
    "           Romanizes a hiragana reading from standard input.\n"
    "  reading  標準入力の日本語のよみを出力します。\n"
    "           Writes the hiragana reading of Japanese text.\n"
    "  convert  標準入力の日本語をローマ字にします（一括変換）。\n"
    "           Converts Japanese text to romaji.\n"
    "  check-dictionary  辞書ファイル（既定は user.txt）の読まれ方を行ごとに示します。\n"
    "           Lists what the loader makes of a dictionary file, line by line.\n"
    "\n"
    "  --long-vowel      長音は子音を重ねる / a long-vowel mark repeats the letter before it\n"
    "  --n-apostrophe    Nと子音が続くときはN’とする / write N' before a vowel\n"
    "  --passport[=STYLE] パスポート式: 長音の O・U を語ごとに決めて書かない（井上 INOUE、\n"
    "                    佐藤 SATO、妹尾 SENOO）。ー は落とし N' は使わない。STYLE は omit\n"
    "                    （既定: SATO, ONO）、oh（SATOH, OHNO）、keep（SATOU, OONO） /\n"
    "                    passport spelling: long O and U decided per word; STYLE omit\n"
    "                    (default), oh or keep\n"
    "  --lines           1 行ずつ変換し「入力<TAB>よみ<TAB>ローマ字」を出力 /\n"
    "                    convert each line alone, writing input<TAB>reading<TAB>romaji\n"
    "  --csv             CSV (RFC 4180) の 1 列を変換し、よみとローマ字の列を足して出力 /\n"
    "                    convert one column of a CSV file, appending a reading and a romaji "
    "column\n"
    "  --names           人名・地名として読む（1 行を 1 つの名前として） /\n"
    "                    read each line as a name of a person or place, as registered\n"
    "  --guess-unread    読めない漢字の読みを KANJIDIC の音訓から推測する（--names では常に。\n"
    "                    標準エラーに「推測」、状態の列に guessed） / guess a reading from\n"
    "                    KANJIDIC for kanji nothing reads (always with --names)\n"
    "  --alternatives    （--names と）ほかの読みを「/」区切りで出力（--lines は 4 列目、--csv は\n"
    "                    最後の列） / (with --names) other readings, best first: --lines in a\n"
    "                    4th column, --csv in a last column\n"
    "  --jobs N          --lines と --csv を N 個の処理で並行して変換（既定: CPU の数） /\n"
    "                    convert --lines and --csv on N workers (default: the number of cores)\n"
    "  --max-record MIB  --lines と romaji の 1 行、--csv の 1 レコードの上限（既定: 64 MiB） /\n"
    "                    the longest line of --lines or romaji, or record of --csv (default:\n"
    "                    64 MiB)\n"
    "\n"
    "書式オプション（ユーザー辞書と半角化のあとに） / romaji style, applied last:\n"
    "  --case upper|title     大文字（既定: SATO TARO）か語頭だけ大文字（Sato Taro） /\n"
    "                         upper case (default) or title case\n"
    "  --order family-given|given-family  （--names と）姓名の順（既定: 姓 名） /\n"
    "                         (with --names) the order of family and given name\n"
    "  --spaced               単語の間に空白（東京都に行きました → TOUKYOUTO NI IKIMASHITA）。\n"
    "                         --passport と --names は自分の空白のまま / a blank between words;\n"
    "                         passport and names mode keep their own blanks\n"
    "  --ascii                記号を ASCII に: 、→,  。→.  「」『』→\"  ・→空白  ー→- /\n"
    "                         Japanese marks as ASCII, for forms that accept only ASCII\n"
    "\n"
    "CSV オプション / CSV options:\n"
    "  --no-header            1 行目も見出しでなくデータ / the first record is data, not a header\n"
    "  --column NAME|NUMBER   変換する列（既定: 1 列目） / the column to convert (default: the "
    "first)\n"
    "  --reading-column NAME  よみの列の見出し（既定: よみ） / header of the reading column\n"
    "  --romaji-column NAME   ローマ字の列の見出し（既定: ローマ字） / header of the romaji "
    "column\n"
    "  --kana-column NAME|NUMBER  "
    "よみをこの列（フリガナ）から取り、漢字から推測しない。カタカナ・\n"
    "                         ひらがな、全角・半角、空白入りのまま。--passport の長音は漢字の列の\n"
    "                         解析がよみと合う語ではその語の区切りで、ほかはかなの規則で決める。\n"
    "                         空の欄は推測する（例: 氏名 大谷翔平・フリガナ オオタニ ショウヘイ →\n"
    "                         OTANI SHOHEI） / take the reading from this column (katakana or\n"
    "                         hiragana, full- or half-width, with blanks) instead of guessing\n"
    "  --check-kana           （--kana-column と）推測のまま、ファイルのかなと違う行の状態の列を\n"
    "                         kana-differs にする（空白・かなの字形は見ない） / keep the guess "
    "and\n"
    "                         mark rows whose kana differ from the file's as kana-differs\n"
    "  --name-columns[=FAMILY,GIVEN]  （--names と）ローマ字を姓と名の 2 列に（見出しの既定:\n"
    "                         姓ローマ字,名ローマ字。名前が 1 つの欄は前の列に） / (with --names)\n"
    "                         the romaji as two columns, family and given name\n"
    "  --reading-output hiragana|katakana  よみの列の文字（既定: hiragana。katakana で全角\n"
    "                         カタカナのフリガナ列に。--lines でも） / the reading column's kana\n"
    "  --columns LIST         足す列とその順（reading,romaji,status,alternatives から。既定:\n"
    "                         reading,romaji と --status-column の status。alternatives は\n"
    "                         --names と、見出し ほかの読み） / the appended columns, in order\n"
    "  --status-column[=NAME] 状態の列を足す（空 / unread-kanji / no-reading / alternatives /\n"
    "                         kana-differs / error / guessed（--guess-unread で推測した読み）。\n"
    "                         --names では alternatives の代わりに、\n"
    "                         読みが確かでない行に check、推測した読みに guessed; 見出しの既定:\n"
    "                         状態） / append a status column (with --names: check where the\n"
    "                         reading is uncertain, guessed where it was guessed)\n"
    "  --encoding utf-8|cp932 入力の文字コード（既定: UTF-8 として正しければ UTF-8、でなければ "
    "CP932） /\n"
    "                         input encoding (default: UTF-8 if the input is valid UTF-8, else "
    "CP932)\n"
    "  --output-encoding utf-8|cp932  出力の文字コード（既定: 入力と同じ） / output encoding\n"
    "  --on-error stop|skip|keep  壊れたレコードで止まる（既定、終了状態 "
    "2）・飛ばす・変換せずに書く\n"
    "                         (状態 1) / at a bad record: stop (default, status 2), skip it, or\n"
    "                         write it unconverted (status 1)\n"
    "  --bom, --no-bom        UTF-8 の出力に BOM を付ける・付けない（既定: 入力に BOM があるか、\n"
    "                         CP932 の入力を --output-encoding utf-8 で書くとき付ける） /\n"
    "                         force a UTF-8 byte-order mark on or off (default: when the input\n"
    "                         had one, or was CP932 written as UTF-8 on request, as Excel needs)\n"
    "\n"
    "共通オプション / Common options:\n"
    "  --input FILE      標準入力の代わりに FILE を読む（オプションのあとの FILE も同じ） /\n"
    "                    read FILE instead of standard input (so does a FILE after the options)\n"
    "  --output FILE     標準出力の代わりに FILE に書く。最後まで変換できたときだけ置き換える\n"
    "                    / write FILE instead of standard output, replacing it only when the\n"
    "                    run completes (status 0 or 1)\n"
    "  --quiet           進み具合を表示しない / no progress bar on the terminal\n"
    "  --dictionary FILE user.txt の代わりに FILE を使う / use FILE instead of user.txt\n"
    "  --no-dictionary   ユーザー辞書を使わない / use no user dictionary\n"
    "  --help            この説明 / this help\n"
    "  --paths           ユーザー辞書を探す場所 / where the user dictionary is looked for\n"
    "  --version         バージョン / version\n"
    "\n"
    "入出力は UTF-8 です（--csv は上のとおり）。Input and output are UTF-8 (--csv: see above).\n"
    "The user dictionary is the first of: --dictionary FILE, user.txt beside the executable,\n"
    "$XDG_CONFIG_HOME/tsuzurion/user.txt (~/.config/tsuzurion/user.txt when XDG_CONFIG_HOME is\n"
    "unset). On a terminal, --lines and --csv show a progress bar when the input is a file.\n"
    "Exit status: 0 ok, 1 a piece had no reading, a kanji was left unread, a dictionary entry\n"
    "was stopped, or a bad CSV record was skipped or kept, 2 usage, input or output error, 3 the\n"
    "reading service could not start.\n";

// The program name, TSUZURION_VERSION and the line end are joined while compiling, so the macro
// has to expand to a string literal; a bare number or identifier would not compile. If it were
// "X", the result would be "tsuzurion-cli X", a line end, and then the three lines of credit.
std::string VersionText() {
  // The first part is wrapped in std::string because + cannot join two character arrays. The
  // credit brings its own line ends, so nothing is added after it.
  return std::string("tsuzurion-cli " TSUZURION_VERSION "\n") + kDictionaryCredit;
}

// Prints the candidates in the order UserDictionaryPlaces returns them and marks the first that
// exists. The mark rests on existence alone: no dictionary is loaded or parsed here. The places
// are tested when this runs, so the answer describes the disk at that moment. Places that do not
// exist are listed as well, which shows the user where a user.txt could be put.
void WritePaths(std::ostream& out) {
  out << "ユーザー辞書を探す場所 / user dictionary, looked for in this order:\n";
  bool found = false;
  for (const std::string& place : UserDictionaryPlaces()) {
    // `found` still holds the result of the earlier places here, so a later file cannot be marked
    // once one has been. The && also skips the existence test from then on.
    const bool used = !found && CurrentLocationSystem().Exists(place);
    // Keeps `found` true once set. With three places of which the second and third exist, `used`
    // goes false, true, false and `found` goes false, true, true, so the second line alone carries
    // the mark. Assigning `used` by itself would lose the hit on the third pass and mark a fourth
    // place that exists.
    found = found || used;
    // The parentheses are needed because << binds tighter than ?:.
    out << "  " << place << (used ? "  (使用中 / in use)" : "") << '\n';
  }
  // Also reached when the list of places is empty, as the loop then leaves `found` false.
  if (!found)
    out << "  (どこにもありません / none found)\n";
  // The folder is optional: when ConfigFolder gives none, the line is left out instead of being
  // printed with an empty path. The two literals before the path join into one label.
  if (const auto config = ConfigFolder())
    out << "設定フォルダ（実行ファイルのフォルダに書けないとき） / settings folder when the "
           "executable's folder is read-only: "
        << *config << '\n';
}

}  // namespace tsuzurion
