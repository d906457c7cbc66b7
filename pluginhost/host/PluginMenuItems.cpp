/*
 * Keeps, under one mutex, the main window's menu items grouped by menu path and then by filter
 * name, and a two-way mapping between filter names and menu names. Items are opaque pointers,
 * stored and returned as given, never dereferenced. Lookups of unknown names give null, an empty
 * vector or an empty string.
 */
#include "pluginhost/host/PluginMenuItems.h"

namespace velvorin {

void TPluginMenuItems::RegisterForFilter(const std::string& FilterName, const std::string& MenuName) {
  std::lock_guard lock(FLock);
  // Both maps are written together so each name leads back to the other. Registering a filter
  // again under a new menu name leaves the old menu name still mapped to that filter.
  FToMenuNameMapping[FilterName] = MenuName;
  FToFilterNameMapping[MenuName] = FilterName;
}

bool TPluginMenuItems::IsRegisteredForFilter(const std::string& FilterName) {
  std::lock_guard lock(FLock);
  return FToMenuNameMapping.contains(FilterName);
}

void TPluginMenuItems::AddMenuItem(const std::string& MenuPath, const std::string& FilterName, void* Item) {
  std::lock_guard lock(FLock);
  FMenuItems[MenuPath][FilterName] = Item;
}

void* TPluginMenuItems::GetMenuItem(const std::string& FilterName) {
  std::lock_guard lock(FLock);
  // Every path is searched in sorted path order, so a filter listed under two paths gives the item
  // of the path that sorts first.
  for (const auto& [path, items] : FMenuItems)
    if (auto it = items.find(FilterName); it != items.end()) return it->second;
  return nullptr;
}

std::vector<void*> TPluginMenuItems::GetMenuItems(const std::string& MenuPath) {
  std::lock_guard lock(FLock);
  std::vector<void*> result;
  if (auto it = FMenuItems.find(MenuPath); it != FMenuItems.end())
    for (const auto& [name, item] : it->second) result.push_back(item);
  return result;
}

std::string TPluginMenuItems::ToMenuName(const std::string& FilterName) {
  std::lock_guard lock(FLock);
  auto it = FToMenuNameMapping.find(FilterName);
  return it == FToMenuNameMapping.end() ? std::string() : it->second;
}

std::string TPluginMenuItems::ToFilterName(const std::string& MenuName) {
  std::lock_guard lock(FLock);
  auto it = FToFilterNameMapping.find(MenuName);
  return it == FToFilterNameMapping.end() ? std::string() : it->second;
}

}  // namespace velvorin
