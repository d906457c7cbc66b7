#pragma once
// Each end of the stylus keeps its own brush variant: when the other end comes into
// use, the variant active for the end being left is remembered and the one remembered
// for the new end (or a built-in default) becomes active. A change that comes while a
// tool is busy is applied as soon as the tool is idle again. A remembered variant the
// library no longer holds gives way to the end's default (for the eraser end, to some
// eraser of the library when even that is gone), never to the other end's brush.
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

// The variants of the shipped library an end starts with.
inline constexpr TGUID DefaultPenVariantId = DefaultBrushVariantId;
inline constexpr TGUID DefaultEraserVariantId = DefaultEraserBrushVariantId;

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
  // The variant the end paints with, as the library holds it.
  TGUID HeldVariant(TPenTabletCursor Cursor);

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
