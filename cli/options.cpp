/*
 * Turns the command line into a CliOptions, or into a message in Japanese and English that says
 * what is wrong with it. The first argument is a query or a subcommand; the remaining ones are
 * looked up in the table kFlags, whose entries each store their own setting. Some entries also
 * leave a mark, such as csv_option or jobs, that the option was given. CheckCombinations reads
 * these marks once the whole line is parsed, so the order of the options does not matter to it,
 * and with --csv it ends in SettleColumns, which fills in the column defaults.
 */
#include "cli/options.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "reading/passport.h"
#include "romaji/output_style.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

using Problem = std::optional<std::string>;

// Spellings are compared exactly, so Utf-8 is refused. On a problem `encoding` keeps its former
// value.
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
  // A second --columns replaces the list of the first instead of adding to it.
  columns.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    // For "reading,romaji" the first pass has start 0 and comma 7 and takes "reading"; the second
    // has start 8 and no comma. The length computed from npos is then larger than what is left,
    // and substr cuts it to the end, giving "romaji".
    const std::string_view name = std::string_view(value).substr(start, comma - start);
    const auto* known = std::find_if(std::begin(kNames), std::end(kNames),
                                     [&](const auto& entry) { return entry.first == name; });
    // An empty name matches no entry, so an empty value, a doubled comma and a trailing comma all
    // end here. A list that parses therefore holds at least one column, which SettleColumns relies
    // on.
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
Problem SettleColumns(CliOptions& opts) {
  BatchOptions& b = opts.batch;
  // An empty list stands for --columns not given, since ParseColumns does not succeed without a
  // column. This must be read before the default list is filled in.
  const bool listed = !b.columns.empty();
  if (!listed) {
    b.columns = {AddedColumn::Reading, AddedColumn::Romaji};
    // --check-kana writes its marks in the status column.
    if (b.status_column || opts.check_kana)
      b.columns.push_back(AddedColumn::Status);
    // --alternatives: the other readings last, as --lines writes them.
    if (b.convert.alternatives)
      b.columns.push_back(AddedColumn::Alternatives);
  }
  const auto has = [&](AddedColumn column) {
    return std::find(b.columns.begin(), b.columns.end(), column) != b.columns.end();
  };
  // The appended headers skip a status column that has no name, so a listed status gets the
  // default one here.
  if (has(AddedColumn::Status) && !b.status_column)
    b.status_column = "状態";
  // The default list took in status above, so only a list the user wrote can lack it.
  if (listed && b.status_column && !has(AddedColumn::Status))
    return "--status-column には --columns にも status が要ります (--columns lacks status)";
  if (opts.check_kana && !has(AddedColumn::Status))
    return "--check-kana は状態の列に書きます: --columns に status を入れます"
           " (--check-kana needs the status column)";
  if (opts.check_kana && b.kana_column.empty())
    return "--check-kana は --kana-column と使います (--check-kana needs --kana-column)";
  if (has(AddedColumn::Alternatives)) {
    // CheckCombinations looked at --names only for --alternatives; a column asked for through
    // --columns needs the same test here.
    if (!opts.names)
      return "alternatives の列は --names と使います (the alternatives column needs --names)";
    // Listing the column is enough to turn the setting on, without --alternatives as well.
    b.convert.alternatives = true;
  }
  if (b.name_columns && !opts.names)
    return "--name-columns は --names と使います (--name-columns needs --names)";
  // Name parts are asked for when family and given name get columns of their own, or when --order
  // was given.
  b.convert.name_parts = b.name_columns || opts.order;
  return std::nullopt;
}

// Which subcommands take a flag.
constexpr unsigned kRomajiCommand = 1;
// Each subcommand is one bit, so that a flag can name several of them in one mask: kRomanizing is
// 1 | 4 = 5 and kEvery is 7.
constexpr unsigned kReadingCommand = 2;
constexpr unsigned kConvertCommand = 4;
constexpr unsigned kRomanizing = kRomajiCommand | kConvertCommand;
constexpr unsigned kEvery = kRomajiCommand | kReadingCommand | kConvertCommand;

enum class Value { None, Required, Optional };  // Optional: only as --flag=VALUE

// One entry of the option table. `name` includes the dashes, and `subcommands` is a mask of the
// bits above. `apply` is a plain function pointer, so the lambdas in the table cannot capture
// anything; they get an empty value when none was given, and return a problem or nullopt.
struct Flag {
  const char* name;
  unsigned subcommands;
  Value value;
  Problem (*apply)(CliOptions& opts, const std::string& value);
};

// One line a flag.
const Flag kFlags[] = {
    {"--long-vowel", kRomanizing, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       // The comma operator makes the assignment first and then yields the empty Problem, which
       // means success. The other one-line entries work the same way.
       return o.batch.convert.romaji.Check1 = 1, Problem{};
     }},
    {"--n-apostrophe", kRomanizing, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       return o.batch.convert.romaji.Check2 = 1, Problem{};
     }},
    {"--passport", kRomanizing, Value::Optional,
     [](CliOptions& o, const std::string& v) -> Problem {
       o.batch.convert.passport.on = true;
       // An empty value, from --passport alone or --passport=, stops the test before the parser is
       // called, so the style stays as it was.
       if (v.empty() || ParsePassportStyle(Utf8ToUtf16(v), o.batch.convert.passport.style))
         return std::nullopt;
       return "--passport の書き方は omit, oh, keep のどれかです: " + v +
              " (STYLE is omit, oh or keep)";
     }},
    {"--lines", kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem { return o.lines = true, Problem{}; }},
    {"--names", kReadingCommand | kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem { return o.names = true, Problem{}; }},
    {"--guess-unread", kReadingCommand | kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       return o.batch.convert.guess_unread = true, Problem{};
     }},
    {"--alternatives", kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       return o.batch.convert.alternatives = true, Problem{};
     }},
    {"--csv", kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem { return o.csv = true, Problem{}; }},
    {"--no-header", kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       // csv_option records that an option was used that makes sense for CSV only;
       // CheckCombinations refuses it without --csv, wherever on the line --csv stands.
       return o.batch.header = false, o.csv_option = true, Problem{};
     }},
    {"--column", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       // The value stays text here. Whether it is a header name or a number can only be told once
       // the header has been read.
       return o.batch.column = v, o.csv_option = true, Problem{};
     }},
    {"--reading-column", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       return o.batch.reading_column = v, o.csv_option = true, Problem{};
     }},
    {"--romaji-column", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       return o.batch.romaji_column = v, o.csv_option = true, Problem{};
     }},
    {"--status-column", kConvertCommand, Value::Optional,
     [](CliOptions& o, const std::string& v) -> Problem {
       // The bare flag gets the same default header as SettleColumns gives a listed status column,
       // so a change to one belongs in both.
       return o.batch.status_column = v.empty() ? "状態" : v, o.csv_option = true, Problem{};
     }},
    {"--kana-column", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       return o.batch.kana_column = v, o.csv_option = true, Problem{};
     }},
    {"--check-kana", kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       // The check is noted twice: KanaUse::Check goes to the conversion settings, and check_kana
       // lets SettleColumns add the status column and require --kana-column.
       return o.batch.convert.kana = KanaUse::Check, o.check_kana = true, o.csv_option = true,
              Problem{};
     }},
    {"--name-columns", kConvertCommand, Value::Optional,
     [](CliOptions& o, const std::string& v) -> Problem {
       o.batch.name_columns = o.csv_option = true;
       // Without a value the two headers keep the names they already have.
       if (v.empty())
         return std::nullopt;
       const size_t comma = v.find(',');
       // Exactly one comma is accepted, with text on both sides. In "Family,Given" it stands at 6
       // of 12 bytes and no other follows, so the headers become substr(0, 6) and substr(7).
       if (comma == std::string::npos || comma == 0 || comma + 1 == v.size() ||
           v.find(',', comma + 1) != std::string::npos)
         return "--name-columns=姓,名 のように見出しを 2 つ指定します: " + v +
                " (give two headers, FAMILY,GIVEN)";
       o.batch.family_column = v.substr(0, comma);
       o.batch.given_column = v.substr(comma + 1);
       return std::nullopt;
     }},
    {"--reading-output", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       if (v == "hiragana")
         o.batch.convert.reading_output = ReadingOutput::Hiragana;
       else if (v == "katakana")
         o.batch.convert.reading_output = ReadingOutput::Katakana;
       else
         return "--reading-output は hiragana か katakana です: " + v +
                " (use hiragana or katakana)";
       // This has a mark of its own instead of csv_option because --lines allows the option as
       // well.
       o.reading_output = true;
       return std::nullopt;
     }},
    {"--columns", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       o.csv_option = true;
       return ParseColumns(v, o.batch.columns);
     }},
    {"--encoding", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) {
       return o.csv_option = true, ParseEncoding(v, o.batch.encoding);
     }},
    {"--output-encoding", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) {
       // ParseEncoding writes through a reference, so a local takes the result before it goes into
       // the optional output_encoding, which otherwise stays unset to mean the input's encoding.
       TextEncoding e{};
       Problem p = ParseEncoding(v, e);
       o.batch.output_encoding = e;
       return o.csv_option = true, p;
     }},
    {"--on-error", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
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
     [](CliOptions& o, const std::string& v) -> Problem {
       o.jobs = true;
       char* end = nullptr;
       const unsigned long n = std::strtoul(v.c_str(), &end, 10);
       // For an empty value strtoul leaves `end` at the terminator, where *end is 0, so emptiness
       // needs its own test. *end catches trailing text as in "4x", and a number too big for the
       // type comes back as ULONG_MAX, which the upper bound refuses.
       if (v.empty() || *end || n < 1 || n > 1024)
         return "--jobs には 1 から 1024 の数を指定します: " + v +
                " (--jobs needs a number 1-1024)";
       o.batch.jobs = static_cast<unsigned>(n);
       return std::nullopt;
     }},
    {"--max-record", kRomanizing, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       o.max_record = true;
       char* end = nullptr;
       const unsigned long n = std::strtoul(v.c_str(), &end, 10);
       if (v.empty() || *end || n < 1 || n > 65536)
         return "--max-record には 1 から 65536 (MiB) の数を指定します: " + v +
                " (--max-record needs a number of MiB, 1-65536)";
       // The shift turns MiB into bytes: 2 becomes 2,097,152. TooLongMessage shifts back by the
       // same 20 bits to print the limit.
       o.batch.max_record_bytes = static_cast<size_t>(n) << 20;
       return std::nullopt;
     }},
    {"--case", kRomanizing, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       if (ParseLetterCase(Utf8ToUtf16(v), o.batch.convert.style.letter_case))
         return std::nullopt;
       return "--case は upper か title です: " + v + " (use upper or title)";
     }},
    {"--order", kConvertCommand, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       o.order = true;
       if (ParseNameOrder(Utf8ToUtf16(v), o.batch.convert.style.order))
         return std::nullopt;
       return "--order は family-given か given-family です: " + v +
              " (use family-given or given-family)";
     }},
    {"--spaced", kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       return o.batch.convert.spaced = true, Problem{};
     }},
    {"--ascii", kRomanizing, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       return o.batch.convert.style.ascii = true, Problem{};
     }},
    {"--bom", kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       // The setting has three states: true, false, or unset, where the encodings decide. Of --bom
       // and --no-bom, the later one on the line wins.
       return o.batch.bom = true, o.csv_option = true, Problem{};
     }},
    {"--no-bom", kConvertCommand, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       return o.batch.bom = false, o.csv_option = true, Problem{};
     }},
    {"--output", kEvery, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       // ParseFlag lets --output= through with an empty value, so it is refused here.
       if (v.empty())
         return "--output にはファイル名が必要です (--output needs a file name)";
       return o.output = v, Problem{};
     }},
    {"--input", kEvery, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem {
       // ParseOptions makes the same test for a file named without --input, so the two ways of
       // naming it cannot be combined in either order.
       if (o.input)
         return "入力ファイルは 1 つだけ指定できます: " + v + " (one input file only)";
       return o.input = v, Problem{};
     }},
    {"--quiet", kEvery, Value::None,
     [](CliOptions& o, const std::string&) -> Problem { return o.quiet = true, Problem{}; }},
    {"--no-dictionary", kEvery, Value::None,
     [](CliOptions& o, const std::string&) -> Problem {
       return o.no_dictionary = true, Problem{};
     }},
    {"--dictionary", kEvery, Value::Required,
     [](CliOptions& o, const std::string& v) -> Problem { return o.dictionary = v, Problem{}; }},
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
  // No bit at all, so that FindFlag would match no flag.
  return 0;
}

// --help, --version or --paths as the first argument: the program is asked about, not run.
bool IsQuery(const std::string& first) {
  return first == "--help" || first == "-h" || first == "--version" || first == "--paths";
}

// After --help the rest goes unread; --version and --paths stand alone.
Problem ParseQuery(const std::vector<std::string>& args, CliOptions& opts) {
  if (args[0] == "--help" || args[0] == "-h") {
    opts.help = true;
    return std::nullopt;
  }
  (args[0] == "--version" ? opts.version : opts.paths) = true;
  // Any further argument is a problem, though the query's member has been set by then.
  return args.size() == 1
             ? std::nullopt
             : Problem(args[0] + " には引数がありません (" + args[0] + " takes no arguments)");
}

Problem ParseSubcommand(const std::string& name, CliOptions& opts) {
  if (name == "romaji") {
    opts.subcommand = Subcommand::Romaji;
  } else if (name == "reading") {
    opts.subcommand = Subcommand::Reading;
  } else if (name == "convert") {
    opts.subcommand = Subcommand::Convert;
  } else {
    return "不明なサブコマンドです: " + name + " (unknown subcommand; see --help)";
  }
  return std::nullopt;
}

// The flag `name` of the table that `sub` takes; nullptr when there is none.
const Flag* FindFlag(const std::string& name, Subcommand sub) {
  const Flag* flag = nullptr;
  for (const Flag& f : kFlags) {
    // A flag that belongs to another subcommand is passed over, so the user sees it reported as an
    // unknown option.
    if (name == f.name && (f.subcommands & CommandBit(sub)))
      flag = &f;
  }
  return flag;
}

// The option args[i] applied, with its value after "=" or, when it needs one, in the next
// argument (`i` then moved onto it).
Problem ParseFlag(const std::vector<std::string>& args, size_t& i, CliOptions& opts) {
  const std::string& a = args[i];
  const size_t equals = a.find('=');
  // Only the first "=" splits, so --output=a=b gives the value "a=b". Without one, equals is npos
  // and substr takes the whole argument as the name.
  const std::string name = a.substr(0, equals);
  const Flag* flag = FindFlag(name, opts.subcommand);
  if (!flag || (flag->value == Value::None && equals != std::string::npos))
    return "不明なオプションです: " + a + " (unknown option; see --help)";
  std::string value;
  if (equals != std::string::npos) {
    value = a.substr(equals + 1);
  } else if (flag->value == Value::Required) {
    if (i + 1 == args.size())
      return name + " には値が必要です (" + name + " needs a value)";
    // The next argument is taken as it stands, even if it starts with a dash. Moving `i` keeps
    // ParseOptions from reading it a second time.
    value = args[++i];
  }
  return flag->apply(opts, value);
}

// The arguments after the subcommand: options, "--", and the input file.
Problem ParseOptions(const std::vector<std::string>& args, CliOptions& opts) {
  bool options_end = false;
  // args[0] is the subcommand, already handled by ParseSubcommand.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only the first "--" ends the options; after it, even an argument that starts with a dash, or
    // another "--", is a file name.
    if (!options_end && a == "--") {
      options_end = true;
      continue;
    }
    // An empty argument is sorted out before a[0] is read and counts as a file name. A lone "-"
    // goes on to ParseFlag, where no flag has that name.
    if (options_end || a.empty() || a[0] != '-') {
      // A file named after the options is the input, as with --input.
      if (opts.input)
        return "入力ファイルは 1 つだけ指定できます: " + a + " (one input file only)";
      opts.input = a;
      continue;
    }
    // Unlike --help as the first argument, this one does not end the parsing, so a mistake further
    // along is still reported.
    if (a == "--help" || a == "-h") {
      opts.help = true;
      continue;
    }
    if (Problem problem = ParseFlag(args, i, opts))
      return problem;
  }
  return std::nullopt;
}

// Options that need another, or exclude one another.
Problem CheckCombinations(CliOptions& opts) {
  if (opts.no_dictionary && opts.dictionary)
    return "--dictionary と --no-dictionary は同時に使えません (use one of them)";
  if (opts.lines && opts.csv)
    return "--lines と --csv は同時に使えません (use one of them)";
  if (opts.csv_option && !opts.csv)
    return "CSV のオプションは --csv と使います (that option needs --csv)";
  if (opts.jobs && !opts.lines && !opts.csv)
    return "--jobs は --lines か --csv と使います (--jobs needs --lines or --csv)";
  // The romaji subcommand has neither --lines nor --csv, so it may use --max-record by itself.
  if (opts.max_record && !opts.lines && !opts.csv && opts.subcommand != Subcommand::Romaji)
    return "--max-record は --lines か --csv と使います (--max-record needs --lines or --csv)";
  if (opts.order && !opts.names)
    return "--order は --names と使います (--order needs --names)";
  if (opts.reading_output && !opts.lines && !opts.csv)
    return "--reading-output は --lines か --csv と使います (--reading-output needs --lines or "
           "--csv)";
  // At this point the setting can only have come from the --alternatives flag, because
  // SettleColumns, which also turns it on, runs below.
  if (opts.batch.convert.alternatives && !((opts.lines || opts.csv) && opts.names))
    return "--alternatives は --lines か --csv と --names と使います (--alternatives needs --lines "
           "or --csv, and --names)";
  if (opts.csv) {
    // This comes last because it changes the options: the checks above must see what the command
    // line said, not the defaults filled in here.
    if (Problem problem = SettleColumns(opts))
      return problem;
  }
  return std::nullopt;
}

}  // namespace

// `opts` is filled in as the arguments are read, so after a problem it may hold part of the
// settings. A query returns before a subcommand is set and without the combination checks.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, CliOptions& opts) {
  if (args.empty())
    return "サブコマンドがありません (no subcommand; see --help)";
  if (IsQuery(args[0]))
    return ParseQuery(args, opts);
  if (Problem problem = ParseSubcommand(args[0], opts))
    return problem;
  if (Problem problem = ParseOptions(args, opts))
    return problem;
  return CheckCombinations(opts);
}

}  // namespace tsuzurion
