// The command line of tsuzurion-cli: the subcommand and its options, read and checked against
// each other.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/batch.h"

namespace tsuzurion {

enum class Subcommand { Romaji, Reading, Convert };

struct CliOptions {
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

// Parses `args` (without the program name and without check-dictionary); on failure returns the
// one-line message for standard error.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, CliOptions& opts);

}  // namespace tsuzurion
