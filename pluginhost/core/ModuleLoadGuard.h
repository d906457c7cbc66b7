#pragma once
// Remembers a plug-in module that crashed the program while it was being loaded, so
// one damaged module in a plug-in folder does not crash every start. Before a module
// is loaded a marker file names it; after the load returns the marker is removed. A
// marker found at the next start names the module that took the program down: it is
// written to the list of blocked modules and skipped, with a log line, until its file
// changes (another size or time, as the plug-in cache tells modules apart).
#include <cstdint>
#include <string>

namespace velvorin {

class TModuleLoadGuard {
 public:
  // Folder: where the marker and the list live (the plug-in cache's folder).
  explicit TModuleLoadGuard(std::string Folder);

  // Turns a marker left by a crash into a blocked module; true when one was found.
  bool Recover();
  // True (logged) when the module crashed the program while loading and has not
  // changed since.
  bool IsBlocked(const std::string& Path) const;
  // Marks the module as being loaded.
  void Begin(const std::string& Path);
  // The load returned: the marker goes.
  void End();

  std::string MarkerFile() const;
  std::string BlockedFile() const;

 private:
  std::string FFolder;
};

}  // namespace velvorin
