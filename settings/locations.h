// Where the settings file and user.txt live. Portable mode keeps both beside the executable; when
// that folder can take no settings file (an installed program in /usr/bin), the settings go to
// $XDG_CONFIG_HOME/tsuzurion/ instead. The operating system is reached through LocationSystem, so
// every choice is tested with an in-memory fake.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tsuzurion {

// What the choice of folder asks of the operating system.
class LocationSystem {
 public:
  virtual ~LocationSystem() = default;
  // Value of an environment variable; std::nullopt when it is not set.
  virtual std::optional<std::string> GetEnvironment(const std::string& name) const = 0;
  // Whether anything (file, folder, link to something) stands at `path`.
  virtual bool Exists(const std::string& path) const = 0;
  // Whether this process may create files in the folder `path`.
  virtual bool IsWritableFolder(const std::string& path) const = 0;
  // Creates the folder `path` (one level, owner only); true when it stands there afterwards.
  virtual bool MakeFolder(const std::string& path) = 0;
};

// The real operating system.
LocationSystem& RealLocationSystem();
// The system the functions below use: the real one unless a test installed another.
LocationSystem& CurrentLocationSystem();
// Installs `system` for the functions below; nullptr restores the real one.
void OverrideLocationSystem(LocationSystem* system);

// The executable's folder, "/" unless it already ends with one, the base name, ".ini".
std::string PortableSettingsFilePath();

// $XDG_CONFIG_HOME/tsuzurion, or $HOME/.config/tsuzurion when that is unset or not absolute;
// std::nullopt when neither gives an absolute folder.
std::optional<std::string> ConfigFolder();

// The settings file: the portable one when the file already stands there or its folder is
// writable (never the folder the package installs the programs into), else tsuzurion.ini in
// ConfigFolder() (the portable one again when there is none).
std::string SettingsFilePath();

// Creates the folders above the settings file at `path` when it lies in ConfigFolder(), so that
// the first save can write it. Returns false when a folder could not be made.
bool PrepareSettingsFolder(const std::string& path);

// The places user.txt is looked for, in order: beside the executable, then in ConfigFolder().
std::vector<std::string> UserDictionaryPlaces();

// user.txt: the first of UserDictionaryPlaces() that stands there, else the path beside the
// executable (which then gives no entries).
std::string FindUserDictionary();

}  // namespace tsuzurion
