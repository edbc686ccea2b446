#include "platform/executable_path.h"

#include <gtest/gtest.h>

namespace tsuzurion {
namespace {

TEST(ExecutablePathTest, FolderAndBaseName) {
  struct Case {
    std::string path, folder, base;
  };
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

TEST(ExecutablePathTest, RealPathAndOverride) {
  const std::string real = ExecutablePath();
  EXPECT_EQ(BaseNameOf(real), "platform_tests");
  OverrideExecutablePath("/tmp/x/tsuzurion");
  EXPECT_EQ(ExecutablePath(), "/tmp/x/tsuzurion");
  OverrideExecutablePath(std::nullopt);
  EXPECT_EQ(ExecutablePath(), real);
}

}  // namespace
}  // namespace tsuzurion
