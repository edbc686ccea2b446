/*
 * Checks where the program keeps its settings file and looks for the user dictionary, with a fake
 * in place of the operating system. The fixture installs the fake, a test fills its sets and names
 * an executable path, and the path functions then answer from that state. The fake changes as it
 * is used: a folder that is made joins the existing ones and is recorded in order. The loops
 * therefore set the state they depend on anew before each call, and the fixture takes both
 * overrides back afterwards.
 */
#include "settings/locations.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/executable_path.h"

namespace tsuzurion {
namespace {

// The operating system as a few sets: what stands where, which folders take new files.
class FakeLocationSystem : public LocationSystem {
 public:
  // An unset variable gives nullopt and one set to nothing gives an empty string; the cases
  // without XDG_CONFIG_HOME and with an empty one need the two kept apart.
  std::optional<std::string> GetEnvironment(const std::string& name) const override {
    const auto it = environment.find(name);
    if (it == environment.end())
      return std::nullopt;
    return it->second;
  }
  // Files and folders share one set and match by exact spelling, so /c and /c// would be two
  // different paths.
  bool Exists(const std::string& path) const override { return existing.count(path) != 0; }
  bool IsWritableFolder(const std::string& path) const override {
    return writable.count(path) != 0;
  }
  // The attempt is recorded before the refusal is looked up, so a refused folder still appears in
  // made. A folder that is made counts as existing from then on; whether its parent exists is not
  // checked.
  bool MakeFolder(const std::string& path) override {
    made.push_back(path);
    if (refused.count(path) != 0)
      return false;
    existing.insert(path);
    return true;
  }

  std::map<std::string, std::string> environment;
  std::set<std::string> existing;
  std::set<std::string> writable;
  std::set<std::string> refused;
  std::vector<std::string> made;
};

class Locations : public ::testing::Test {
 protected:
  void SetUp() override { OverrideLocationSystem(&system_); }
  void TearDown() override {
    // The override was given the address of system_, which dies with the fixture, so it must be
    // taken back before the next test. The executable path is reset too, as it is set inside the
    // tests and would carry over.
    OverrideLocationSystem(nullptr);
    OverrideExecutablePath(std::nullopt);
  }
  FakeLocationSystem system_;
};

TEST_F(Locations, SettingsFileIsPortableWhereItCanBe) {
  struct Case {
    const char* name;
    const char* exe;
    std::set<std::string> existing;
    std::set<std::string> writable;
    std::map<std::string, std::string> environment;
    const char* expected;
  };
  const std::map<std::string, std::string> kXdg = {{"XDG_CONFIG_HOME", "/home/u/cfg"},
                                                   {"HOME", "/home/u"}};
  // Must outlive kCases, whose last entry keeps a pointer into this string.
  const std::string kBinFile = std::string(TSUZURION_INSTALL_BINDIR) + "/tsuzurion.ini";
  // The cases pin down an order: a settings file already beside the program wins, even in an
  // installed folder; next comes a writable folder that is not an installed one, then an absolute
  // XDG_CONFIG_HOME, then an absolute HOME with .config below it, and last the portable path after
  // all. The portable name follows the program's, so other.bin gives other.ini, while the file in
  // the config folder stays tsuzurion.ini.
  const Case kCases[] = {
      {"writable folder", "/opt/t/tsuzurion", {}, {"/opt/t"}, kXdg, "/opt/t/tsuzurion.ini"},
      {"file already there",
       "/opt/t/tsuzurion",
       {"/opt/t/tsuzurion.ini"},
       {},
       kXdg,
       "/opt/t/tsuzurion.ini"},
      {"root folder", "/tsuzurion", {}, {"/"}, kXdg, "/tsuzurion.ini"},
      {"renamed program keeps its own portable file",
       "/opt/t/other.bin",
       {},
       {"/opt/t"},
       kXdg,
       "/opt/t/other.ini"},
      {"read-only folder", "/opt/t/tsuzurion", {}, {}, kXdg, "/home/u/cfg/tsuzurion/tsuzurion.ini"},
      {"renamed program, read-only folder: one config file",
       "/opt/t/other",
       {},
       {},
       kXdg,
       "/home/u/cfg/tsuzurion/tsuzurion.ini"},
      {"no XDG_CONFIG_HOME",
       "/usr/bin/tsuzurion",
       {},
       {},
       {{"HOME", "/home/u"}},
       "/home/u/.config/tsuzurion/tsuzurion.ini"},
      // A relative or empty XDG_CONFIG_HOME is to be ignored.
      {"relative XDG_CONFIG_HOME",
       "/usr/bin/tsuzurion",
       {},
       {},
       {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u"}},
       "/home/u/.config/tsuzurion/tsuzurion.ini"},
      {"empty XDG_CONFIG_HOME",
       "/usr/bin/tsuzurion",
       {},
       {},
       {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}},
       "/home/u/.config/tsuzurion/tsuzurion.ini"},
      {"trailing slashes",
       "/usr/bin/tsuzurion",
       {},
       {},
       {{"XDG_CONFIG_HOME", "/c//"}},
       "/c/tsuzurion/tsuzurion.ini"},
      {"home is the root",
       "/usr/bin/tsuzurion",
       {},
       {},
       {{"HOME", "/"}},
       "/.config/tsuzurion/tsuzurion.ini"},
      {"neither variable: portable after all",
       "/usr/bin/tsuzurion",
       {},
       {},
       {},
       "/usr/bin/tsuzurion.ini"},
      {"relative HOME: portable after all",
       "/usr/bin/tsuzurion",
       {},
       {},
       {{"HOME", "u"}},
       "/usr/bin/tsuzurion.ini"},
      // Root may write the installed programs' folder; the settings still go to its home.
      {"installed folder, writable",
       TSUZURION_INSTALL_BINDIR "/tsuzurion",
       {},
       {TSUZURION_INSTALL_BINDIR},
       kXdg,
       "/home/u/cfg/tsuzurion/tsuzurion.ini"},
      // The package's folder too, when `make install` would use another.
      {"package's folder, writable",
       TSUZURION_PACKAGE_BINDIR "/tsuzurion",
       {},
       {TSUZURION_PACKAGE_BINDIR},
       kXdg,
       "/home/u/cfg/tsuzurion/tsuzurion.ini"},
      {"installed folder, file already there",
       TSUZURION_INSTALL_BINDIR "/tsuzurion",
       {kBinFile},
       {},
       kXdg,
       kBinFile.c_str()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    OverrideExecutablePath(c.exe);
    system_.existing = c.existing;
    system_.writable = c.writable;
    system_.environment = c.environment;
    EXPECT_EQ(SettingsFilePath(), c.expected);
  }
}

TEST_F(Locations, PortablePathFollowsTheExecutable) {
  struct Case {
    const char* exe;
    const char* expected;
  };
  // Only the last extension of the file name is replaced, so tsuzurion.x.y gives tsuzurion.x.ini.
  // The dot in tools.d belongs to a folder and does not count as the start of an extension.
  const Case kCases[] = {
      {"/opt/tools/tsuzurion", "/opt/tools/tsuzurion.ini"},
      {"/tsuzurion", "/tsuzurion.ini"},
      {"/opt/tools/tsuzurion.bin", "/opt/tools/tsuzurion.ini"},
      {"/opt/tools.d/renamed", "/opt/tools.d/renamed.ini"},
      {"/opt/a.b/tsuzurion.x.y", "/opt/a.b/tsuzurion.x.ini"},
  };
  for (const Case& c : kCases) {
    OverrideExecutablePath(c.exe);
    EXPECT_EQ(PortableSettingsFilePath(), c.expected) << c.exe;
  }
}

TEST_F(Locations, FirstSaveMakesTheConfigFolders) {
  struct Case {
    const char* name;
    std::set<std::string> existing;
    std::set<std::string> refused;
    std::vector<std::string> made;
    bool ok;
  };
  // Missing folders are made from the outside in, and a refusal ends the work: once /home/u/cfg is
  // refused, /home/u/cfg/tsuzurion is not tried.
  const Case kCases[] = {
      {"all there", {"/home", "/home/u", "/home/u/cfg", "/home/u/cfg/tsuzurion"}, {}, {}, true},
      {"only the program's folder missing",
       {"/home", "/home/u", "/home/u/cfg"},
       {},
       {"/home/u/cfg/tsuzurion"},
       true},
      {"XDG_CONFIG_HOME missing too",
       {"/home", "/home/u"},
       {},
       {"/home/u/cfg", "/home/u/cfg/tsuzurion"},
       true},
      {"refused", {"/home", "/home/u"}, {"/home/u/cfg"}, {"/home/u/cfg"}, false},
  };
  OverrideExecutablePath("/usr/bin/tsuzurion");
  system_.environment = {{"XDG_CONFIG_HOME", "/home/u/cfg"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    system_.existing = c.existing;
    system_.refused = c.refused;
    system_.made.clear();
    EXPECT_EQ(PrepareSettingsFolder(SettingsFilePath()), c.ok);
    EXPECT_EQ(system_.made, c.made);
  }
  // A portable settings file needs no folder made.
  system_.made.clear();
  // The last case left only /home and /home/u as existing, so this success does not come from
  // finding /opt/t there.
  EXPECT_TRUE(PrepareSettingsFolder("/opt/t/tsuzurion.ini"));
  EXPECT_TRUE(system_.made.empty());
}

TEST_F(Locations, UserDictionaryLookupOrder) {
  struct Case {
    const char* name;
    std::set<std::string> existing;
    const char* expected;
  };
  // Nothing is marked writable in this test, so the choice rests on which user.txt exists. With
  // neither in place the answer is still a path, the one beside the executable, and not an empty
  // string.
  const Case kCases[] = {
      {"beside the executable first",
       {"/opt/t/user.txt", "/home/u/cfg/tsuzurion/user.txt"},
       "/opt/t/user.txt"},
      {"then the config folder",
       {"/home/u/cfg/tsuzurion/user.txt"},
       "/home/u/cfg/tsuzurion/user.txt"},
      // The path the loader then finds nothing at; the installed example is never taken.
      {"neither", {"/usr/share/tsuzurion/examples/user.txt"}, "/opt/t/user.txt"},
  };
  OverrideExecutablePath("/opt/t/tsuzurion");
  system_.environment = {{"XDG_CONFIG_HOME", "/home/u/cfg"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    system_.existing = c.existing;
    EXPECT_EQ(FindUserDictionary(), c.expected);
  }
}

}  // namespace
}  // namespace tsuzurion
