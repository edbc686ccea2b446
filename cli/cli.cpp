#include "cli/cli.h"

#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cli/check_dictionary.h"
#include "dictionary/dictionary.h"
#include "platform/executable_path.h"
#include "platform/text_codec.h"
#include "reading/commands.h"
#include "romaji/romaji.h"
#include "settings/locations.h"

namespace tsuzurion {
namespace {

constexpr char kUsage[] =
    "使い方 / Usage:\n"
    "  tsuzurion-cli romaji  [--long-vowel] [--n-apostrophe] [辞書オプション]\n"
    "  tsuzurion-cli reading [辞書オプション]\n"
    "  tsuzurion-cli convert [--long-vowel] [--n-apostrophe] [--lines] [辞書オプション]\n"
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
    "  --lines           1 行ずつ変換し「入力<TAB>よみ<TAB>ローマ字」を出力 /\n"
    "                    convert each line alone, writing input<TAB>reading<TAB>romaji\n"
    "  --dictionary FILE user.txt の代わりに FILE を使う / use FILE instead of user.txt\n"
    "  --no-dictionary   ユーザー辞書を使わない / use no user dictionary\n"
    "  --help            この説明 / this help\n"
    "  --paths           ユーザー辞書を探す場所 / where the user dictionary is looked for\n"
    "  --version         バージョン / version\n"
    "\n"
    "入出力は UTF-8 です。Input and output are UTF-8. The user dictionary is the first of:\n"
    "--dictionary FILE, user.txt beside the executable, $XDG_CONFIG_HOME/tsuzurion/user.txt\n"
    "(~/.config/tsuzurion/user.txt when XDG_CONFIG_HOME is unset). Exit status: 0 ok, 1 a\n"
    "piece had no reading, 2 usage or input error, 3 the reading service could not start.\n";

enum class Subcommand { Romaji, Reading, Convert };

struct Options {
  Subcommand subcommand = Subcommand::Romaji;
  RomajiOptions romaji;
  bool lines = false;
  bool no_dictionary = false;
  std::optional<std::string> dictionary;
  bool help = false;
  bool version = false;
  bool paths = false;
};

// Parses `args`; on failure returns the one-line message for standard error.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& opts) {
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
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool romanizes = opts.subcommand != Subcommand::Reading;
    if (a == "--help" || a == "-h") {
      opts.help = true;
    } else if (romanizes && a == "--long-vowel") {
      opts.romaji.Check1 = 1;
    } else if (romanizes && a == "--n-apostrophe") {
      opts.romaji.Check2 = 1;
    } else if (opts.subcommand == Subcommand::Convert && a == "--lines") {
      opts.lines = true;
    } else if (a == "--no-dictionary") {
      opts.no_dictionary = true;
    } else if (a == "--dictionary") {
      if (i + 1 == args.size())
        return "--dictionary にはファイル名が必要です (--dictionary needs FILE)";
      opts.dictionary = args[++i];
    } else if (a.rfind("--dictionary=", 0) == 0) {
      opts.dictionary = a.substr(sizeof("--dictionary=") - 1);
    } else {
      return "不明なオプションです: " + a + " (unknown option; see --help)";
    }
  }
  if (opts.no_dictionary && opts.dictionary) {
    return "--dictionary と --no-dictionary は同時に使えません (use one of them)";
  }
  return std::nullopt;
}

// The three panes and the message box, for the conversion commands.
class CliHost : public CommandHost {
 public:
  CliHost(RomajiOptions options, std::ostream& err) : options_(options), err_(err) {}
  std::u16string PaneText(Pane pane) override { return panes_[Index(pane)]; }
  void SetPaneText(Pane pane, const std::u16string& text) override { panes_[Index(pane)] = text; }
  RomajiOptions Options() override { return options_; }
  void ShowMessage(const std::u16string& text, const std::u16string&) override {
    err_ << "tsuzurion-cli: " << Utf16ToUtf8(text) << '\n';
  }

 private:
  static size_t Index(Pane pane) { return static_cast<size_t>(pane); }
  std::u16string panes_[3];
  RomajiOptions options_;
  std::ostream& err_;
};

int StatusOf(CommandOutcome outcome) {
  switch (outcome) {
    case CommandOutcome::Done:
      return kExitOk;
    case CommandOutcome::NoReading:
      return kExitNoReading;
    case CommandOutcome::ServiceUnavailable:
      return kExitServiceUnavailable;
    case CommandOutcome::DictionaryStopped:
      return kExitDictionaryStopped;
  }
  return kExitOk;
}

// Runs one command of the window on `text` as the input pane; returns its outcome.
CommandOutcome RunCommand(Subcommand sub, CliHost& host, IFELanguageFactory& factory,
                          const std::u16string& text) {
  host.SetPaneText(Pane::Text1, text);
  return sub == Subcommand::Reading ? ReadingOnly(host, factory) : BatchConvert(host, factory);
}

// Splits at "\n"; a "\r" before it belongs to the line end. A final line end opens no line.
std::vector<std::u16string> SplitLines(const std::u16string& text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    const size_t next = end == std::u16string::npos ? text.size() : end + 1;
    if (end == std::u16string::npos)
      end = text.size();
    if (end > start && text[end - 1] == u'\r')
      --end;
    lines.push_back(text.substr(start, end - start));
    start = next;
  }
  return lines;
}

int ConvertLines(CliHost& host, IFELanguageFactory& factory, const std::u16string& text,
                 std::ostream& out) {
  int status = kExitOk;
  for (const std::u16string& line : SplitLines(text)) {
    if (line.empty()) {
      out << '\n';
      continue;
    }
    const CommandOutcome outcome = RunCommand(Subcommand::Convert, host, factory, line);
    if (outcome == CommandOutcome::ServiceUnavailable)
      return kExitServiceUnavailable;
    if (outcome == CommandOutcome::DictionaryStopped)
      return kExitDictionaryStopped;
    if (outcome == CommandOutcome::NoReading)
      status = kExitNoReading;
    out << Utf16ToUtf8(line) << '\t' << Utf16ToUtf8(host.PaneText(Pane::Text2)) << '\t'
        << Utf16ToUtf8(host.PaneText(Pane::Text3)) << '\n';
  }
  return status;
}

bool LoadDictionary(const Options& opts, std::ostream& err) {
  if (opts.no_dictionary) {
    strUserBefore.fill({});
    strUserAfter.fill({});
    return true;
  }
  if (!opts.dictionary) {
    LoadUserDictionary();
    return true;
  }
  // A file the user named must be there and readable, whole.
  const DictionaryRead read = LoadUserDictionaryFrom(*opts.dictionary);
  if (read.status == DictionaryFileStatus::Read)
    return true;
  err << "tsuzurion-cli: " << DictionaryFileProblem(*opts.dictionary, read) << '\n';
  return false;
}

// The places user.txt is looked for, in order, and which one is in use.
void WritePaths(std::ostream& out) {
  const std::string in_use = FindUserDictionary();
  std::vector<std::string> places = {FolderOf(ExecutablePath()) + "/user.txt"};
  if (const auto config = ConfigFolder())
    places.push_back(*config + "/user.txt");
  out << "ユーザー辞書を探す場所 / user dictionary, looked for in this order:\n";
  bool found = false;
  for (const std::string& place : places) {
    const bool used = !found && place == in_use && CurrentLocationSystem().Exists(place);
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
           std::ostream& err, const FactoryMaker& make_factory) {
  if (!args.empty() && args[0] == "check-dictionary")
    return CheckDictionary({args.begin() + 1, args.end()}, out, err);
  Options opts;
  if (auto problem = ParseArgs(args, opts)) {
    err << "tsuzurion-cli: " << *problem << '\n';
    return kExitUsage;
  }
  if (opts.help) {
    out << kUsage;
    return kExitOk;
  }
  if (opts.version) {
    out << "tsuzurion-cli " TSUZURION_VERSION "\n";
    return kExitOk;
  }
  if (opts.paths) {
    WritePaths(out);
    return kExitOk;
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!IsValidUtf8(bytes)) {
    err << "tsuzurion-cli: 入力が正しい UTF-8 ではありません (input is not valid UTF-8)\n";
    return kExitUsage;
  }
  InitRomajiTable();
  if (!LoadDictionary(opts, err))
    return kExitUsage;
  const std::u16string text = Utf8ToUtf16(bytes);

  if (opts.subcommand == Subcommand::Romaji) {
    const RomajiResult converted = RomajiConvertChecked(text, opts.romaji);
    if (converted.stop) {
      err << "tsuzurion-cli: " << Utf16ToUtf8(DictionaryStopMessage(*converted.stop)) << '\n';
      return kExitDictionaryStopped;
    }
    out << Utf16ToUtf8(NarrowConvert(converted.text));
    return kExitOk;
  }
  CliHost host(opts.romaji, err);
  std::unique_ptr<IFELanguageFactory> factory = make_factory();
  if (opts.lines)
    return ConvertLines(host, *factory, text, out);
  const CommandOutcome outcome = RunCommand(opts.subcommand, host, *factory, text);
  if (outcome != CommandOutcome::ServiceUnavailable) {
    const Pane result = opts.subcommand == Subcommand::Reading ? Pane::Text2 : Pane::Text3;
    out << Utf16ToUtf8(host.PaneText(result));
  }
  return StatusOf(outcome);
}

}  // namespace tsuzurion
