/*
 * Finds the running executable through the /proc/self/exe link, unless an override is set, and
 * splits paths purely as text.
 */
#include "platform/executable_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string_view>
#include <vector>

namespace tsuzurion {
namespace {

std::optional<std::string>& Override() {
  static std::optional<std::string> path;
  return path;
}

constexpr std::string_view kDeletedSuffix = " (deleted)";

std::string ReadSelfExe() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // A failed read gives an empty path, for which FolderOf returns ".".
    if (n < 0)
      return {};
    // readlink cuts a long target silently and adds no NUL, so a completely filled buffer may hold
    // a truncated path and is doubled for another try.
    if (static_cast<size_t>(n) < buffer.size())
      return WithoutDeletedSuffix(std::string(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string WithoutDeletedSuffix(std::string path) {
  // The kernel marks the path of a replaced or removed executable; a file really named so is kept.
  struct stat st;
  if (path.ends_with(kDeletedSuffix) && stat(path.c_str(), &st) != 0)
    path.erase(path.size() - kDeletedSuffix.size());
  return path;
}

std::string ExecutablePath() {
  if (Override())
    return *Override();
  return ReadSelfExe();
}

void OverrideExecutablePath(std::optional<std::string> path) {
  Override() = std::move(path);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  // For "/tool" the text before the slash is empty, so the root is returned explicitly.
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last extension goes: "a.tar.gz" gives "a.tar", while ".profile" stays whole.
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos && dot != 0)
    name.erase(dot);
  return name;
}

}  // namespace tsuzurion
