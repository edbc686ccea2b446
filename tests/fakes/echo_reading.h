// A stand-in reading service for tests and fuzzers: a piece reads as itself (the tests feed kana
// and marks), and a piece holding "×" has no reading.
#pragma once

#include <memory>
#include <string>

#include "platform/ife_language.h"

namespace tsuzurion {

class EchoService : public IFELanguage {
 public:
  FeStatus Open() override { return FeStatus::Ok; }
  FeStatus Close() override { return FeStatus::Ok; }
  FeStatus GetPhonetic(const std::u16string& piece, int, int, std::u16string& reading) override {
    reading = piece.find(u'×') == std::u16string::npos ? piece : u"";
    return FeStatus::Ok;
  }
};

// Makes EchoService objects; an unavailable one fails as a missing service does.
class EchoFactory : public IFELanguageFactory {
 public:
  explicit EchoFactory(bool available = true) : available_(available) {}
  std::unique_ptr<IFELanguage> Create(std::u16string& error) override {
    if (available_)
      return std::make_unique<EchoService>();
    error = u"読みのサービスを開始できません。";
    return nullptr;
  }

 private:
  bool available_;
};

}  // namespace tsuzurion
