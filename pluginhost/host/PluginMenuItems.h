#pragma once
// The menu items the main window built for plug-in entries, and which dummy entries
// control the menu items of which filters. The items belong to the main window.
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace velvorin {

class TPluginMenuItems {
 public:
  void RegisterForFilter(const std::string& FilterName, const std::string& MenuName);
  bool IsRegisteredForFilter(const std::string& FilterName);
  void AddMenuItem(const std::string& MenuPath, const std::string& FilterName, void* Item);
  void* GetMenuItem(const std::string& FilterName);
  std::vector<void*> GetMenuItems(const std::string& MenuPath);
  std::string ToMenuName(const std::string& FilterName);
  std::string ToFilterName(const std::string& MenuName);

 private:
  std::mutex FLock;
  std::map<std::string, std::map<std::string, void*>> FMenuItems;
  std::map<std::string, std::string> FToMenuNameMapping;
  std::map<std::string, std::string> FToFilterNameMapping;
};

}  // namespace velvorin
