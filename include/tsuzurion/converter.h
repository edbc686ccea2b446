// libtsuzurion's C++ interface: a Converter turns Japanese text (kanji and kana, UTF-8) into its
// hiragana reading and upper-case Hepburn romaji, the way tsuzurion-cli does, with names mode and
// passport spellings as options. Nothing here exposes the analyser or the program's internals.
//
// Threads: one Converter may be shared by any number of threads and called from all of them at
// once; each call borrows an analyser of its own from the converter's pool, so calls do not wait
// for each other. Converters share the analyser's model and the names dictionaries, which are
// loaded once per process on first use. Results are plain values owned by the caller.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tsuzurion/export.h"

namespace tsuzurion::api {

// How a passport spelling writes a long O or U; Off is the ordinary romaji of the window.
enum class Passport {
  Off,   // SATOU, OONO: every kana written; the long-vowel and N' options apply
  Omit,  // SATO, ONO: long O and U decided word by word and not written
  Oh,    // SATOH, OHNO: a long O written OH, a long U not written
  Keep,  // SATOU, OONO, but decided and spelled as a passport is (ー dropped, no N')
};

struct Options {
  // Read each text as the name of a person or place, as the name dictionaries register it.
  bool names = true;
  Passport passport = Passport::Omit;
  // Outside passport mode: ー repeats the letter before it; ん before a vowel is written N'.
  bool long_vowel = false;
  bool n_apostrophe = false;
  // A user dictionary file in user.txt's format; none when unset (the user's own user.txt is
  // never read behind the caller's back).
  std::optional<std::string> dictionary;
  // Fill Result::segments with the words the conversion read (each romanized alone, which costs
  // a little); without them Converter::Segments gives them when asked.
  bool segments = true;
  // Read a kanji the analyser leaves unread kanji by kanji from KANJIDIC, as tsuzurion-cli's
  // --guess-unread does, instead of leaving it as typed (描線 びょうせん; Status::Guessed says
  // so). Names mode always guesses.
  bool guess_unread = false;
};

// What a conversion found besides its text: in names mode, as tsuzurion-cli's status column with
// --names, whether a name's reading is worth a look.
enum class Status {
  Ok,
  UnreadKanji,  // a kanji had no reading and stays as typed in the reading and the romaji
  NoReading,    // a part of the text had no reading: reading and romaji stop before it
  Check,        // names mode: a name's best reading, or the split of a full name, is not clearly
                // ahead of the next (Result::alternatives lists the others)
  Guessed,      // names mode: a name no source lists was read kanji by kanji; with
                // Options::guess_unread, a kanji the analyser left unread was read so
  // Version 1.0's name of Check, kept for the programs written against it. It marked every name
  // with other readings; only the uncertain ones are marked now.
  Alternatives = Check,
};

// The status as tsuzurion-cli writes it in a status column: "ok", "unread-kanji", "no-reading",
// "check", "guessed".
TSUZURION_API std::string_view StatusName(Status status);

// One word of the conversion: the text it covers and its reading, as the conversion read it
// (names mode's reading of a name, a counter's reading after a number).
struct Segment {
  std::string surface;
  std::string reading;         // empty for a word read together with the one before it
  std::string part_of_speech;  // the analyser's fields, comma-separated; empty between words
  bool known = false;          // a word of a dictionary, not a guess from the character classes
};

struct Result {
  std::string reading;  // hiragana, UTF-8
  std::string romaji;   // upper-case Hepburn, narrow characters
  Status status = Status::Ok;
  std::vector<std::string> alternatives;  // names mode: the other readings, best first
  std::vector<Segment> segments;          // with Options::segments
};

// Every failure the library reports: the program's own message (Japanese, with an English gloss).
class TSUZURION_API Error : public std::runtime_error {
 public:
  enum class Kind {
    Encoding,           // the text is not valid UTF-8
    Service,            // the analyser could not start (its dictionary is not installed)
    Dictionary,         // the user dictionary file could not be read
    DictionaryStopped,  // a user dictionary entry passed a bound
  };
  Error(Kind kind, const std::string& message);
  ~Error() override;
  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_;
};

class TSUZURION_API Converter {
 public:
  // Throws Error when the analyser cannot start (its dictionary is missing) or the user
  // dictionary cannot be read.
  explicit Converter(const Options& options = {});
  ~Converter();
  Converter(Converter&&) noexcept;
  Converter& operator=(Converter&&) noexcept;
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Throws Error for text that is not valid UTF-8 and when a user dictionary entry passes the
  // bounds that keep the dictionary step finite.
  Result Convert(std::string_view text) const;
  std::vector<Result> ConvertMany(const std::vector<std::string>& texts) const;
  // The words of the analysis of `text`, in order. Throws Error as Convert does.
  std::vector<Segment> Segments(std::string_view text) const;

  const Options& options() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The romaji of a reading (hiragana or katakana, UTF-8) without the analyser: the romaji command
// of tsuzurion-cli. With a passport style the long vowels follow the kana alone (a pair of O or U
// kana is long, a final お stays). `dictionary` as in Options. Throws Error as Convert does.
TSUZURION_API std::string Romaji(std::string_view kana, Passport passport = Passport::Off,
                                 bool long_vowel = false, bool n_apostrophe = false,
                                 const std::optional<std::string>& dictionary = std::nullopt);

// The library's version, "MAJOR.MINOR.PATCH".
TSUZURION_API const char* Version();

}  // namespace tsuzurion::api
