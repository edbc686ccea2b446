#include "cli/cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "cli/batch.h"
#include "cli/progress.h"
#include "cli/stream_io.h"

#include "cli/check_dictionary.h"
#include "dictionary/dictionary.h"
#include "platform/executable_path.h"
#include "reading/converter.h"
#include "reading/names_source.h"
#include "reading/passport.h"
#include "romaji/output_style.h"
#include "romaji/romaji.h"
#include "settings/locations.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

// The credit the EDRDG's licence asks for the dictionaries names mode reads.
constexpr char kDictionaryCredit[] =
    "Names mode reads ENAMDICT and KANJIDIC, the property of the\n"
    "Electronic Dictionary Research and Development Group,\n"
    "used in conformance with the Group's licence (CC BY-SA 3.0).\n";

}  // namespace
namespace {

constexpr char kUsage[] =
    "使い方 / Usage:\n"
    "  tsuzurion-cli romaji  [--long-vowel] [--n-apostrophe] [--passport[=STYLE]]\n"
    "                        [書式オプション] [共通オプション] [FILE]\n"
    "  tsuzurion-cli reading [--names] [共通オプション] [FILE]\n"
    "  tsuzurion-cli convert [--long-vowel] [--n-apostrophe] [--passport[=STYLE]] [--names]\n"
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
    "  --alternatives    （--lines --names と）ほかの読みを 4 列目に「/」区切りで出力 /\n"
    "                    (with --lines --names) other readings, best first, in a 4th column\n"
    "  --jobs N          --lines と --csv を N 個の処理で並行して変換（既定: CPU の数） /\n"
    "                    convert --lines and --csv on N workers (default: the number of cores)\n"
    "  --max-record MIB  --lines の 1 行、--csv の 1 レコードの上限（既定: 64 MiB） /\n"
    "                    the longest line of --lines or record of --csv (default: 64 MiB)\n"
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
    "                         kana-differs / error; 見出しの既定: 状態） / append a status column\n"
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

enum class Subcommand { Romaji, Reading, Convert };

struct Options {
  Subcommand subcommand = Subcommand::Romaji;
  BatchOptions batch;
  bool lines = false;
  bool csv = false;
  bool csv_option = false;  // an option that only --csv takes was given
  bool jobs = false;
  bool max_record = false;
  bool names = false;
  bool quiet = false;
  bool no_dictionary = false;
  std::optional<std::string> dictionary;
  std::optional<std::string> input;
  std::optional<std::string> output;
  bool order = false;
  bool check_kana = false;
  bool reading_output = false;
  bool help = false;
  bool version = false;
  bool paths = false;
};

using Problem = std::optional<std::string>;

Problem ParseEncoding(const std::string& value, TextEncoding& encoding) {
  if (value == "utf-8" || value == "utf8" || value == "UTF-8") {
    encoding = TextEncoding::Utf8;
  } else if (value == "cp932" || value == "CP932" || value == "sjis" || value == "shift_jis") {
    encoding = TextEncoding::Cp932;
  } else {
    return "文字コードは utf-8 か cp932 です: " + value + " (encoding must be utf-8 or cp932)";
  }
  return std::nullopt;
}

// --columns: names from reading, romaji, status and alternatives, each once, in the order given.
Problem ParseColumns(const std::string& value, std::vector<AddedColumn>& columns) {
  constexpr std::pair<std::string_view, AddedColumn> kNames[] = {
      {"reading", AddedColumn::Reading},
      {"romaji", AddedColumn::Romaji},
      {"status", AddedColumn::Status},
      {"alternatives", AddedColumn::Alternatives},
  };
  columns.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    const std::string_view name = std::string_view(value).substr(start, comma - start);
    const auto* known = std::find_if(std::begin(kNames), std::end(kNames),
                                     [&](const auto& entry) { return entry.first == name; });
    if (known == std::end(kNames))
      return "--columns は reading, romaji, status, alternatives を「,」で並べます: " + value +
             " (a comma-separated list of reading, romaji, status, alternatives)";
    if (std::find(columns.begin(), columns.end(), known->second) != columns.end())
      return "--columns に同じ列が 2 度あります: " + std::string(name) + " (a column twice)";
    columns.push_back(known->second);
    if (comma == std::string::npos)
      return std::nullopt;
    start = comma + 1;
  }
}

// The appended columns once every option is read: the default list, the status column's header
// and what the options need of each other.
Problem SettleColumns(Options& opts) {
  BatchOptions& b = opts.batch;
  const bool listed = !b.columns.empty();
  if (!listed) {
    b.columns = {AddedColumn::Reading, AddedColumn::Romaji};
    // --check-kana writes its marks in the status column.
    if (b.status_column || opts.check_kana)
      b.columns.push_back(AddedColumn::Status);
  }
  const auto has = [&](AddedColumn column) {
    return std::find(b.columns.begin(), b.columns.end(), column) != b.columns.end();
  };
  if (has(AddedColumn::Status) && !b.status_column)
    b.status_column = "状態";
  if (listed && b.status_column && !has(AddedColumn::Status))
    return "--status-column には --columns にも status が要ります (--columns lacks status)";
  if (opts.check_kana && !has(AddedColumn::Status))
    return "--check-kana は状態の列に書きます: --columns に status を入れます"
           " (--check-kana needs the status column)";
  if (opts.check_kana && b.kana_column.empty())
    return "--check-kana は --kana-column と使います (--check-kana needs --kana-column)";
  if (has(AddedColumn::Alternatives)) {
    if (!opts.names)
      return "alternatives の列は --names と使います (the alternatives column needs --names)";
    b.convert.alternatives = true;
  }
  if (b.name_columns && !opts.names)
    return "--name-columns は --names と使います (--name-columns needs --names)";
  b.convert.name_parts = b.name_columns || opts.order;
  return std::nullopt;
}

// Which subcommands take a flag.
constexpr unsigned kRomajiCommand = 1;
constexpr unsigned kReadingCommand = 2;
constexpr unsigned kConvertCommand = 4;
constexpr unsigned kRomanizing = kRomajiCommand | kConvertCommand;
constexpr unsigned kEvery = kRomajiCommand | kReadingCommand | kConvertCommand;

enum class Value { None, Required, Optional };  // Optional: only as --flag=VALUE

struct Flag {
  const char* name;
  unsigned subcommands;
  Value value;
  Problem (*apply)(Options& opts, const std::string& value);
};

// One line a flag.
const Flag kFlags[] = {
    {"--long-vowel", kRomanizing, Value::None,
     [](Options& o, const std::string&) -> Problem {
       return o.batch.convert.romaji.Check1 = 1, Problem{};
     }},
    {"--n-apostrophe", kRomanizing, Value::None,
     [](Options& o, const std::string&) -> Problem {
       return o.batch.convert.romaji.Check2 = 1, Problem{};
     }},
    {"--passport", kRomanizing, Value::Optional,
     [](Options& o, const std::string& v) -> Problem {
       o.batch.convert.passport.on = true;
       if (v.empty() || ParsePassportStyle(Utf8ToUtf16(v), o.batch.convert.passport.style))
         return std::nullopt;
       return "--passport の書き方は omit, oh, keep のどれかです: " + v +
              " (STYLE is omit, oh or keep)";
     }},
    {"--lines", kConvertCommand, Value::None,
     [](Options& o, const std::string&) -> Problem { return o.lines = true, Problem{}; }},
    {"--names", kReadingCommand | kConvertCommand, Value::None,
     [](Options& o, const std::string&) -> Problem { return o.names = true, Problem{}; }},
    {"--alternatives", kConvertCommand, Value::None,
     [](Options& o, const std::string&) -> Problem {
       return o.batch.convert.alternatives = true, Problem{};
     }},
    {"--csv", kConvertCommand, Value::None,
     [](Options& o, const std::string&) -> Problem { return o.csv = true, Problem{}; }},
    {"--no-header", kConvertCommand, Value::None,
     [](Options& o, const std::string&) -> Problem {
       return o.batch.header = false, o.csv_option = true, Problem{};
     }},
    {"--column", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       return o.batch.column = v, o.csv_option = true, Problem{};
     }},
    {"--reading-column", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       return o.batch.reading_column = v, o.csv_option = true, Problem{};
     }},
    {"--romaji-column", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       return o.batch.romaji_column = v, o.csv_option = true, Problem{};
     }},
    {"--status-column", kConvertCommand, Value::Optional,
     [](Options& o, const std::string& v) -> Problem {
       return o.batch.status_column = v.empty() ? "状態" : v, o.csv_option = true, Problem{};
     }},
    {"--kana-column", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       return o.batch.kana_column = v, o.csv_option = true, Problem{};
     }},
    {"--check-kana", kConvertCommand, Value::None,
     [](Options& o, const std::string&) -> Problem {
       return o.batch.convert.kana = KanaUse::Check, o.check_kana = true, o.csv_option = true,
              Problem{};
     }},
    {"--name-columns", kConvertCommand, Value::Optional,
     [](Options& o, const std::string& v) -> Problem {
       o.batch.name_columns = o.csv_option = true;
       if (v.empty())
         return std::nullopt;
       const size_t comma = v.find(',');
       if (comma == std::string::npos || comma == 0 || comma + 1 == v.size() ||
           v.find(',', comma + 1) != std::string::npos)
         return "--name-columns=姓,名 のように見出しを 2 つ指定します: " + v +
                " (give two headers, FAMILY,GIVEN)";
       o.batch.family_column = v.substr(0, comma);
       o.batch.given_column = v.substr(comma + 1);
       return std::nullopt;
     }},
    {"--reading-output", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       if (v == "hiragana")
         o.batch.convert.reading_output = ReadingOutput::Hiragana;
       else if (v == "katakana")
         o.batch.convert.reading_output = ReadingOutput::Katakana;
       else
         return "--reading-output は hiragana か katakana です: " + v +
                " (use hiragana or katakana)";
       o.reading_output = true;
       return std::nullopt;
     }},
    {"--columns", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       o.csv_option = true;
       return ParseColumns(v, o.batch.columns);
     }},
    {"--encoding", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) {
       return o.csv_option = true, ParseEncoding(v, o.batch.encoding);
     }},
    {"--output-encoding", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) {
       TextEncoding e{};
       Problem p = ParseEncoding(v, e);
       o.batch.output_encoding = e;
       return o.csv_option = true, p;
     }},
    {"--on-error", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       o.csv_option = true;
       if (v == "stop")
         o.batch.on_error = OnError::Stop;
       else if (v == "skip")
         o.batch.on_error = OnError::Skip;
       else if (v == "keep")
         o.batch.on_error = OnError::Keep;
       else
         return "--on-error は stop, skip, keep のどれかです: " + v + " (use stop, skip or keep)";
       return std::nullopt;
     }},
    {"--jobs", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       o.jobs = true;
       char* end = nullptr;
       const unsigned long n = std::strtoul(v.c_str(), &end, 10);
       if (v.empty() || *end || n < 1 || n > 1024)
         return "--jobs には 1 から 1024 の数を指定します: " + v +
                " (--jobs needs a number 1-1024)";
       o.batch.jobs = static_cast<unsigned>(n);
       return std::nullopt;
     }},
    {"--max-record", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       o.max_record = true;
       char* end = nullptr;
       const unsigned long n = std::strtoul(v.c_str(), &end, 10);
       if (v.empty() || *end || n < 1 || n > 65536)
         return "--max-record には 1 から 65536 (MiB) の数を指定します: " + v +
                " (--max-record needs a number of MiB, 1-65536)";
       o.batch.max_record_bytes = static_cast<size_t>(n) << 20;
       return std::nullopt;
     }},
    {"--case", kRomanizing, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       if (ParseLetterCase(Utf8ToUtf16(v), o.batch.convert.style.letter_case))
         return std::nullopt;
       return "--case は upper か title です: " + v + " (use upper or title)";
     }},
    {"--order", kConvertCommand, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       o.order = true;
       if (ParseNameOrder(Utf8ToUtf16(v), o.batch.convert.style.order))
         return std::nullopt;
       return "--order は family-given か given-family です: " + v +
              " (use family-given or given-family)";
     }},
    {"--spaced", kConvertCommand, Value::None,
     [](Options& o, const std::string&) -> Problem {
       return o.batch.convert.spaced = true, Problem{};
     }},
    {"--ascii", kRomanizing, Value::None,
     [](Options& o, const std::string&) -> Problem {
       return o.batch.convert.style.ascii = true, Problem{};
     }},
    {"--bom", kConvertCommand, Value::None,
     [](Options& o, const std::string&) -> Problem {
       return o.batch.bom = true, o.csv_option = true, Problem{};
     }},
    {"--no-bom", kConvertCommand, Value::None,
     [](Options& o, const std::string&) -> Problem {
       return o.batch.bom = false, o.csv_option = true, Problem{};
     }},
    {"--output", kEvery, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       if (v.empty())
         return "--output にはファイル名が必要です (--output needs a file name)";
       return o.output = v, Problem{};
     }},
    {"--input", kEvery, Value::Required,
     [](Options& o, const std::string& v) -> Problem {
       if (o.input)
         return "入力ファイルは 1 つだけ指定できます: " + v + " (one input file only)";
       return o.input = v, Problem{};
     }},
    {"--quiet", kEvery, Value::None,
     [](Options& o, const std::string&) -> Problem { return o.quiet = true, Problem{}; }},
    {"--no-dictionary", kEvery, Value::None,
     [](Options& o, const std::string&) -> Problem { return o.no_dictionary = true, Problem{}; }},
    {"--dictionary", kEvery, Value::Required,
     [](Options& o, const std::string& v) -> Problem { return o.dictionary = v, Problem{}; }},
};

unsigned CommandBit(Subcommand sub) {
  switch (sub) {
    case Subcommand::Romaji:
      return kRomajiCommand;
    case Subcommand::Reading:
      return kReadingCommand;
    case Subcommand::Convert:
      return kConvertCommand;
  }
  return 0;
}

// Parses `args`; on failure returns the one-line message for standard error.
Problem ParseArgs(const std::vector<std::string>& args, Options& opts) {
  if (args.empty())
    return "サブコマンドがありません (no subcommand; see --help)";
  if (args[0] == "--help" || args[0] == "-h") {
    opts.help = true;
    return std::nullopt;
  }
  if (args[0] == "--version" || args[0] == "--paths") {
    (args[0] == "--version" ? opts.version : opts.paths) = true;
    return args.size() == 1 ? std::nullopt
                            : std::optional<std::string>(args[0] + " には引数がありません (" +
                                                         args[0] + " takes no arguments)");
  }
  if (args[0] == "romaji") {
    opts.subcommand = Subcommand::Romaji;
  } else if (args[0] == "reading") {
    opts.subcommand = Subcommand::Reading;
  } else if (args[0] == "convert") {
    opts.subcommand = Subcommand::Convert;
  } else {
    return "不明なサブコマンドです: " + args[0] + " (unknown subcommand; see --help)";
  }
  bool options_end = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!options_end && a == "--") {
      options_end = true;
      continue;
    }
    if (options_end || a.empty() || a[0] != '-') {
      // A file named after the options is the input, as with --input.
      if (opts.input)
        return "入力ファイルは 1 つだけ指定できます: " + a + " (one input file only)";
      opts.input = a;
      continue;
    }
    if (a == "--help" || a == "-h") {
      opts.help = true;
      continue;
    }
    const size_t equals = a.find('=');
    const std::string name = a.substr(0, equals);
    const Flag* flag = nullptr;
    for (const Flag& f : kFlags) {
      if (name == f.name && (f.subcommands & CommandBit(opts.subcommand)))
        flag = &f;
    }
    if (!flag || (flag->value == Value::None && equals != std::string::npos))
      return "不明なオプションです: " + a + " (unknown option; see --help)";
    std::string value;
    if (equals != std::string::npos) {
      value = a.substr(equals + 1);
    } else if (flag->value == Value::Required) {
      if (i + 1 == args.size())
        return name + " には値が必要です (" + name + " needs a value)";
      value = args[++i];
    }
    if (Problem problem = flag->apply(opts, value))
      return problem;
  }
  if (opts.no_dictionary && opts.dictionary)
    return "--dictionary と --no-dictionary は同時に使えません (use one of them)";
  if (opts.lines && opts.csv)
    return "--lines と --csv は同時に使えません (use one of them)";
  if (opts.csv_option && !opts.csv)
    return "CSV のオプションは --csv と使います (that option needs --csv)";
  if (opts.jobs && !opts.lines && !opts.csv)
    return "--jobs は --lines か --csv と使います (--jobs needs --lines or --csv)";
  if (opts.max_record && !opts.lines && !opts.csv)
    return "--max-record は --lines か --csv と使います (--max-record needs --lines or --csv)";
  if (opts.order && !opts.names)
    return "--order は --names と使います (--order needs --names)";
  if (opts.reading_output && !opts.lines && !opts.csv)
    return "--reading-output は --lines か --csv と使います (--reading-output needs --lines or "
           "--csv)";
  if (opts.batch.convert.alternatives && !(opts.lines && opts.names))
    return "--alternatives は --lines --names と使います (--alternatives needs --lines --names)";
  if (opts.csv) {
    if (Problem problem = SettleColumns(opts))
      return problem;
  }
  return std::nullopt;
}

// Why the file at `path` cannot be read as input (an errno value), or 0.
int OpenProblem(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  struct stat st {};
  const int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  close(fd);
  return error;
}

// The user dictionary the options ask for, into `dictionary`; false (with the message said) when a
// file the user named cannot be read whole.
bool LoadDictionary(const Options& opts, std::ostream& err,
                    std::shared_ptr<const UserDictionary>& dictionary) {
  if (opts.no_dictionary) {
    dictionary = nullptr;
    return true;
  }
  if (!opts.dictionary) {
    dictionary = std::make_shared<const UserDictionary>(LoadUserDictionary());
    return true;
  }
  // A file the user named must be there and readable, whole.
  auto loaded = std::make_shared<UserDictionary>();
  const DictionaryRead read = LoadUserDictionaryFrom(*opts.dictionary, *loaded);
  dictionary = std::move(loaded);
  if (read.status == DictionaryFileStatus::Read)
    return true;
  err << "tsuzurion-cli: " << DictionaryFileProblem(*opts.dictionary, read) << '\n';
  return false;
}

// The places user.txt is looked for, in order, and which one is in use.
void WritePaths(std::ostream& out) {
  out << "ユーザー辞書を探す場所 / user dictionary, looked for in this order:\n";
  bool found = false;
  for (const std::string& place : UserDictionaryPlaces()) {
    const bool used = !found && CurrentLocationSystem().Exists(place);
    found = found || used;
    out << "  " << place << (used ? "  (使用中 / in use)" : "") << '\n';
  }
  if (!found)
    out << "  (どこにもありません / none found)\n";
  if (const auto config = ConfigFolder())
    out << "設定フォルダ（実行ファイルのフォルダに書けないとき） / settings folder when the "
           "executable's folder is read-only: "
        << *config << '\n';
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, const FactoryMaker& make_factory, const CliEnvironment& env) {
  if (!args.empty() && args[0] == "check-dictionary") {
    const int status = CheckDictionary({args.begin() + 1, args.end()}, out, err);
    Output output(out);
    if (output.Flush())
      return status;
    err << "tsuzurion-cli: " << output.Problem() << '\n';
    return kExitUsage;
  }
  Options opts;
  opts.batch.jobs = env.cores ? env.cores : std::max(1u, std::thread::hardware_concurrency());
  if (auto problem = ParseArgs(args, opts)) {
    err << "tsuzurion-cli: " << *problem << '\n';
    return kExitUsage;
  }
  if (opts.help || opts.version || opts.paths) {
    Output output(out);
    if (opts.help)
      output.Write(kUsage);
    else if (opts.version)
      output.Write(std::string("tsuzurion-cli " TSUZURION_VERSION "\n") + kDictionaryCredit);
    else
      WritePaths(out);
    if (output.Flush())
      return kExitOk;
    err << "tsuzurion-cli: " << output.Problem() << '\n';
    return kExitUsage;
  }

  std::ifstream file;
  bool sized = env.input_size.has_value();
  std::uint64_t size = env.input_size.value_or(0);
  if (opts.input) {
    if (const int error = OpenProblem(*opts.input)) {
      err << "tsuzurion-cli: 入力ファイルを開けません: " << *opts.input
          << " (cannot open input file: " << std::strerror(error) << ")\n";
      return kExitUsage;
    }
    file.open(*opts.input, std::ios::binary);
    if (!file) {
      err << "tsuzurion-cli: 入力ファイルを開けません: " << *opts.input
          << " (cannot open input file)\n";
      return kExitUsage;
    }
    std::error_code ec;
    sized = std::filesystem::is_regular_file(*opts.input, ec);
    size = sized ? std::filesystem::file_size(*opts.input, ec) : 0;
  }
  // --output: the file is replaced only when the run completes (status 0 or 1).
  std::unique_ptr<ReplacingFile> replacing;
  std::unique_ptr<ReplacingFileBuffer> file_buffer;
  std::unique_ptr<std::ostream> file_out;
  if (opts.output) {
    replacing = env.make_replacing_file ? env.make_replacing_file() : MakeReplacingFile();
    if (const int error = replacing->Begin(*opts.output)) {
      err << "tsuzurion-cli: 出力ファイルを作れません: " << *opts.output
          << " (cannot create output file: " << std::strerror(error) << ")\n";
      return kExitUsage;
    }
    file_buffer = std::make_unique<ReplacingFileBuffer>(*replacing);
    file_out = std::make_unique<std::ostream>(file_buffer.get());
  }
  Output output(file_out ? *file_out : out, opts.output.value_or(""));
  const auto finish = [&](Reporter& reporter, int status) {
    reporter.Done();
    if (!output.Flush()) {
      reporter.Say(output.Problem());
      return std::max(status, kExitUsage);
    }
    if (replacing && status < kExitUsage) {
      if (const int error = replacing->Commit()) {
        reporter.Say("出力ファイルに書き込めません: " + *opts.output +
                     " (cannot write output file: " + std::strerror(error) + ")");
        return kExitUsage;
      }
    }
    return status;
  };
  Input input(opts.input ? file : in);
  const bool batch = opts.lines || opts.csv;
  std::unique_ptr<ProgressBar> bar;
  if (batch && sized && env.err_is_terminal && !opts.quiet)
    bar = std::make_unique<ProgressBar>(err, env.clock ? *env.clock : SteadyClock(), size,
                                        env.terminal_width);
  Reporter reporter(err, std::move(bar));

  if (!LoadDictionary(opts, err, opts.batch.convert.dictionary))
    return kExitUsage;
  const UserDictionary& dictionary =
      opts.batch.convert.dictionary ? *opts.batch.convert.dictionary : kNoUserDictionary;

  if (opts.subcommand == Subcommand::Romaji) {
    std::string bytes;
    if (!input.ReadAll(bytes)) {
      reporter.Say(kReadProblem);
      return kExitUsage;
    }
    if (!IsValidUtf8(bytes)) {
      reporter.Say("入力が正しい UTF-8 ではありません (input is not valid UTF-8)");
      return kExitUsage;
    }
    const PassportSetting& passport = opts.batch.convert.passport;
    const RomajiResult converted =
        passport.on
            ? PassportRomaji(Utf8ToUtf16(bytes), nullptr, passport.style, dictionary)
            : RomajiConvertChecked(Utf8ToUtf16(bytes), opts.batch.convert.romaji, dictionary);
    if (converted.stop) {
      reporter.Say(Utf16ToUtf8(DictionaryStopMessage(*converted.stop, dictionary)));
      return finish(reporter, kExitDictionaryStopped);
    }
    output.Write(
        Utf16ToUtf8(ApplyOutputStyle(NarrowConvert(converted.text), opts.batch.convert.style)));
    return finish(reporter, kExitOk);
  }
  std::unique_ptr<IFELanguageFactory> factory = make_factory();
  NamesSource& names = env.names ? *env.names : DefaultNamesSource();
  const ConverterSources sources(*factory, names);
  opts.batch.convert.names = opts.names;
  int status;
  if (opts.csv)
    status = ConvertCsv(opts.batch, input, output, reporter, sources);
  else if (opts.lines)
    status = ConvertLines(opts.batch, input, output, reporter, sources);
  else
    status = StreamText(opts.subcommand == Subcommand::Convert, opts.batch.convert,
                        env.line_window ? env.line_window : opts.batch.line_window, input, output,
                        reporter, sources);
  // Names mode without its dictionary still ran on the analyser alone; said once, at the end,
  // when some line asked for the dictionary.
  if (opts.names && names.Loaded()) {
    if (const std::optional<std::u16string> problem = names.TakeProblem())
      reporter.Say(Utf16ToUtf8(*problem));
  }
  return finish(reporter, status);
}

}  // namespace tsuzurion
