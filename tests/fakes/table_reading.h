// A stand-in reading service that answers from a table: a piece not in the table reads as itself
// (the tests feed hiragana), and each piece can be made to take a while, for the tests of work
// under way.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/ife_language.h"

namespace tsuzurion {

class TableReading : public IFELanguage {
 public:
  TableReading(const std::map<std::u16string, std::u16string>& table, unsigned long delay_us)
      : table_(table), delay_us_(delay_us) {}
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }
  FeStatus GetPhonetic(const std::u16string& piece, int, int, std::u16string& reading) override {
    if (delay_us_)
      std::this_thread::sleep_for(std::chrono::microseconds(delay_us_));
    const auto it = table_.find(piece);
    reading = it == table_.end() ? piece : it->second;
    return FeStatus::Ok;
  }

 private:
  const std::map<std::u16string, std::u16string>& table_;
  unsigned long delay_us_;
};

// Makes TableReading objects over its own table, counting them; with an error text set, fails as
// a service that cannot start.
class TableFactory : public IFELanguageFactory {
 public:
  std::unique_ptr<IFELanguage> Create(std::u16string& error) override {
    ++creates;
    if (!error_text.empty()) {
      error = error_text;
      return nullptr;
    }
    return std::make_unique<TableReading>(table, delay_us);
  }
  std::map<std::u16string, std::u16string> table;
  std::u16string error_text;  // not empty: the service cannot start
  int creates = 0;
  unsigned long delay_us = 0;  // time each piece takes
};

}  // namespace tsuzurion
