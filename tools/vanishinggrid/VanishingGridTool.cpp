/*
 * Holds the perspective grid's option values (visibility of both line sets, their colors and the
 * spacing) and moves them between preferences, the session and each document's grid.
 * TPerspectiveGridToolSettings takes its default colors from preferences, loads and saves itself
 * as session text, and writes colors as six hex digits. TPerspectiveGridTool copies those values
 * into the active document's grid (ApplySettings) or back out of it (ReadSettings). A per-document
 * customised flag decides which direction wins, and the option setters record an undo step before
 * they change anything. Mouse drags go to the event handler while the main menu, palettes and
 * document switching are blocked; Initialize must run before any of this, since it creates the
 * settings and the handler.
 */
#include "tools/vanishinggrid/VanishingGridTool.h"

#include <algorithm>
#include <charconv>
#include <variant>

#include "document/DocumentData.h"
#include "services/TypesRegistry.h"
#include "tools/BaseHelper.h"
#include "tools/SessionValues.h"

namespace velvorin {

namespace {

// Blocked from a handle press until the matching left release, so the active document cannot be
// switched mid-drag.
const TInteractions GridDragBlockedInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                TInteraction::DocumentSwitching};

const TRect WholeDocument{-1, -1, -1, -1};

bool SameColor(const TColorRGB8& A, const TColorRGB8& B) { return A.R == B.R && A.G == B.G && A.B == B.B; }

// Exactly two hex digits, either case: "7f" gives 127, while "7g" stops after one digit and fails
// the end check.
bool HexByte(const char* Text, uint8_t& Value) {
  unsigned v = 0;
  const auto [end, error] = std::from_chars(Text, Text + 2, v, 16);
  if (error != std::errc() || end != Text + 2) return false;
  Value = uint8_t(v);
  return true;
}

// Only a string preference is parsed. A missing preference service, another value type or
// unparsable text all leave Fallback.
TColorRGB8 PreferenceColor(IPreferences* Preferences, TPreferencesEntry Entry, const TColorRGB8& Fallback) {
  if (!Preferences) return Fallback;
  const TValue value = Preferences->GetValue(Entry);
  TColorRGB8 color = Fallback;
  if (const auto* text = std::get_if<std::string>(&value)) PerspectiveGridColorFromText(*text, color);
  return color;
}

// An absent key or bad text keeps Color as it was, which after Reset is the preference default.
void ReadSessionColor(const TSessionValues& Values, const char* Key, TColorRGB8& Color) {
  const auto it = Values.find(Key);
  if (it != Values.end()) PerspectiveGridColorFromText(it->second, Color);
}

}  // namespace

// Any length other than six, or any pair that is not hex, returns false and leaves Color
// untouched.
bool PerspectiveGridColorFromText(const std::string& Text, TColorRGB8& Color) {
  uint8_t r = 0, g = 0, b = 0;
  if (Text.size() != 6 || !HexByte(Text.data(), r) || !HexByte(Text.data() + 2, g) || !HexByte(Text.data() + 4, b))
    return false;
  Color = TColorRGB8{b, g, r};
  return true;
}

// Two uppercase digits per channel in R, G, B order: R 255, G 128, B 0 gives "FF8000".
std::string PerspectiveGridColorText(const TColorRGB8& Color) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t v : {Color.R, Color.G, Color.B}) {
    text += digits[v >> 4];
    text += digits[v & 15];
  }
  return text;
}

TPerspectiveGridToolSettings::TPerspectiveGridToolSettings(std::shared_ptr<IPreferences> Preferences)
    : FPreferences(std::move(Preferences)) {
  // Calling Reset here means the default colors are read from preferences once, at construction.
  Reset();
}

TColorRGB8 TPerspectiveGridToolSettings::DefaultHorzColor() {
  return PreferenceColor(FPreferences.get(), TPreferencesEntry::PerspectiveGridHColor, TColorRGB8{255, 128, 128});
}

TColorRGB8 TPerspectiveGridToolSettings::DefaultVertColor() {
  return PreferenceColor(FPreferences.get(), TPreferencesEntry::PerspectiveGridVColor, TColorRGB8{255, 0, 128});
}

void TPerspectiveGridToolSettings::Reset() {
  FHorzVisible = true;
  FHorzColor = DefaultHorzColor();
  FVertVisible = true;
  FVertColor = DefaultVertColor();
  FSpacing = 100;
}

void TPerspectiveGridToolSettings::LoadFromSession(const TSessionValues& Values) {
  ReadSessionBoolean(Values, "PerspectiveGrid.HorzVisible", FHorzVisible);
  ReadSessionColor(Values, "PerspectiveGrid.HorzColor", FHorzColor);
  ReadSessionBoolean(Values, "PerspectiveGrid.VertVisible", FVertVisible);
  ReadSessionColor(Values, "PerspectiveGrid.VertColor", FVertColor);
  // Spacing is read with the bounds 0 and 65535 passed here.
  ReadSessionInteger(Values, "PerspectiveGrid.Spacing", FSpacing, 0, 65535);
}

void TPerspectiveGridToolSettings::SaveToSession(TSessionValues& Values) {
  Values["PerspectiveGrid.HorzVisible"] = SessionBoolean(FHorzVisible);
  // A color equal to the current preference default is left out, so a later load keeps whatever
  // the preference gives at that time.
  if (!SameColor(FHorzColor, DefaultHorzColor()))
    Values["PerspectiveGrid.HorzColor"] = PerspectiveGridColorText(FHorzColor);
  Values["PerspectiveGrid.VertVisible"] = SessionBoolean(FVertVisible);
  if (!SameColor(FVertColor, DefaultVertColor()))
    Values["PerspectiveGrid.VertColor"] = PerspectiveGridColorText(FVertColor);
  Values["PerspectiveGrid.Spacing"] = std::to_string(FSpacing);
}

TPerspectiveGridTool::TPerspectiveGridTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                                           std::shared_ptr<IPreferences> Preferences,
                                           std::shared_ptr<IUserInteraction> UserInteraction,
                                           std::shared_ptr<IQuickInfo> QuickInfo,
                                           std::shared_ptr<ILocalization> Localization, std::shared_ptr<IFrames> Frames)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

// The constructor leaves FSettings and FEventHandler empty, and every other method dereferences
// them, so this must run first.
void TPerspectiveGridTool::Initialize() {
  FSettings = std::make_unique<TPerspectiveGridToolSettings>(FPreferences);
  FEventHandler = std::make_unique<TPerspectiveGridToolEventHandler>(FDocuments, FQuickInfo, FLocalization, FFrames);
}

void TPerspectiveGridTool::Reset() {
  std::shared_ptr<IDocument> document;
  const int32_t id = GetActiveDocumentID(*FDocuments);
  TDocumentData* data = GetDocumentAndData(*FDocuments, id, document);
  if (!data) return;
  // The undo step is taken before the grid changes, so it holds the values being reset.
  AddPerspectiveGridUndoStep(data, FLocalization.get());
  TGridAccess& grid = *data->Grid();
  grid.ResetPerspective();
  grid.SetPerspectiveHColor(FSettings->DefaultHorzColor());
  grid.SetPerspectiveVColor(FSettings->DefaultVertColor());
  // Marking the grid customised stops ApplySettings without Force from overwriting it. It also
  // lets ReadSettings below copy the reset values into the settings and announce them.
  data->ToolSettings()->SetPerspectiveGridCustomized(true);
  MarkModified(id);
  ReadSettings(id);
  if (document) document->Update(WholeDocument, TDocumentUpdateOption::Repaint);
  // Refreshes the history frame so it shows the new step.
  if (FFrames) FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

bool TPerspectiveGridTool::GetVisible() {
  const TDocumentData* data = GetDocumentData(*FDocuments, GetActiveDocumentID(*FDocuments));
  // False when there is no active document.
  return data && data->Grid()->PerspectiveVisible();
}

void TPerspectiveGridTool::SetVisible(bool Value) { SetGridVisible(GetActiveDocumentID(*FDocuments), Value); }

void TPerspectiveGridTool::SetGridVisible(int32_t DocumentID, bool Value) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  // If the visibility is unchanged nothing happens: no rebuild, no modified mark and no message.
  if (!data || data->Grid()->PerspectiveVisible() == Value) return;
  data->Grid()->SetPerspectiveVisible(Value);
  // The view makes or drops its grid overlay.
  if (document) document->Grid(TDocumentGridOption::Rebuild);
  MarkModified(DocumentID);
  // A document never customised takes the option values; showing is no undo step.
  ApplySettings(DocumentID, false, false, false);
  if (document) document->Update(WholeDocument, TDocumentUpdateOption::Repaint);
  FMessenger->Send<TPerspectiveGridToolChangedMessage>(this);
}

void TPerspectiveGridTool::SetEditVisible(int32_t DocumentID, bool Value) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  // The edit-mode flag is stored even while the grid is hidden; the rebuild and repaint happen
  // only while it is visible.
  if (!data || data->Grid()->PerspectiveEditMode() == Value) return;
  data->Grid()->SetPerspectiveEditMode(Value);
  if (!data->Grid()->PerspectiveVisible() || !document) return;
  document->Grid(TDocumentGridOption::Rebuild);
  document->Update(WholeDocument, TDocumentUpdateOption::Repaint);
}

void TPerspectiveGridTool::ApplySettings(int32_t DocumentID, bool Force, bool Repaint, bool RecordUndo) {
  std::shared_ptr<IDocument> document;
  TDocumentData* data = GetDocumentAndData(*FDocuments, DocumentID, document);
  if (!data || !data->Grid()->PerspectiveVisible()) return;
  // Force false applies only to a visible grid that is not yet customised; Force true also
  // overwrites a customised one. Afterwards the grid is customised either way, so from then on
  // only forced calls change it.
  if (!Force && data->ToolSettings()->PerspectiveGridCustomized()) return;
  // Recorded before any value is written, so undo returns the previous values.
  if (RecordUndo) AddPerspectiveGridUndoStep(data, FLocalization.get());
  data->ToolSettings()->SetPerspectiveGridCustomized(true);
  TGridAccess& grid = *data->Grid();
  grid.SetPerspectiveHVisible(FSettings->FHorzVisible);
  grid.SetPerspectiveVVisible(FSettings->FVertVisible);
  grid.SetPerspectiveSpacing(FSettings->FSpacing);
  grid.SetPerspectiveHColor(FSettings->FHorzColor);
  grid.SetPerspectiveVColor(FSettings->FVertColor);
  if (Repaint && document) document->Update(WholeDocument, TDocumentUpdateOption::Repaint);
  if (RecordUndo && FFrames) FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

void TPerspectiveGridTool::ReadSettings(int32_t DocumentID) {
  const TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  // Only a customised grid is read; otherwise the settings keep what they hold and no message goes
  // out.
  if (!data || !data->ToolSettings()->PerspectiveGridCustomized()) return;
  const TGridAccess& grid = *data->Grid();
  FSettings->FHorzVisible = grid.PerspectiveHVisible();
  FSettings->FVertVisible = grid.PerspectiveVVisible();
  // Clamped into the settings' 16-bit range: a grid spacing of 70000 becomes 65535, and one below
  // 0 becomes 0.
  FSettings->FSpacing = uint16_t(std::clamp<int32_t>(grid.PerspectiveSpacing(), 0, 65535));
  FSettings->FHorzColor = grid.PerspectiveHColor();
  FSettings->FVertColor = grid.PerspectiveVColor();
  FMessenger->Send<TPerspectiveGridToolChangedMessage>(this);
}

void TPerspectiveGridTool::MarkModified(int32_t DocumentID) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  // Only the first change marks the document and tells the document list; later calls return
  // early.
  if (!data || data->Modified()) return;
  data->SetModified(true);
  FDocuments->Update(DocumentID);
}

void TPerspectiveGridTool::OptionChanged(bool RecordUndo) {
  // Forced, so an option change also overwrites a customised grid of the active document, if that
  // grid is visible.
  ApplySettings(GetActiveDocumentID(*FDocuments), true, true, RecordUndo);
}

void TPerspectiveGridTool::SetHorzVisible(bool Value) {
  if (FSettings->FHorzVisible == Value) return;
  FSettings->FHorzVisible = Value;
  OptionChanged(true);
}

void TPerspectiveGridTool::SetVertVisible(bool Value) {
  if (FSettings->FVertVisible == Value) return;
  FSettings->FVertVisible = Value;
  OptionChanged(true);
}

void TPerspectiveGridTool::SetHorzColor(const TColorRGB8& Value) {
  if (SameColor(FSettings->FHorzColor, Value)) return;
  FSettings->FHorzColor = Value;
  OptionChanged(true);
}

void TPerspectiveGridTool::SetVertColor(const TColorRGB8& Value) {
  if (SameColor(FSettings->FVertColor, Value)) return;
  FSettings->FVertColor = Value;
  OptionChanged(true);
}

void TPerspectiveGridTool::SetSpacing(uint16_t Value, bool MergeUndo) {
  if (FSettings->FSpacing == Value) return;
  FSettings->FSpacing = Value;
  // With MergeUndo true the value is applied without a new undo step.
  OptionChanged(!MergeUndo);
}

void TPerspectiveGridTool::Activated() { SetEditVisible(GetActiveDocumentID(*FDocuments), true); }

void TPerspectiveGridTool::Deactivated() { SetEditVisible(GetActiveDocumentID(*FDocuments), false); }

void TPerspectiveGridTool::DocumentChanged(int32_t PrevDocumentID, int32_t NewDocumentID) {
  // The old document leaves edit mode before the new one enters it; then a customised new grid
  // replaces the settings.
  SetEditVisible(PrevDocumentID, false);
  SetEditVisible(NewDocumentID, true);
  ReadSettings(NewDocumentID);
}

void TPerspectiveGridTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Cleared on every press, so only a right press leaves it set for MouseUp.
  FToolPopupMenu = false;
  // A second press during a drag is ignored.
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  if (Data.Button == TMouseButton::mbLeft) {
    // A press off every handle starts nothing, and the tool stays free.
    if (!FEventHandler->CanHandle(DocumentID, Data)) return;
    FToolInUse = true;
    FUserInteraction->Block(GridDragBlockedInteractions);
    SetDocumentMarchingAntsEnabled(DocumentID, false);
    FEventHandler->MouseDown(DocumentID, Data);
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = true;
  }
}

void TPerspectiveGridTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID != InvalidDocumentID && FToolInUse) FEventHandler->MouseMove(DocumentID, Data);
}

void TPerspectiveGridTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Only a left release ends a drag. It undoes what MouseDown set up: the handler finishes, the
  // ants come back and the interactions are unblocked.
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft) {
    FEventHandler->MouseUp(DocumentID, Data);
    FToolInUse = false;
    SetDocumentMarchingAntsEnabled(DocumentID, true);
    FUserInteraction->Unblock(GridDragBlockedInteractions);
    MarkModified(DocumentID);
  }
  // Reached on every release, drag or not; FToolPopupMenu is set only by a right press.
  ShowPopupMenu(Data);
}

void TPerspectiveGridTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  FEventHandler->MouseCursor(DocumentID, Data, Cursor);
}

bool TPerspectiveGridTool::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // Values read before an exception stay in the settings; only the result reports false.
  try {
    FSettings->LoadFromSession(*Values);
    return true;
  } catch (...) {
    return false;
  }
}

bool TPerspectiveGridTool::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  try {
    FSettings->SaveToSession(*Values);
    return true;
  } catch (...) {
    return false;
  }
}

void RegisterPerspectiveGridToolTypes() {
  // One shared instance, registered under this name.
  TTypesRegistry::Add<ITool, TPerspectiveGridTool>("TPerspectiveGridTool").AsSingleton();
}

}  // namespace velvorin
