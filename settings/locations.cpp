/*
 * Picks the paths of the settings file and the user dictionary, either beside the executable or in
 * a per-user configuration folder. Environment and file system queries go through the current
 * LocationSystem, so an override changes every later answer; the executable's own path does not
 * come from it. Nothing is cached: each call works its path out again. Choosing a path creates
 * nothing, and PrepareSettingsFolder makes the configuration folder when the chosen path lies in
 * it.
 */
#include "settings/locations.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/executable_path.h"

namespace tsuzurion {
namespace {

constexpr char kSubfolder[] = "/tsuzurion";

class RealSystem : public LocationSystem {
 public:
  std::optional<std::string> GetEnvironment(const std::string& name) const override {
    const char* value = getenv(name.c_str());
    if (value == nullptr)
      return std::nullopt;
    return std::string(value);
  }
  bool Exists(const std::string& path) const override {
    struct stat st;
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // existing.
    return lstat(path.c_str(), &st) == 0;
  }
  bool IsWritableFolder(const std::string& path) const override {
    struct stat st;
    // Creating a file in a folder takes both write and search permission, hence W_OK with X_OK.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(path.c_str(), W_OK | X_OK) == 0;
  }
  bool MakeFolder(const std::string& path) override {
    if (mkdir(path.c_str(), 0700) == 0)
      return true;
    struct stat st;
    // EEXIST is success only if the name leads to a folder, which covers one made by another
    // process meanwhile. errno is tested first because stat may overwrite it.
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
};

LocationSystem*& Installed() {
  // Null selects the real system. The pointer is not owned, so an override must outlive its use.
  static LocationSystem* system = nullptr;
  return system;
}

std::string PortableFolder() {
  std::string folder = FolderOf(ExecutablePath());
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

std::optional<std::string> AbsoluteVariable(const LocationSystem& system, const char* name) {
  std::optional<std::string> value = system.GetEnvironment(name);
  // A relative value counts as unset.
  if (!value || value->empty() || value->front() != '/')
    return std::nullopt;
  // "/home/a//" becomes "/home/a", while "/" keeps its only slash.
  while (value->size() > 1 && value->back() == '/')
    value->pop_back();
  return value;
}

}  // namespace

LocationSystem& RealLocationSystem() {
  static RealSystem system;
  return system;
}

LocationSystem& CurrentLocationSystem() {
  return Installed() != nullptr ? *Installed() : RealLocationSystem();
}

void OverrideLocationSystem(LocationSystem* system) {
  Installed() = system;
}

std::string PortableSettingsFilePath() {
  return PortableFolder() + BaseNameOf(ExecutablePath()) + ".ini";
}

std::optional<std::string> ConfigFolder() {
  const LocationSystem& system = CurrentLocationSystem();
  if (auto config = AbsoluteVariable(system, "XDG_CONFIG_HOME"))
    return (*config == "/" ? std::string() : *config) + kSubfolder;
  if (auto home = AbsoluteVariable(system, "HOME"))
    return (*home == "/" ? std::string() : *home) + "/.config" + kSubfolder;
  return std::nullopt;
}

std::string SettingsFilePath() {
  const LocationSystem& system = CurrentLocationSystem();
  std::string portable = PortableSettingsFilePath();
  // An existing portable file wins even where its folder is not writable.
  if (system.Exists(portable))
    return portable;
  // The folders the programs are installed into are the system's, even for root.
  const std::string folder = FolderOf(portable);
  if (folder != TSUZURION_INSTALL_BINDIR && folder != TSUZURION_PACKAGE_BINDIR &&
      system.IsWritableFolder(folder))
    return portable;
  if (auto config = ConfigFolder())
    return *config + "/tsuzurion.ini";
  return portable;
}

bool PrepareSettingsFolder(const std::string& path) {
  const std::optional<std::string> config = ConfigFolder();
  if (!config || FolderOf(path) != *config)
    return true;
  LocationSystem& system = CurrentLocationSystem();
  // Each missing folder from the top down: $XDG_CONFIG_HOME itself may not exist yet.
  for (size_t slash = config->find('/', 1);; slash = config->find('/', slash + 1)) {
    // For "/home/a/.config" the rounds give "/home", "/home/a", then the whole path, when slash is
    // npos.
    const std::string folder = config->substr(0, slash);
    if (!system.Exists(folder) && !system.MakeFolder(folder))
      return false;
    if (slash == std::string::npos)
      return true;
  }
}

std::vector<std::string> UserDictionaryPlaces() {
  std::vector<std::string> places = {FolderOf(ExecutablePath()) + "/user.txt"};
  if (const auto config = ConfigFolder())
    places.push_back(*config + "/user.txt");
  return places;
}

std::string FindUserDictionary() {
  const std::vector<std::string> places = UserDictionaryPlaces();
  for (const std::string& place : places) {
    if (CurrentLocationSystem().Exists(place))
      return place;
  }
  // With no dictionary found, the place beside the executable is returned, so callers must expect
  // a missing file.
  return places.front();
}

}  // namespace tsuzurion
