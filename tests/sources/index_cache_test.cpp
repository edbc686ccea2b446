// The binary index cache: built once, mapped after, rebuilt when a source changes, and never
// trusted when damaged or foreign.
#include "sources/index_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "sources/name_sources.h"

namespace tsuzurion {
namespace {

std::string Data(const char* name) {
  return std::string(TSUZURION_TEST_DATA_DIR) + "/" + name;
}

// Each test works in its own folder, named by process id. Only the persons file is copied there,
// so a test may append to it or delete it; the other two sources are read in place from the shared
// test data and must stay untouched.
class IndexCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::TempDir() + "/index_cache_" + std::to_string(getpid());
    // Clear first: a folder left by an aborted run with the same process id could hold a usable
    // cache, and the first load would then not be a build.
    std::filesystem::remove_all(folder_);
    source_ = folder_ + "/persons.euc";
    std::filesystem::create_directories(folder_);
    std::filesystem::copy_file(Data("names_persons.euc"), source_);
    files_ = {{source_, kPersonNames},
              {Data("enamdict_sample.euc"), kEnamdictNames},
              {Data("kanjidic_sample.euc"), kKanjiReadingsFile}};
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // SetUp does not make the cache subfolder, so the first Load has to create it.
  std::string CacheFile() const { return folder_ + "/cache/" + kIndexCacheFile; }
  LoadedNameSources Load() const { return LoadNames(files_, folder_ + "/cache"); }

  std::string folder_, source_;
  std::vector<NamesFile> files_;
};

TEST_F(IndexCacheTest, BuiltThenReusedThenRebuiltAfterAChange) {
  const LoadedNameSources first = Load();
  EXPECT_FALSE(first.from_cache);
  ASSERT_TRUE(std::filesystem::exists(CacheFile()));
  const LoadedNameSources second = Load();
  EXPECT_TRUE(second.from_cache);
  EXPECT_TRUE(second.unread.empty());
  // The built index is the reference for the mapped one. Sizes are asserted before the loop
  // because it indexes b by the length of a.
  for (const std::u16string name : {u"陽翔", u"大谷", u"葵"}) {
    const auto a = first.indexed.names.Lookup(name), b = second.indexed.names.Lookup(name);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].reading, b[i].reading);
      EXPECT_EQ(a[i].types, b[i].types);
    }
  }
  EXPECT_EQ(second.indexed.kanji.ReadingsOf(U'翔').size(),
            first.indexed.kanji.ReadingsOf(U'翔').size());

  // A source grows: the cache is rebuilt and holds the new entry.
  std::ofstream(source_, std::ios::binary | std::ios::app)
      << "\xa4\xbf\xa4\xab\xa4\xb7 /\xb9\xe2\xbb\xd6/\n";
  // The append adds 14 bytes, so the source's size, part of a file's stamp, differs even if both
  // writes share a timestamp. The temporary stream closes at its semicolon, before this load.
  const LoadedNameSources third = Load();
  EXPECT_FALSE(third.from_cache);
  EXPECT_TRUE(third.indexed.names.Contains(u"高志"));
  EXPECT_TRUE(Load().from_cache);

  // A source goes missing: named, the rest read.
  std::filesystem::remove(source_);
  // The name appended above was in the removed file alone, so its absence shows that the previous
  // cache was not served.
  const LoadedNameSources fourth = Load();
  EXPECT_FALSE(fourth.from_cache);
  EXPECT_EQ(fourth.unread, std::vector<std::string>{source_});
  EXPECT_TRUE(fourth.indexed.names.Contains(u"大谷"));
  EXPECT_FALSE(fourth.indexed.names.Contains(u"高志"));
}

TEST_F(IndexCacheTest, DamagedOrForeignFilesAreAbsent) {
  Load();
  std::string good;
  {
    // The inner scope closes the file before the cases overwrite it.
    std::ifstream in(CacheFile(), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Guards the fixed positions below: bytes 40 and 48 must exist, and the 100-byte prefix must be
  // a real truncation.
  ASSERT_GT(good.size(), 200u);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  std::string offsets = good;
  offsets[48] ^= 0x7F;  // inside the header's sections
  std::string longest = good;
  longest[40] ^= 0x01;  // the header's longest candidate, which no bound check would catch
  // The foreign file keeps the good length and the longer one keeps every good byte as its prefix,
  // so neither a size check nor a checksum of the expected range would be enough alone.
  const Case kCases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 10)},
      {"header only", good.substr(0, 100)},
      {"one byte changed", flipped},
      {"an offset changed", offsets},
      {"the longest candidate changed", longest},
      {"another program's file", std::string(good.size(), 'x')},
      {"longer", good + "tail"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_FALSE(ReadIndexCache(CacheFile(), StampsOf({source_})));
    // The three sources have not changed since the good cache was written, so the replaced bytes
    // are what forces this rebuild.
    const LoadedNameSources loaded = Load();
    EXPECT_FALSE(loaded.from_cache);
    EXPECT_TRUE(loaded.indexed.names.Contains(u"陽翔"));
    // ...and rewritten whole.
    EXPECT_TRUE(Load().from_cache);
  }
}

TEST_F(IndexCacheTest, NoFolderNoCache) {
  const LoadedNameSources loaded = LoadNames(files_, "");
  EXPECT_FALSE(loaded.from_cache);
  EXPECT_TRUE(loaded.indexed.names.Contains(u"陽翔"));
  // A folder that cannot be made: the index is still built.
  std::ofstream(folder_ + "/file") << "x";
  // A regular file stands where a parent folder is needed, so creation fails whatever the user's
  // permissions, even for root.
  const LoadedNameSources blocked = LoadNames(files_, folder_ + "/file/cache");
  EXPECT_FALSE(blocked.from_cache);
  EXPECT_TRUE(blocked.indexed.names.Contains(u"陽翔"));
}

// Only absolute paths count, as for the settings folder: a relative one would put the cache
// under the folder the program happens to run in.
TEST(IndexCacheFolder, ComesFromAnAbsoluteVariableOnly) {
  // Unset and empty are separate rows. With "cache" and "/home/u", the relative first value is
  // passed over and the result is built from the home folder.
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* folder;
  };
  const Case kCases[] = {
      {"/x/cache", "/home/u", "/x/cache/tsuzurion"},
      {"cache", "/home/u", "/home/u/.cache/tsuzurion"},
      {"", "/home/u", "/home/u/.cache/tsuzurion"},
      {nullptr, "/home/u", "/home/u/.cache/tsuzurion"},
      {nullptr, "relative", ""},
      {"cache", "relative", ""},
      {nullptr, "", ""},
      {nullptr, nullptr, ""},
  };
  // Copies the value, since a later setenv may invalidate the pointer from getenv; nullopt keeps
  // unset apart from empty.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto put = [](const char* name, const char* value) {
    value ? setenv(name, value, 1) : unsetenv(name);
  };
  const std::optional<std::string> xdg = saved("XDG_CACHE_HOME"), home = saved("HOME");
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    put("XDG_CACHE_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(DefaultIndexCacheFolder(), c.folder);
  }
  // The environment belongs to the whole process, so later tests would see the last row's values.
  // The loop uses EXPECT, which does not return early, so a failing row still reaches this
  // restore.
  put("XDG_CACHE_HOME", xdg ? xdg->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace tsuzurion
