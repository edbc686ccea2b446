// The binary index cache read from any bytes: a file of a real index with the input laid over its
// bytes from an offset the input chooses, or the input alone. It is refused or, when accepted,
// every lookup stays inside the file and answers no empty reading.
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_check.h"
#include "sources/index_cache.h"

namespace {

const std::string& GoodCache() {
  static const std::string& bytes = *new std::string([] {
    tsuzurion::NameIndex names;
    names.AddDictionary(u"はると /陽翔;名/遥人/\nおおたに /大谷;姓/\n", tsuzurion::kPersonNames);
    names.Finish();
    tsuzurion::KanjiTable kanji;
    kanji.AddKanjidic(u"翔 6646 U7fd4 ショウ かけ.る T1 か {soar}\n");
    kanji.Finish();
    const std::string path = tsuzurion::fuzz::ScratchFolder() + "/good.bin";
    FUZZ_CHECK(tsuzurion::WriteIndexCache(path, {}, names, kanji));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }());
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string file;
  if (size > 0 && data[0] % 2 == 0) {
    file = GoodCache();
    const std::size_t at = size > 1 ? (std::size_t{data[1]} * 7) % file.size() : 0;
    for (std::size_t i = 2; i < size && at + i - 2 < file.size(); ++i)
      file[at + i - 2] = static_cast<char>(data[i]);
  } else {
    file.assign(reinterpret_cast<const char*>(data), size);
  }
  const std::string path = tsuzurion::fuzz::ScratchFolder() + "/cache.bin";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
  const auto indexed = tsuzurion::ReadIndexCache(path, {});
  if (!indexed)
    return 0;
  for (const auto& record : indexed->names.Records()) {
    const auto candidate = indexed->names.CandidateOf(record);
    for (const auto& reading : indexed->names.Lookup(candidate))
      FUZZ_CHECK(!reading.reading.empty());
  }
  for (const auto& record : indexed->kanji.Records()) {
    for (const auto& reading : indexed->kanji.ReadingsOf(record.kanji))
      FUZZ_CHECK(!reading.reading.empty());
  }
  return 0;
}
