#pragma once
// The last colours set, kept in the session section Colors as "RRGGBB" texts.
#include <memory>
#include <optional>
#include <string>

#include "platform/Container.h"
#include "presets/history/HistoryItems.h"
#include "presets/interfaces/ColorsHistory.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

// All three bytes.
struct TSameColorRGB8 {
  bool operator()(const TColorRGB8& A, const TColorRGB8& B) const { return A.R == B.R && A.G == B.G && A.B == B.B; }
};

using TColorsHistoryItems = THistoryItems<TColorRGB8, 17, TSameColorRGB8>;

class TColorsHistory : public IColorsHistory {
 public:
  using TInject = velvorin::TInject<IMessenger>;
  static constexpr const char* KeyPrefix = "History";

  explicit TColorsHistory(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {}

  // Values that are not six hexadecimal digits are skipped.
  bool LoadSession(const TSessionValues* Values);
  bool SaveSession(TSessionValues* Values);

  void AddItem(const TColorRGB8& Color) override;
  int32_t ItemCount() override { return FItems.Count(); }
  TColorRGB8 GetItem(int32_t Index) override { return FItems.GetItem(Index); }

  static std::string ColorText(const TColorRGB8& Color);
  // Nothing for a text that is not six hexadecimal digits.
  static std::optional<TColorRGB8> ColorOf(const std::string& Text);

 private:
  TColorsHistoryItems FItems;
  std::shared_ptr<IMessenger> FMessenger;
};

class TColorsHistorySession : public ISessionEntry {
 public:
  using TInject = velvorin::TInject<IColorsHistory>;
  explicit TColorsHistorySession(std::shared_ptr<IColorsHistory> History) : FColorsHistory(std::move(History)) {}
  TSessionSection GetSection() override { return TSessionSection::Colors; }
  bool LoadValues(const TSessionValues* Values) override;
  bool SaveValues(TSessionValues* Values) override;

 private:
  std::shared_ptr<IColorsHistory> FColorsHistory;
};

}  // namespace velvorin
