#pragma once
// Base of every preset library class: id conversion for older files, the order the
// user arranged as kept in the session ("Key.1", "Key.2", ...), and the free name
// for a new item.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "services/StreamHelper.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

class TPresetLibrary {
 public:
  virtual ~TPresetLibrary() = default;

  // BaseId with its bytes 12 to 15 replaced by Id, little-endian: the ids of items that
  // older files numbered.
  static TGUID ConvertId(const TGUID& BaseId, uint32_t Id);

  // The highest order position looked up in the session.
  static constexpr int32_t MaxOrderPosition = 99999;

  using TIdAt = std::function<TGUID(int32_t Index)>;
  using TIndexOf = std::function<int32_t(const TGUID& Id)>;
  using TMove = std::function<void(int32_t From, int32_t To)>;

  // The ids stored under "Prefix.1" ... "Prefix.99999", gaps skipped. Throws
  // std::invalid_argument for a value that is no GUID.
  static std::vector<TGUID> LoadOrder(const TSessionValues& Values, const std::string& Prefix);
  static void SaveOrder(TSessionValues& Values, const std::string& Prefix, int32_t Count, const TIdAt& IdAt);
  // Moves the items named by Order to the front in that order; ids that no longer
  // exist are skipped, items Order does not name keep their relative order after them.
  static void ApplyOrder(const std::vector<TGUID>& Order, int32_t Count, const TIndexOf& IndexOf,
                         const TMove& Move);

  // Name itself when no item is called so (ignoring ASCII case, also against the
  // translated names of shipped items); else "Name (1)", "Name (2)", ...
  static std::string FreeName(const std::string& Name, const std::vector<std::string>& Names,
                              const std::function<std::string(const std::string&)>& Translate);
};

// Adds the lock that guards the active data a painting thread may fetch.
class TLockedPresetLibrary : public TPresetLibrary {
 protected:
  std::mutex FDataLock;
};

}  // namespace velvorin
