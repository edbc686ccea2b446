// A stand-in for the window behind the commands: the three panes in memory, the options as fields
// the test sets, the messages kept in order, and a cancel switch for long commands.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "reading/commands.h"

namespace tsuzurion {

class PaneHost : public CommandHost {
 public:
  explicit PaneHost(std::u16string input = {}) { panes[0] = std::move(input); }
  std::u16string PaneText(Pane pane) override { return panes[Index(pane)]; }
  void SetPaneText(Pane pane, const std::u16string& text) override { panes[Index(pane)] = text; }
  RomajiOptions Options() override { return options; }
  PassportSetting Passport() override { return passport; }
  bool NamesMode() override { return names; }
  PassportDecisions* KeptDecisions() override { return keep_decisions ? &kept : nullptr; }
  void ShowMessage(const std::u16string& text, const std::u16string&) override {
    messages.push_back(text);
  }
  bool KeepGoing(std::size_t, std::size_t) override { return !cancel; }

  std::u16string panes[3];  // Text1, Text2, Text3
  RomajiOptions options;
  PassportSetting passport;
  bool names = false;
  bool keep_decisions = false;  // the passport decisions of a batch kept in `kept`
  PassportDecisions kept;
  std::vector<std::u16string> messages;
  bool cancel = false;  // a long command stops at its next piece

 private:
  static std::size_t Index(Pane pane) { return static_cast<std::size_t>(pane); }
};

}  // namespace tsuzurion
