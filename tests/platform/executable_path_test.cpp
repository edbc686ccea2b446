/*
 * Checks the splitting of a program's path into folder and base name, the removal of the mark on a
 * replaced executable, and the override of the running program's path. Splitting is tried on plain
 * strings, while the mark's removal also needs a real file in a temporary folder.
 */
#include "platform/executable_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tsuzurion {
namespace {

TEST(ExecutablePathTest, FolderAndBaseName) {
  struct Case {
    std::string path, folder, base;
  };
  // Only the last extension goes, and a leading dot does not start one.
  const Case kCases[] = {
      {"/opt/tsuzurion/tsuzurion", "/opt/tsuzurion", "tsuzurion"},
      {"/tsuzurion", "/", "tsuzurion"},
      {"/a/b/tool.bin", "/a/b", "tool"},
      {"/a/b/tool.v2.bin", "/a/b", "tool.v2"},
      {"/a/.hidden", "/a", ".hidden"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FolderOf(c.path), c.folder);
    EXPECT_EQ(BaseNameOf(c.path), c.base);
  }
}

TEST(ExecutablePathTest, ReplacedExecutableLosesTheDeletedMark) {
  // The process number keeps test runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tsuzurion-exe-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string real_name = (folder / "tool (deleted)").string();
  std::ofstream(real_name) << "";
  struct Case {
    std::string path, expected;
  };
  const Case kCases[] = {
      {"/opt/t/tsuzurion (deleted)", "/opt/t/tsuzurion"},
      {"/opt/t/tsuzurion", "/opt/t/tsuzurion"},
      {"/opt/t (deleted)/tsuzurion", "/opt/t (deleted)/tsuzurion"},
      {real_name, real_name},  // a file that is really named so
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WithoutDeletedSuffix(c.path), c.expected);
  }
  std::filesystem::remove_all(folder);
}

TEST(ExecutablePathTest, RealPathAndOverride) {
  const std::string real = ExecutablePath();
  // Ties the test to the name of its own binary.
  EXPECT_EQ(BaseNameOf(real), "platform_tests");
  OverrideExecutablePath("/tmp/x/tsuzurion");
  EXPECT_EQ(ExecutablePath(), "/tmp/x/tsuzurion");
  // Clears the override, which would otherwise reach later tests in this process.
  OverrideExecutablePath(std::nullopt);
  EXPECT_EQ(ExecutablePath(), real);
}

}  // namespace
}  // namespace tsuzurion
