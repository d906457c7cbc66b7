/*
 * Swaps the brush library's active variant whenever the stylus end in use changes. SetActive
 * switches at once when the active tool is idle; otherwise it stores the end in FPending, and a
 * TToolsIdleMessage listener applies it later. The session methods save and load the two
 * remembered ids as text, keyed by each end's enum name.
 */
#include "input/Stylus.h"

#include "input/GUIDText.h"
#include "paintcore/Types.h"
#include "services/Log.h"
#include "tools/interfaces/PaintingTool.h"

namespace velvorin {

TStylus::TStylus(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ITools> Tools,
                 std::shared_ptr<IMessenger> Messenger)
    : FBrushLibrary(std::move(BrushLibrary)), FTools(std::move(Tools)), FMessenger(std::move(Messenger)) {
  if (!FMessenger) return;
  FSubscription = FMessenger->Subscribe<TToolsIdleMessage>(
      MakeListener<TToolsIdleMessage>([this](const void*, const TToolsIdleMessage&) {
        // While the tool is still busy the pending end stays stored for a later idle message.
        if (!FPending || ToolBusy()) return;
        const TPenTabletCursor cursor = *FPending;
        FPending.reset();
        // A pending end that equals the active one is dropped without switching.
        if (cursor != FActive) Switch(cursor);
      }));
}

TStylus::~TStylus() {
  if (FSubscription) FMessenger->Unsubscribe(MessageClassOf<TToolsIdleMessage>(), FSubscription, true);
}

bool TStylus::ToolBusy() {
  const std::shared_ptr<ITool> tool = FTools ? FTools->GetActive() : nullptr;
  // Having no active tool counts as busy, so a pending switch waits.
  if (!tool) return true;
  if (tool->GetInUse()) return true;
  auto painting = std::dynamic_pointer_cast<IPaintingTool>(tool);
  return painting && painting->GetIsPainting();
}

TGUID TStylus::GetBrushVariant(TPenTabletCursor Cursor) const {
  const TGUID& id = FBrushVariants[size_t(Cursor)];
  // An id equal to TGUID{} means nothing is remembered for this end, so the end's default is used.
  if (!(id == TGUID{})) return id;
  return Cursor == TPenTabletCursor::Pen ? DefaultPenVariantId : DefaultEraserVariantId;
}

TGUID TStylus::HeldVariant(TPenTabletCursor Cursor) {
  const TGUID id = GetBrushVariant(Cursor);
  if (FBrushLibrary->GetVariant(id)) return id;
  const TGUID fallback = Cursor == TPenTabletCursor::Pen ? DefaultPenVariantId : DefaultEraserVariantId;
  TLog<TStylus>::Warning("Brush variant %s of the %s end not found, using the default", GUIDToString(id).c_str(),
                         EnumName(Cursor).c_str());
  // The pen end returns its default even when the library lacks it; only the eraser end searches
  // the library further.
  if (FBrushLibrary->GetVariant(fallback) || Cursor == TPenTabletCursor::Pen) return fallback;
  // The user removed the shipped eraser: any eraser rather than the tip's brush.
  for (const auto& category : FBrushLibrary->Categories())
    for (const auto& variant : category->Variants())
      if (variant->GetSettings().General_BrushMethod == PaintCoreMethodID::Eraser) return variant->Id();
  TLog<TStylus>::Warning("No eraser variant in the brush library");
  return fallback;
}

void TStylus::Switch(TPenTabletCursor Cursor) {
  // The end being left keeps the variant active right now, including any change the user made
  // while that end was in use.
  FBrushVariants[size_t(FActive)] = FBrushLibrary->GetActiveVariant();
  FActive = Cursor;
  FBrushLibrary->SetActiveVariant(HeldVariant(Cursor));
}

bool TStylus::SetActive(TPenTabletCursor Cursor) {
  if (Cursor == FActive) {
    FPending.reset();
    return false;
  }
  // Without an active tool the request is neither applied nor kept pending.
  if (!FTools || !FTools->GetActive()) return false;
  if (ToolBusy()) {
    // Applied when the tool tells it is idle, so a change during a stroke is not lost.
    FPending = Cursor;
    return false;
  }
  FPending.reset();
  Switch(Cursor);
  return true;
}

bool TStylus::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  for (TPenTabletCursor cursor : {TPenTabletCursor::Pen, TPenTabletCursor::Eraser}) {
    const auto it = Values->find(EnumName(cursor));
    if (it == Values->end()) continue;
    const std::optional<TGUID> id = StringToGUID(it->second);
    // An unparsable id stops loading with false, but a Pen value already read stays applied.
    if (!id) return false;
    FBrushVariants[size_t(cursor)] = *id;
  }
  return true;
}

bool TStylus::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  try {
    // Ends with nothing remembered are left out, so they keep their defaults on the next load.
    for (TPenTabletCursor cursor : {TPenTabletCursor::Pen, TPenTabletCursor::Eraser})
      if (!(FBrushVariants[size_t(cursor)] == TGUID{}))
        (*Values)[EnumName(cursor)] = GUIDToString(FBrushVariants[size_t(cursor)]);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace velvorin
