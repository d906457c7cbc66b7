/*
 * Carries out the dropper. A left press reads the colour at the pointer through Picker's
 * single-pixel or averaged-square sampler, chosen by FMode and FAllLayer, narrows it to 8 bits,
 * and sets it as the active colour and a recent colour. While no press is held, each move sends a
 * drop-colour message with the sample and whether one was found. Leaving, activation and
 * deactivation send a transparent colour flagged false. FToolInUse links a left press to its
 * release: it blocks further presses and move reports until MouseUp clears it and turns the
 * marching ants back on.
 */
#include "tools/painting/dropper/DropperTool.h"

#include "services/TypesRegistry.h"
#include "tessel/ChannelConversation.h"
#include "tools/BaseHelper.h"
#include "tools/SessionValues.h"
#include "tools/painting/dropper/Picker.h"

namespace velvorin {

TDropperTool::TDropperTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                           std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IColors> Colors,
                           std::shared_ptr<IColorsHistory> ColorsHistory)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FColors(std::move(Colors)),
      FColorsHistory(std::move(ColorsHistory)) {}

void TDropperTool::Initialize() {
  // Initialize holds the defaults, and Reset reuses it, so the two cannot drift apart.
  FMode = TDropperToolMode::One;
  FAllLayer = false;
}

void TDropperTool::Reset() {
  Initialize();
  TBaseTool::Reset();
}

// The transparent colour flagged false tells listeners there is nothing under the pointer.
void TDropperTool::SendNoColor() { FMessenger->Send<TDropperToolDropColorMessage>(this, TColorRGBA16{0, 0, 0, 0}, false); }

bool TDropperTool::PickColor(int32_t DocumentID, const TToolMouseEventData& Data, TColorRGBA16& Color) {
  // Cleared first so that a missing document, or a mode none of the cases handles, still leaves
  // Color transparent.
  Color = TColorRGBA16{0, 0, 0, 0};
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  if (!data) return false;
  switch (FMode) {
    case TDropperToolMode::One:
      return PickColorOne(*data, Data.DocumentPos, FAllLayer, Color);
    case TDropperToolMode::Three:
      return PickColorThree(*data, Data.DocumentPos, FAllLayer, Color);
    case TDropperToolMode::Five:
      return PickColorFive(*data, Data.DocumentPos, FAllLayer, Color);
  }
  // Reached only for an FMode value outside the three cases.
  return false;
}

void TDropperTool::ApplyColor(const TColorRGBA16& Color) {
  // Each 16-bit channel is narrowed through the table and alpha is dropped. The tests show that
  // narrowing undoes Channel8To16Table for all 256 values, so an 8-bit pixel comes back unchanged.
  const TColorRGB8 color{Channel16To8Table[Color.B], Channel16To8Table[Color.G], Channel16To8Table[Color.R]};
  FColors->SetActiveColor(color);
  // The history is optional; a null one only skips the recent-colour entry.
  if (FColorsHistory) FColorsHistory->AddItem(color);
}

void TDropperTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Cleared on every press, so only a right press leaves the flag set for the release.
  FToolPopupMenu = false;
  // Ignores a press with no document and any press while a left press is still held.
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  if (Data.Button == TMouseButton::mbLeft) {
    FToolInUse = true;
    // The ants stay off for the whole press; MouseUp turns them back on.
    SetDocumentMarchingAntsEnabled(DocumentID, false);
    TColorRGBA16 color{};
    // A failed or transparent sample leaves both the active colour and the history untouched.
    if (PickColor(DocumentID, Data, color)) ApplyColor(color);
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = true;
  }
}

void TDropperTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  // No reports while a left press is held. Otherwise a failed pick is still reported, transparent
  // and flagged false.
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  TColorRGBA16 color{};
  const bool valid = PickColor(DocumentID, Data, color);
  FMessenger->Send<TDropperToolDropColorMessage>(this, color, valid);
}

void TDropperTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Only a left release that ends a held press clears the in-use state.
  if (DocumentID != InvalidDocumentID && Data.Button == TMouseButton::mbLeft && FToolInUse) {
    FToolInUse = false;
    SetDocumentMarchingAntsEnabled(DocumentID, true);
  }
  ShowPopupMenu(Data);
}

void TDropperTool::MouseCursor(int32_t, const TToolMouseEventData&, TCustomCursor& Cursor) {
  Cursor = GetDefaultCursor() ? TCustomCursor::DropperTool : TCustomCursor::ToolPixel;
}

bool TDropperTool::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // The tests show that an unknown mode name or boolean text leaves the field as it was and still
  // returns true; only an exception makes loading fail.
  try {
    ReadSessionEnum(*Values, "Dropper.Mode", FMode);
    ReadSessionBoolean(*Values, "Dropper.AllLayer", FAllLayer);
    return true;
  } catch (...) {
    return false;
  }
}

bool TDropperTool::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  try {
    (*Values)["Dropper.Mode"] = EnumName(FMode);
    (*Values)["Dropper.AllLayer"] = SessionBoolean(FAllLayer);
    return true;
  } catch (...) {
    return false;
  }
}

// Registered as a singleton, so one tool instance and its settings are shared.
void RegisterDropperToolTypes() { TTypesRegistry::Add<ITool, TDropperTool>("TDropperTool").AsSingleton(); }

}  // namespace velvorin
