#pragma once
// The last brush variants painted with, kept in the session section Presets.
#include <memory>

#include "platform/Container.h"
#include "platform/GUID.h"
#include "presets/history/HistoryItems.h"
#include "presets/interfaces/BrushHistory.h"
#include "presets/interfaces/BrushLibrary.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

using TBrushHistoryItems = THistoryItems<TGUID, 6>;

class TBrushHistory : public IBrushHistory {
 public:
  using TInject = velvorin::TInject<IBrushLibrary>;
  static constexpr const char* KeyPrefix = "BrushVariant.History";

  explicit TBrushHistory(std::shared_ptr<IBrushLibrary> BrushLibrary) : FBrushLibrary(std::move(BrushLibrary)) {}

  // Ids the library does not know are dropped; an empty result becomes the default
  // variant when the library has it. False (keeping what was read) for a value that
  // is no id, or without Values.
  bool LoadSession(const TSessionValues* Values);
  bool SaveSession(TSessionValues* Values);

  void AddItem(const TGUID& VariantID) override { FItems.Insert(VariantID); }
  int32_t ItemCount() override { return FItems.Count(); }
  TGUID GetItem(int32_t Index) override { return FItems.GetItem(Index); }
  void RemoveItem(const TGUID& Value) override { FItems.Remove(Value); }

 private:
  bool Known(const TGUID& Id) const { return FBrushLibrary && FBrushLibrary->GetVariant(Id) != nullptr; }

  TBrushHistoryItems FItems;
  std::shared_ptr<IBrushLibrary> FBrushLibrary;
};

class TBrushHistorySession : public ISessionEntry {
 public:
  using TInject = velvorin::TInject<IBrushHistory>;
  explicit TBrushHistorySession(std::shared_ptr<IBrushHistory> History) : FBrushHistory(std::move(History)) {}
  TSessionSection GetSection() override { return TSessionSection::Presets; }
  bool LoadValues(const TSessionValues* Values) override;
  bool SaveValues(TSessionValues* Values) override;

 private:
  std::shared_ptr<IBrushHistory> FBrushHistory;
};

}  // namespace velvorin
