// Loading the MeCab models: one per dictionary folder, loaded on first use and shared by every
// analyser for the rest of the process, with a resource file of its own so that no mecabrc can
// change the dictionary, and refused unless the dictionary is in UTF-8.

#include <mecab.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/mecab_analyzer.h"
#include "text/codec.h"

namespace tsuzurion {
namespace {

bool IsUtf8Charset(std::string_view charset) {
  std::string folded;
  for (const char c : charset) {
    if (c != '-' && c != '_')
      folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return folded == "utf8";
}

}  // namespace

std::shared_ptr<MeCab::Model> LoadMeCabModel(const std::string& dictionary_dir,
                                             std::u16string& error) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<MeCab::Model>> models;
  const std::lock_guard lock(mutex);
  if (auto found = models.find(dictionary_dir); found != models.end())
    return found->second;

  const std::u16string where = Utf8ToUtf16(dictionary_dir);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(dictionary_dir) / "sys.dic", ec)) {
    error = u"MeCab の辞書 (mecab-ipadic-utf8) が見つかりません: " + where;
    return nullptr;
  }
  // An empty resource file, so that neither ~/.mecabrc nor /etc/mecabrc can change the
  // dictionary or add a user dictionary.
  std::vector<std::string> args = {"tsuzurion", "-r", "/dev/null", "-d", dictionary_dir};
  std::vector<char*> argv;
  argv.reserve(args.size());
  for (std::string& arg : args)
    argv.push_back(arg.data());
  std::shared_ptr<MeCab::Model> model(
      MeCab::createModel(static_cast<int>(argv.size()), argv.data()));
  if (!model) {
    error = u"MeCab の辞書を読み込めません: " + where;
    return nullptr;
  }
  for (const MeCab::DictionaryInfo* info = model->dictionary_info(); info; info = info->next) {
    if (!IsUtf8Charset(info->charset ? info->charset : "")) {
      error = u"MeCab の辞書の文字コードが UTF-8 ではありません (" +
              Utf8ToUtf16(info->charset ? info->charset : "") + u"): " + where;
      return nullptr;
    }
  }
  models.emplace(dictionary_dir, model);
  return model;
}

}  // namespace tsuzurion
