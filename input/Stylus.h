#pragma once
// Each end of the stylus keeps its own brush variant: when the other end comes into
// use, the variant active for the end being left is remembered and the one remembered
// for the new end (or a built-in default) becomes active. A change that comes while a
// tool is busy is applied as soon as the tool is idle again.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "input/interfaces/PenTablet.h"
#include "input/interfaces/Stylus.h"
#include "platform/Container.h"
#include "presets/interfaces/BrushLibrary.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

inline constexpr TGUID DefaultPenVariantId{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x81, 0xE2, 0xA8, 0xE5}};
inline constexpr TGUID DefaultEraserVariantId{
    0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x16, 0xFF, 0xD5, 0x24}};

class TStylus : public IStylus {
 public:
  using TInject = velvorin::TInject<IBrushLibrary, ITools, IMessenger>;
  TStylus(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ITools> Tools,
          std::shared_ptr<IMessenger> Messenger);
  ~TStylus() override;

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  TPenTabletCursor GetActive() override { return FActive; }
  bool SetActive(TPenTabletCursor Cursor) override;
  TGUID GetBrushVariant(TPenTabletCursor Cursor) const;
  std::optional<TPenTabletCursor> Pending() const { return FPending; }

 private:
  bool ToolBusy();
  void Switch(TPenTabletCursor Cursor);

  TPenTabletCursor FActive = TPenTabletCursor::Pen;
  std::array<TGUID, 2> FBrushVariants{};
  std::optional<TPenTabletCursor> FPending;
  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IMessenger> FMessenger;
  int32_t FSubscription = 0;
};

// The session section Stylus.
class TStylusSession : public ISessionEntry {
 public:
  using TInject = velvorin::TInject<IStylus>;
  explicit TStylusSession(std::shared_ptr<IStylus> Stylus) : FStylus(std::move(Stylus)) {}
  TSessionSection GetSection() override { return TSessionSection::Stylus; }
  bool LoadValues(const TSessionValues* Values) override { return FStylus->LoadSession(Values); }
  bool SaveValues(TSessionValues* Values) override { return FStylus->SaveSession(Values); }

 private:
  std::shared_ptr<IStylus> FStylus;
};


}  // namespace velvorin
