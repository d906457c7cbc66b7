/*
 * Holds the magic wand's settings, their session persistence and the mouse handler that turns a
 * click into a queued selection job. On press the handler checks the active layer and remembers
 * the point and the add mode. On release it copies the settings and hands a call to
 * TMagicWandToolCreate::Select to EndGesture as work. The cursor uses the same layer check and
 * modifier mode. Initialize must run before use, since it resets the settings and creates the
 * handler.
 */
#include "tools/magicwand/MagicWandTool.h"

#include "document/LayerAccess.h"
#include "tools/BaseHelper.h"
#include "tools/SessionValues.h"

namespace velvorin {

// Each key is read into its matching field; Tolerance must lie within 0 to 255.
void TMagicWandToolSettings::LoadFromSession(const TSessionValues& Values) {
  ReadSessionEnum(Values, "MagicWand.Mode", FMode);
  ReadSessionInteger(Values, "MagicWand.Tolerance", FTolerance, 0, 255);
  ReadSessionBoolean(Values, "MagicWand.AntiAlias", FAntiAlias);
  ReadSessionBoolean(Values, "MagicWand.Contiguous", FContiguous);
  ReadSessionBoolean(Values, "MagicWand.AllLayer", FAllLayer);
  ReadSessionEnum(Values, "MagicWand.SampleSize", FSampleSize);
}

// Writes enum names and SessionBoolean strings, the forms LoadFromSession reads back.
void TMagicWandToolSettings::SaveToSession(TSessionValues& Values) const {
  Values["MagicWand.Mode"] = EnumName(FMode);
  Values["MagicWand.Tolerance"] = std::to_string(FTolerance);
  Values["MagicWand.AntiAlias"] = SessionBoolean(FAntiAlias);
  Values["MagicWand.Contiguous"] = SessionBoolean(FContiguous);
  Values["MagicWand.AllLayer"] = SessionBoolean(FAllLayer);
  Values["MagicWand.SampleSize"] = EnumName(FSampleSize);
}

// The creator receives the tool's documents and services once, so the work of every gesture shares
// one worker.
TMagicWandToolEventHandlerCreate::TMagicWandToolEventHandlerCreate(TMagicWandTool& Tool)
    : TSelectionToolCreateHandlerBase(Tool),
      FWandTool(Tool),
      FCreator(Tool.DocumentsService(), Tool.Services().Check, Tool.Services().Progress, Tool.Services().Localization,
               Tool.Services().Frames) {}

bool TMagicWandToolEventHandlerCreate::CanHandleMouse(int32_t DocumentID, const TToolMouseEventData&) {
  TDocumentData* data = GetDocumentData(FTool.Documents(), DocumentID);
  const TPixelLayer* active = data ? data->Layer()->Active() : nullptr;
  if (!active) return false;
  // With AllLayer any active layer qualifies; otherwise it must be a visible non-group layer,
  // which is stricter than CreateWandMask, where visibility is not checked.
  return FWandTool.Settings().FAllLayer || (active->Style() != TLayerStyle::Group && active->Visible());
}

void TMagicWandToolEventHandlerCreate::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // FIsValid gates MouseUp, so a release after a refused press does nothing.
  FIsValid = CanHandleMouse(DocumentID, Data);
  if (!FIsValid) return;
  // The press position, not the release, is the sampled point.
  FStartPos = Data.DocumentPos;
  const TDocumentData* data = GetDocumentData(FTool.Documents(), DocumentID);
  // Shift and the settings' mode decide the add mode of this gesture.
  BeginGesture(DocumentID, GetSelectionDragMode(data, Data.Shift, FWandTool.Settings().FMode));
}

void TMagicWandToolEventHandlerCreate::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FIsValid) return;
  // Cleared first so that a second release cannot queue the work twice.
  FIsValid = false;
  const TMagicWandToolSettings s = FWandTool.Settings();
  const TPoint pos = FStartPos;
  const TTesselSelectionAddMode mode = FMode;
  // The point, mode and settings are captured by value, so changes made after the release do not
  // affect the queued job; Trim is false, as in a replay.
  TToolWork work = [this, DocumentID, pos, mode, s] {
    return FCreator.Select(DocumentID, pos, mode, s.FSampleSize, s.FTolerance, s.FAntiAlias, s.FContiguous,
                           s.FAllLayer, false);
  };
  // EndGesture receives whether the start point lies on the document, the work, and a cleanup that
  // resets FStartPos.
  EndGesture(DocumentID, Data, FCreator.IsPosValid(DocumentID, FStartPos), std::move(work),
             [this] { FStartPos = TPoint{0, 0}; });
}

void TMagicWandToolEventHandlerCreate::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data,
                                                   TCustomCursor& Cursor) {
  // This is the same test as the press, so the No cursor appears where a press would be refused.
  if (!CanHandleMouse(DocumentID, Data)) {
    Cursor = TCustomCursor::No;
    return;
  }
  const TDocumentData* data = GetDocumentData(FTool.Documents(), DocumentID);
  Cursor = GetSelectionModeCursor(GetSelectionDragMode(data, Data.Shift, FWandTool.Settings().FMode),
                                  TCustomCursor::MagicWandToolNormal, FTool.GetDefaultCursor());
}

TMagicWandTool::TMagicWandTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                               std::shared_ptr<IFrames> Frames, std::shared_ptr<IQuickInfo> QuickInfo,
                               std::shared_ptr<IUserInteraction> UserInteraction,
                               std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPreferences> Preferences,
                               std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<ICheck> Check,
                               std::shared_ptr<IProgress> Progress)
    : TSelectionMakingTool(std::move(Documents), std::move(Messenger), std::move(Preferences),
                           TSelectionToolServices{std::move(Frames), std::move(QuickInfo), std::move(UserInteraction),
                                                  std::move(Check), std::move(Localization), std::move(Progress),
                                                  std::move(CommandFactory)}) {}

void TMagicWandTool::Initialize() {
  // Fresh default settings come first, then the handler that reads them.
  FSettings = TMagicWandToolSettings{};
  CreateHandlers(std::make_unique<TMagicWandToolEventHandlerCreate>(*this));
}

// Goes through the setters, so each value takes the same path as a user change; contiguous is
// switched on here.
void TMagicWandTool::Reset() {
  SetMode(TTesselSelectionAddMode::Normal);
  SetTolerance(0);
  SetAntiAlias(false);
  SetContiguous(true);
  SetAllLayer(false);
  SetSampleSize(TMagicWandToolSampleSize::One);
  TSelectionMakingTool::Reset();
}

// Both session calls delegate to the shared helpers on FSettings.
bool TMagicWandTool::LoadSession(const TSessionValues* Values) { return LoadSettingsSession(Values, FSettings); }

bool TMagicWandTool::SaveSession(TSessionValues* Values) { return SaveSettingsSession(Values, FSettings); }

}  // namespace velvorin
