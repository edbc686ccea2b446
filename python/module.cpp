// The Python module tsuzurion (its compiled part, tsuzurion._tsuzurion) over the library's C++
// interface. Conversions release the GIL, so threads that share a converter run side by side.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tsuzurion/converter.h"

namespace py = pybind11;
using tsuzurion::api::Converter;
using tsuzurion::api::Options;
using tsuzurion::api::Passport;
using tsuzurion::api::Result;
using tsuzurion::api::Segment;

namespace {

// None or "off" for the ordinary romaji; "omit", "oh" or "keep" for a passport spelling.
Passport PassportNamed(const std::optional<std::string>& name) {
  // The empty optional is tested first, since the comparisons below dereference it. Matching is
  // exact: "Omit" or an empty string reaches the throw at the end.
  if (!name || *name == "off")
    return Passport::Off;
  if (*name == "omit")
    return Passport::Omit;
  if (*name == "oh")
    return Passport::Oh;
  if (*name == "keep")
    return Passport::Keep;
  // pybind11 turns this into a Python ValueError. Dereferencing is fine here because None has
  // already returned above.
  throw py::value_error("passport must be None, \"omit\", \"oh\" or \"keep\", not \"" + *name +
                        "\"");
}

// The inverse of PassportNamed, used by the converter's passport property. Off comes back as None,
// so a converter made with "off" reports None, which the constructor accepts again.
std::optional<std::string> PassportName(Passport passport) {
  switch (passport) {
    case Passport::Off:
      return std::nullopt;
    case Passport::Omit:
      return "omit";
    case Passport::Oh:
      return "oh";
    case Passport::Keep:
      return "keep";
  }
  // Reached only by a value outside the four enumerators. The switch has no default case, so a
  // compiler that checks switches can point out an enumerator added later.
  return std::nullopt;
}

Options OptionsOf(bool names, const std::optional<std::string>& passport, bool long_vowel,
                  bool n_apostrophe, const std::optional<std::string>& dictionary,
                  bool guess_unread) {
  Options options;
  options.names = names;
  // Throws on an unknown name, so bad arguments fail before any converter is built from these
  // options.
  options.passport = PassportNamed(passport);
  options.long_vowel = long_vowel;
  options.n_apostrophe = n_apostrophe;
  options.dictionary = dictionary;
  options.guess_unread = guess_unread;
  return options;
}

// A result as Python sees it: its words are found when first asked for, so that a list of
// thousands of names does not pay for a second look at each.
struct PyResult {
  Result result;
  // Kept because the words come from a second analysis of the same text, run when segments is
  // first read.
  std::string text;
  // Shared ownership: a result may outlive the Python Converter that made it and must still be
  // able to run that analysis.
  std::shared_ptr<const Converter> converter;
  // Unset until first asked for. A set but empty vector means the analysis found no words, and it
  // isn't run again.
  std::optional<std::vector<Segment>> segments;

  // The words are found without the GIL but stored with it: threads asking one result at once
  // would otherwise write the same vector together, or one replace it while another reads it.
  const std::vector<Segment>& Segments() {
    // Read and written with the GIL held. Two threads can both find it unset and both run the
    // analysis; the check after the inner block settles which vector stays.
    if (!segments) {
      std::vector<Segment> found;
      {
        // Lasts for the inner block, so the GIL is held again before the member is touched. If the
        // analysis throws, the GIL is retaken during unwinding and segments stays unset, so a
        // later access tries again.
        py::gil_scoped_release released;
        found = converter->Segments(text);
      }
      // Another thread may have stored its vector meanwhile: if A and B both started, and A stored
      // first, B drops its copy and returns A's. The stored vector must not be replaced, because
      // pybind11's property getters default to reference_internal and the Segment objects handed
      // to Python refer to its elements.
      if (!segments)
        segments = std::move(found);
    }
    return *segments;
  }
};

std::string ResultRepr(const Result& r) {
  // Python's own repr quotes and escapes the two strings, so this needs the GIL. A typical value
  // is Result(reading='さとう', romaji='SATO', status='ok').
  return "Result(reading=" + py::repr(py::str(r.reading)).cast<std::string>() +
         ", romaji=" + py::repr(py::str(r.romaji)).cast<std::string>() + ", status='" +
         std::string(tsuzurion::api::StatusName(r.status)) + "')";
}

}  // namespace

PYBIND11_MODULE(_tsuzurion, m) {
  m.doc() = "Japanese text to its hiragana reading and upper-case Hepburn romaji.";
  m.attr("__version__") = tsuzurion::api::Version();
  py::register_exception<tsuzurion::api::Error>(m, "Error", PyExc_Exception);

  // Registered ahead of the classes that use it, so that pybind11 can write the Python name into
  // their signatures. With no init, Python code can read a Segment but not construct one.
  py::class_<Segment>(m, "Segment", "One word of the analysis of a text.")
      .def_readonly("surface", &Segment::surface, "The text the word covers.")
      .def_readonly("reading", &Segment::reading, "Its reading in hiragana.")
      .def_readonly("part_of_speech", &Segment::part_of_speech,
                    "The analyser's part-of-speech fields, comma-separated.")
      .def_readonly("known", &Segment::known, "A word of a dictionary, not a guess.")
      .def("__repr__", [](const Segment& s) {
        return "Segment(surface=" + py::repr(py::str(s.surface)).cast<std::string>() +
               ", reading=" + py::repr(py::str(s.reading)).cast<std::string>() + ")";
      });

  py::class_<PyResult>(m, "Result", "What one text converted to.")
      .def_property_readonly(
          "reading", [](const PyResult& r) { return r.result.reading; }, "The reading in hiragana.")
      .def_property_readonly(
          "romaji", [](const PyResult& r) { return r.result.romaji; }, "Upper-case Hepburn romaji.")
      .def_property_readonly(
          "status", [](const PyResult& r) { return std::string(StatusName(r.result.status)); },
          "\"ok\", \"unread-kanji\" (a kanji stays as typed), \"no-reading\" (the text had "
          "no reading past some point), \"guessed\" (a name no source lists, or with "
          "guess_unread a kanji the analyser left unread, was read kanji by kanji), or in names "
          "mode \"check\" (a name's best reading, or the split of a full name, is not clearly "
          "ahead of the next), as tsuzurion-cli's status column says.")
      .def_property_readonly(
          "alternatives", [](const PyResult& r) { return r.result.alternatives; },
          "Names mode: the other readings, best first.")
      .def_property_readonly("segments", &PyResult::Segments,
                             "The words of the analysis, in order (found when first asked for).")
      .def("__repr__", [](const PyResult& r) { return ResultRepr(r.result); });

  // The shared_ptr holder lets convert and convert_many receive the owning pointer itself and
  // store it in each result.
  py::class_<Converter, std::shared_ptr<Converter>>(
      m, "Converter",
      "Converts Japanese text. One converter may be shared by many threads; "
      "make one per process and reuse it.")
      .def(py::init([](bool names, const std::optional<std::string>& passport, bool long_vowel,
                       bool n_apostrophe, const std::optional<std::string>& dictionary,
                       bool guess_unread) {
             Options options =
                 OptionsOf(names, passport, long_vowel, n_apostrophe, dictionary, guess_unread);
             // Conversion doesn't collect the words; PyResult::Segments finds them on demand.
             options.segments = false;
             // From here on only C++ values are used. The GIL is retaken on return, before
             // pybind11 wraps the pointer, and also when the constructor throws.
             py::gil_scoped_release released;
             return std::make_shared<Converter>(options);
           }),
           py::arg("names") = true, py::arg("passport") = "omit", py::arg("long_vowel") = false,
           py::arg("n_apostrophe") = false, py::arg("dictionary") = py::none(),
           py::arg("guess_unread") = false,
           "names: read each text as a person's or place's name.\n"
           "passport: \"omit\" (SATO, ONO), \"oh\" (SATOH, OHNO), \"keep\" (SATOU, OONO) or "
           "None for the ordinary romaji (SATOU).\n"
           "long_vowel, n_apostrophe: outside passport spelling, ー repeats the letter before "
           "it; N' before a vowel.\n"
           "dictionary: the path of a user dictionary in user.txt's format, or None.\n"
           "guess_unread: a kanji the analyser leaves unread is read kanji by kanji from "
           "KANJIDIC (status \"guessed\") instead of staying as typed; names mode always "
           "guesses.\n"
           "Raises tsuzurion.Error when the analyser or the dictionary cannot be used.")
      .def(
          "convert",
          [](const std::shared_ptr<Converter>& c, const std::string& text) {
            // Filled in member order: an empty result, a copy of the text, a share of the
            // converter, and no words yet.
            PyResult result{{}, text, c, std::nullopt};
            {
              py::gil_scoped_release released;
              result.result = c->Convert(text);
            }
            return result;
          },
          py::arg("text"), "Converts one text into a Result.")
      .def(
          "convert_many",
          [](const std::shared_ptr<Converter>& c, const py::iterable& items) {
            // Everything is copied into C++ strings first, because Python objects can't be touched
            // once the GIL is released.
            std::vector<std::string> texts;
            // The length merely sizes the vector; a generator has none and works too.
            if (py::hasattr(items, "__len__"))
              texts.reserve(py::len(items));
            for (const py::handle item : items) {
              // One wrong item fails the whole call before anything is converted. A single str
              // passes, being an iterable of str: "佐藤" gives two results, one per character.
              if (!py::isinstance<py::str>(item))
                throw py::type_error("convert_many takes texts (str), not " +
                                     py::repr(py::type::of(item)).cast<std::string>());
              // A lone surrogate has no UTF-8: Python's own UnicodeEncodeError says where.
              Py_ssize_t size = 0;
              // The buffer belongs to the str object, hence the copy below. Taking the size keeps
              // any NUL character inside the text.
              const char* utf8 = PyUnicode_AsUTF8AndSize(item.ptr(), &size);
              if (!utf8)
                throw py::error_already_set();
              texts.emplace_back(utf8, static_cast<size_t>(size));
            }
            std::vector<Result> results;
            {
              py::gil_scoped_release released;
              results = c->ConvertMany(texts);
            }
            py::list list(results.size());
            // Pairs results[i] with texts[i], so it relies on ConvertMany returning one result per
            // text in input order. Both are moved, as neither vector is needed afterwards.
            for (size_t i = 0; i < results.size(); ++i)
              list[i] =
                  py::cast(PyResult{std::move(results[i]), std::move(texts[i]), c, std::nullopt});
            return list;
          },
          py::arg("texts"),
          "Converts texts (any iterable of str) into a list of Results, in order, without "
          "holding the GIL while it converts.")
      .def_property_readonly("names", [](const Converter& c) { return c.options().names; })
      .def_property_readonly("passport",
                             [](const Converter& c) { return PassportName(c.options().passport); })
      .def_property_readonly("long_vowel",
                             [](const Converter& c) { return c.options().long_vowel; })
      .def_property_readonly("n_apostrophe",
                             [](const Converter& c) { return c.options().n_apostrophe; })
      .def_property_readonly("dictionary",
                             [](const Converter& c) { return c.options().dictionary; })
      .def_property_readonly("guess_unread",
                             [](const Converter& c) { return c.options().guess_unread; });

  m.def(
      "romaji",
      [](const std::string& kana, const std::optional<std::string>& passport, bool long_vowel,
         bool n_apostrophe, const std::optional<std::string>& dictionary) {
        // Resolved first, so an unknown style raises ValueError before any work. The default here
        // is None, unlike the converter's "omit": さとう gives SATOU here but SATO there.
        const Passport style = PassportNamed(passport);
        // The arguments are already C++ values, and the returned string becomes a Python str after
        // the GIL is retaken.
        py::gil_scoped_release released;
        return tsuzurion::api::Romaji(kana, style, long_vowel, n_apostrophe, dictionary);
      },
      py::arg("kana"), py::arg("passport") = py::none(), py::arg("long_vowel") = false,
      py::arg("n_apostrophe") = false, py::arg("dictionary") = py::none(),
      "The romaji of a reading (hiragana or katakana) without the analyser. With a passport "
      "style the kana alone decide the long vowels.");
}
