/*
 * Implements the selection tool's drag-to-create path: the settings and their session keys, an
 * overlay that draws the dragged outline in viewport coordinates, and the create handler.
 * MouseDown fixes the start point and add mode, MouseMove constrains the size and redraws the
 * outline, and MouseUp removes the outline and hands a snapshot of the request to FCreator as work
 * for EndGesture. TSelectionTool owns the settings and installs the handler in Initialize.
 */
#include "tools/selection/SelectionTool.h"

#include <cstdlib>

#include "platform/Format.h"
#include "tessel/display/Image.h"
#include "tools/BaseHelper.h"
#include "tools/QuickInfoText.h"
#include "tools/SessionValues.h"
#include "tools/selection/Helper.h"
#include "tools/selection/Ratio.h"

namespace velvorin {

// --- Settings ---

void TSelectionToolSettings::LoadFromSession(const TSessionValues& Values) {
  ReadSessionEnum(Values, "Selection.Mode", FMode);
  ReadSessionEnum(Values, "Selection.Shape", FShape);
  // Feather is read with bounds 0 and 255, the range of its uint8_t field.
  ReadSessionInteger(Values, "Selection.Feather", FFeather, 0, 255);
  ReadSessionBoolean(Values, "Selection.AntiAlias", FAntiAlias);
  ReadSessionEnum(Values, "Selection.Style", FStyle);
  ReadSessionLooseInteger(Values, "Selection.Width", FSize.Width);
  ReadSessionLooseInteger(Values, "Selection.Height", FSize.Height);
}

void TSelectionToolSettings::SaveToSession(TSessionValues& Values) const {
  // Saving writes the same seven keys that LoadFromSession reads, so the values round-trip.
  Values["Selection.Mode"] = EnumName(FMode);
  Values["Selection.Shape"] = EnumName(FShape);
  Values["Selection.Feather"] = std::to_string(FFeather);
  Values["Selection.AntiAlias"] = SessionBoolean(FAntiAlias);
  Values["Selection.Style"] = EnumName(FStyle);
  Values["Selection.Width"] = std::to_string(FSize.Width);
  Values["Selection.Height"] = std::to_string(FSize.Height);
}

// --- The outline overlay ---

TSelectionToolCreateOverlay::TSelectionToolCreateOverlay(TTesselOverlayCollection* Collection)
    : TBaseToolShapeOverlay(Collection) {
  FRotateWithViewer = true;
}

TPoint TSelectionToolCreateOverlay::ToViewport(int32_t X, int32_t Y) const {
  TTesselCustomImage* image = Image();
  // Without an image the coordinates pass through unchanged.
  if (!image) return TPoint{X, Y};
  // The scale is 16.16 fixed point: ScaleX 131072 maps X 10 to 20 before ShiftX is added.
  const TTesselCoordXForm& xf = image->CachedXForm();
  // 64-bit products: a corner far outside a large canvas must not wrap around.
  return TPoint{static_cast<int32_t>(int64_t(X) * xf.ScaleX / 65536 + xf.ShiftX),
                static_cast<int32_t>(int64_t(Y) * xf.ScaleY / 65536 + xf.ShiftY)};
}

void TSelectionToolCreateOverlay::AddSquareShape(const TRect& R) {
  const TPoint a = ToViewport(R.Left, R.Top);
  const TPoint b = ToViewport(R.Right, R.Bottom);
  // The corners are passed in drag order, not sorted.
  AddRectangle(a.X, a.Y, b.X, b.Y);
}

void TSelectionToolCreateOverlay::AddRoundShape(const TRect& R) {
  const TPoint a = ToViewport(R.Left, R.Top);
  const TPoint b = ToViewport(R.Right, R.Bottom);
  AddEllipse(a.X, a.Y, b.X, b.Y);
}

// --- The create sub-handler ---

TSelectionToolEventHandlerCreate::TSelectionToolEventHandlerCreate(TSelectionTool& Tool)
    : TSelectionToolCreateHandlerBase(Tool),
      FSelectionTool(Tool),
      FCreator(Tool.DocumentsService(), Tool.Services().Check, Tool.Services().Progress, Tool.Services().Localization,
               Tool.Services().Frames) {}

// The document window frees an overlay it still holds.
TSelectionToolEventHandlerCreate::~TSelectionToolEventHandlerCreate() { FOverlay.Forget(); }

void TSelectionToolEventHandlerCreate::UpdateSize(int32_t DocumentID, const TToolMouseEventData& Data) {
  const TSelectionToolSettings& s = FSelectionTool.Settings();
  // This extent is signed and measured from the press point, which stays fixed for the whole drag.
  FSize = TSize{Data.DocumentPos.X - FStartPos.X, Data.DocumentPos.Y - FStartPos.Y};
  const TRect r{FStartPos.X, FStartPos.Y, FStartPos.X + FSize.Width, FStartPos.Y + FSize.Height};
  TRect constrained = r;
  switch (s.FStyle) {
    case TSelectionToolStyle::Normal:
      // Shift squares the shape only while the document has no selection.
      if (Data.Shift.Contains(TShiftStateItem::ssShift) &&
          !HasSelection(GetDocumentData(FTool.Documents(), DocumentID)))
        constrained = GetSquareRect(r);
      break;
    case TSelectionToolStyle::FixedRatio:
      // FixedRatio reads the settings' FSize as two per cent values, while FixedSize reads it as
      // pixels and ignores the drag.
      constrained = GetFixedRatioRect(r, s.FSize);
      break;
    case TSelectionToolStyle::FixedSize:
      constrained = GetFixedSizeRect(r, s.FSize);
      break;
  }
  // FSize keeps the constrained signed extent. The quick info shows its magnitude, and MouseMove
  // rebuilds the rectangle from it.
  FSize = TSize{constrained.Right - constrained.Left, constrained.Bottom - constrained.Top};
}

std::string TSelectionToolEventHandlerCreate::QuickInfoText() const {
  ILocalization& l = *FTool.Services().Localization;
  const std::string pixels = l.TranslateText("pixels");
  return Format(l.TranslateText("X: %d %s").c_str(), FStartPos.X, pixels) + "\r\n" +
         Format(l.TranslateText("Y: %d %s").c_str(), FStartPos.Y, pixels) + "\r\n" +
         Format(l.TranslateText("W: %d %s").c_str(), std::abs(FSize.Width), pixels) + "\r\n" +
         Format(l.TranslateText("H: %d %s").c_str(), std::abs(FSize.Height), pixels);
}

void TSelectionToolEventHandlerCreate::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  FStartPos = Data.DocumentPos;
  const TDocumentData* data = GetDocumentData(FTool.Documents(), DocumentID);
  // The add mode is chosen once at the press, from the modifiers, the document and the setting,
  // and is kept for the whole gesture.
  const TTesselSelectionAddMode mode = GetSelectionDragMode(data, Data.Shift, FSelectionTool.Settings().FMode);
  FMode = mode;
  // FSize is set from the press position first. In Normal style a click without movement leaves it
  // 0 x 0, while FixedSize already gives the set size.
  UpdateSize(DocumentID, Data);
  BeginGesture(DocumentID, mode);
  FOverlay.Add(GetDocument(FTool.Documents(), DocumentID).get());
  FTool.Services().QuickInfo->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] { return QuickInfoText(); }));
}

void TSelectionToolEventHandlerCreate::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  // No overlay means no drag of this handler is in progress, so the move is ignored.
  if (!FOverlay) return;
  UpdateSize(DocumentID, Data);
  const TRect r{FStartPos.X, FStartPos.Y, FStartPos.X + FSize.Width, FStartPos.Y + FSize.Height};
  // The outline is cleared and rebuilt on each move, so it holds only the current shape.
  FOverlay->Clear();
  if (FSelectionTool.Settings().FShape == TSelectionToolShape::Ellipse)
    FOverlay->AddRoundShape(r);
  else
    FOverlay->AddSquareShape(r);
  FOverlay->Repaint();
  FTool.Services().QuickInfo->Update();
}

void TSelectionToolEventHandlerCreate::RemoveOverlay() {
  if (!FOverlay) return;
  // The outline is cleared and repainted before removal, so its last drawing is erased from the
  // view.
  FOverlay->Clear();
  FOverlay->Repaint();
  FOverlay.Remove();
}

void TSelectionToolEventHandlerCreate::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  RemoveOverlay();
  FTool.Services().QuickInfo->Hide();
  const TSelectionToolSettings& s = FSelectionTool.Settings();
  // The worker reads the request as it stands at the release.
  const TPoint pos = FStartPos;
  const TSize size = FSize;
  const TTesselSelectionAddMode mode = FMode;
  // The settings are captured by value along with the request, so changes made while the worker
  // runs do not reach it.
  TToolWork work = [this, DocumentID, pos, size, mode, shape = s.FShape, feather = s.FFeather,
                    antiAlias = s.FAntiAlias] {
    return FCreator.Select(DocumentID, pos, size, shape, mode, feather, antiAlias);
  };
  // Validity is judged on the constrained FSize. The last lambda resets the start point and size.
  EndGesture(DocumentID, Data, TSelectionToolCreate::IsSizeValid(FSize), std::move(work), [this] {
    FStartPos = TPoint{0, 0};
    FSize = TSize{0, 0};
  });
}

void TSelectionToolEventHandlerCreate::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data,
                                                   TCustomCursor& Cursor) {
  const TDocumentData* data = GetDocumentData(FTool.Documents(), DocumentID);
  // The mode is derived the same way as in MouseDown, so the cursor shows the mode a press would
  // choose at this moment.
  const TTesselSelectionAddMode mode = GetSelectionDragMode(data, Data.Shift, FSelectionTool.Settings().FMode);
  Cursor = GetSelectionModeCursor(mode, TCustomCursor::SelectionToolNormal, FTool.GetDefaultCursor());
}

// --- The tool ---

TSelectionTool::TSelectionTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                               std::shared_ptr<IFrames> Frames, std::shared_ptr<IQuickInfo> QuickInfo,
                               std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<ICheck> Check,
                               std::shared_ptr<ILocalization> Localization, std::shared_ptr<IProgress> Progress,
                               std::shared_ptr<ICommandFactory> CommandFactory,
                               std::shared_ptr<IPreferences> Preferences)
    : TSelectionMakingTool(std::move(Documents), std::move(Messenger), std::move(Preferences),
                           TSelectionToolServices{std::move(Frames), std::move(QuickInfo), std::move(UserInteraction),
                                                  std::move(Check), std::move(Localization), std::move(Progress),
                                                  std::move(CommandFactory)}) {}

void TSelectionTool::Initialize() {
  // The settings return to their defaults before the create handler is installed; Creator relies
  // on this handler type.
  FSettings = TSelectionToolSettings{};
  CreateHandlers(std::make_unique<TSelectionToolEventHandlerCreate>(*this));
}

void TSelectionTool::Reset() {
  // Each setter gets the same value as the struct's defaults, then the base class resets.
  SetMode(TTesselSelectionAddMode::Normal);
  SetShape(TSelectionToolShape::Rectangle);
  SetFeather(0);
  SetAntiAlias(false);
  SetStyle(TSelectionToolStyle::Normal);
  SetSize(TSize{100, 100});
  TSelectionMakingTool::Reset();
}

bool TSelectionTool::LoadSession(const TSessionValues* Values) { return LoadSettingsSession(Values, FSettings); }

bool TSelectionTool::SaveSession(TSessionValues* Values) { return SaveSettingsSession(Values, FSettings); }

}  // namespace velvorin
