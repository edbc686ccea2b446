// Where the running executable lives: its full path, its folder and its base name. Tests and the
// command-line tool can override the path, since user.txt and the settings file sit beside it.
#pragma once

#include <optional>
#include <string>

namespace tsuzurion {

// Full path of the running executable (from /proc/self/exe), or the override when one is set.
std::string ExecutablePath();

// A path read from /proc/self/exe without the " (deleted)" the kernel appends once the file was
// replaced (a rebuild, a package upgrade) or removed while running.
std::string WithoutDeletedSuffix(std::string path);

// Replaces the path ExecutablePath() reports; std::nullopt restores the real one.
void OverrideExecutablePath(std::optional<std::string> path);

// Folder text of a path, as the platform reports it: no trailing "/" except for the root, "/".
std::string FolderOf(const std::string& path);

// File name of a path without its last extension ("/opt/t/tsuzurion.bin" -> "tsuzurion").
std::string BaseNameOf(const std::string& path);

}  // namespace tsuzurion
