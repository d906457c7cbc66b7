#pragma once
// The block table: block id to the address of its record. Fixed from the host's
// initialisation to its release, so a pointer a plug-in obtains stays valid.
#include <cstdint>
#include <map>
#include <mutex>

namespace velvorin {

struct TPluginBlocksItem {
  void* BlockPtr = nullptr;
  bool AutoRelease = false;  // kept for the record; never acted upon
};

// Plug-in threads may look blocks up while another thread adds one, so the map is
// guarded.
class TPluginBlocks {
 public:
  // False, and nothing changes, when ID is present.
  bool Add(int32_t ID, void* BlockPtr, bool AutoRelease);
  bool Contains(int32_t ID) const;
  void* GetBlockPtr(int32_t ID) const;  // null for an absent id
  void Clear();

 private:
  mutable std::mutex FLock;
  std::map<int32_t, TPluginBlocksItem> FItems;
};

}  // namespace velvorin
