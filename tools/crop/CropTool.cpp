/*
 * Implements the crop tool's two event handlers and the tool that owns them. The create handler
 * turns a drag into a frame and, when the frame is at least 2 x 2 pixels, hands it to the tool's
 * Start. The edit handler attaches the handle overlay at the tool's EditArea and moves it by mouse
 * or arrow keys. When editing stops, the edit handler copies the overlay back into EditArea and
 * runs the crop through the command factory. The interactions blocked at the first press are
 * released in Completion, which also shows the selection again.
 */
#include "tools/crop/CropTool.h"

#include <cstdlib>

#include "files/events/Factory.h"
#include "platform/ui/Keys.h"
#include "services/TypesRegistry.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"
#include "tools/QuickInfoText.h"
#include "tools/SessionValues.h"
#include "tools/ToolOperation.h"
#include "tools/selection/Helper.h"
#include "tools/selection/Ratio.h"

namespace velvorin {

namespace {

using KeyMode = TEditCropToolKeyboardMode;

// What a crop blocks from the first press until its completion; the tool options
// stay usable, they hold Apply and Cancel.
const TInteractions CropBlockedInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                            TInteraction::DocumentSwitching};
const TBlockExceptions CropBlockExceptions{"Palette.Options"};

// Orders the corners so that Left <= Right and Top <= Bottom; a drag up and to the left, e.g. {10,
// 20, 4, 5}, becomes {4, 5, 10, 20}.
TRect Normalized(const TRect& R) {
  return TRect{std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
               std::max(R.Top, R.Bottom)};
}

}  // namespace

// --- handlers ---

bool TCropToolEventHandlerCreate::CanHandleMouse(int32_t, const TToolMouseEventData&) {
  // Only a press outside editing starts a frame; once the drag's overlay exists, this returns
  // false.
  return !FCropTool.IsEditing() && !FOverlay;
}

// The raw size may be negative when dragging left or up. It is then constrained as a rectangle and
// read back, so FSize always matches the constrained frame. The ratio setting wins over Shift.
void TCropToolEventHandlerCreate::UpdateSize(const TToolMouseEventData& Data) {
  FSize = TSize{Data.DocumentPos.X - FStartPos.X, Data.DocumentPos.Y - FStartPos.Y};
  TRect r = DraggedRect();
  if (FCropTool.Settings().FRatio)
    r = GetFixedRatioRect(r, FCropTool.Settings().FSize);
  else if (Data.Shift.Contains(TShiftStateItem::ssShift))
    r = GetSquareRect(r);
  FSize = TSize{r.Right - r.Left, r.Bottom - r.Top};
}

void TCropToolEventHandlerCreate::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Set before UpdateSize, because the size is measured from it; a press alone gives 0 x 0.
  FStartPos = Data.DocumentPos;
  UpdateSize(Data);
  // The matching Unblock is in the edit handler's Completion.
  FCropTool.UserInteraction().Block(CropBlockedInteractions, CropBlockExceptions);
  std::shared_ptr<IDocument> document = GetDocument(FCropTool.Documents(), DocumentID);
  // The selection stays hidden for the whole crop; Completion shows it again.
  SetSelectionVisible(document.get(), false, TTesselSelectionAddMode::Normal);
  FOverlay.Add(document.get());
  // The lambda reads FStartPos and FSize each time, so info->Update() in MouseMove shows the
  // current size.
  if (IQuickInfo* info = FCropTool.QuickInfo())
    info->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] { return ToolFrameQuickInfoText(FCropTool.Localization(), FStartPos, FSize); }));
}

void TCropToolEventHandlerCreate::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (!FOverlay) return;
  UpdateSize(Data);
  std::shared_ptr<IDocument> document = GetDocument(FCropTool.Documents(), DocumentID);
  // Without a document, v stays empty and the overlay draws an empty rectangle.
  TRect v{};
  if (document) {
    // Both corners are converted as dragged, not normalised, so the drawn rectangle follows the
    // pointer in any direction.
    const TPoint a = document->Convert(FStartPos, TDocumentConvertOption::DocumentToViewport);
    const TPoint b = document->Convert(TPoint{FStartPos.X + FSize.Width, FStartPos.Y + FSize.Height},
                                       TDocumentConvertOption::DocumentToViewport);
    v = TRect{a.X, a.Y, b.X, b.Y};
  }
  FOverlay->Clear();
  FOverlay->AddRectangle(v.Left, v.Top, v.Right, v.Bottom);
  FOverlay->Repaint();
  if (IQuickInfo* info = FCropTool.QuickInfo()) info->Update();
}

void TCropToolEventHandlerCreate::MouseUp(int32_t DocumentID, const TToolMouseEventData&) {
  if (FOverlay) {
    FOverlay->Clear();
    FOverlay->Repaint();
    FOverlay.Remove();
  }
  if (IQuickInfo* info = FCropTool.QuickInfo()) info->Hide();
  // Normalised first, so a drag up or left counts. Both sides must exceed 1, so a 1-pixel drag
  // cancels instead of starting.
  const TRect frame = Normalized(DraggedRect());
  // Cleared so that the next press starts from a zero size.
  FStartPos = TPoint{0, 0};
  FSize = TSize{0, 0};
  if (frame.Width() > 1 && frame.Height() > 1)
    FCropTool.Start(DocumentID, frame);
  else
    FCropTool.Cancel(DocumentID);
}

void TCropToolEventHandlerCreate::MouseCursor(int32_t, const TToolMouseEventData&, TCustomCursor& Cursor) {
  if (FCropTool.IsEditing())
    Cursor = TCustomCursor::No;
  else
    Cursor = FCropTool.GetDefaultCursor() ? TCustomCursor::CropTool : TCustomCursor::ToolPixel;
}

TCropToolEventHandlerEdit::TCropToolEventHandlerEdit(TCropTool& Tool) : TCropToolEventHandlerBase(Tool) {}

void TCropToolEventHandlerEdit::EditingStarted(int32_t DocumentID) {
  // Ignores an invalid document, or a call after editing has already ended.
  if (DocumentID == InvalidDocumentID || !FCropTool.IsEditing()) return;
  // Any overlay left from an earlier edit is repainted away and removed before a new one is
  // attached.
  if (FOverlay) {
    FOverlay->Repaint();
    FOverlay.Remove();
  }
  std::shared_ptr<IDocument> document = GetDocument(FCropTool.Documents(), DocumentID);
  // Without a document to attach to, no overlay exists, and CanHandleMouse and CanHandleKeyboard
  // then return false.
  if (!FOverlay.Add(document.get())) return;
  // The shield setting is read once here, when editing starts.
  FOverlay->SetShield(FCropTool.Settings().FShield);
  FOverlay->SetLocation(FCropTool.EditArea());
  FOverlay->Repaint();
}

bool TCropToolEventHandlerEdit::CanHandleMouse(int32_t, const TToolMouseEventData&) {
  return FCropTool.IsEditing() && FOverlay;
}

bool TCropToolEventHandlerEdit::CanHandleKeyboard(int32_t, const TToolKeyboardEventData& Data) {
  if (!FCropTool.IsEditing() || !FOverlay) return false;
  // Escape and Enter count only without modifiers; other keys count only if they nudge.
  if (Data.Shift.Empty() && (Data.Key == VK::Escape || Data.Key == VK::Enter)) return true;
  return IsNudgeKey(Data);
}

void TCropToolEventHandlerEdit::MouseDown(int32_t, const TToolMouseEventData& Data) {
  FOverlay->MouseDown(Data.Button, Data.Shift, Data.ViewportPos.X, Data.ViewportPos.Y);
  // The quick info appears only when the press began a drag, that is, with the left button on a
  // handle or inside the frame.
  if (!FOverlay->IsDragging()) return;
  if (IQuickInfo* info = FCropTool.QuickInfo())
    info->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this]() -> std::string {
                 // The text may be requested after the overlay is removed, so an empty string
                 // covers that case.
                 if (!FOverlay) return {};
                 const TRect& l = FOverlay->Location();
                 return ToolFrameQuickInfoText(FCropTool.Localization(), TPoint{l.Left, l.Top},
                                               TSize{l.Width(), l.Height()});
               }));
}

void TCropToolEventHandlerEdit::MouseMove(int32_t, const TToolMouseEventData& Data) {
  if (!FOverlay) return;
  FOverlay->MouseMove(Data.Shift, Data.ViewportPos.X, Data.ViewportPos.Y);
  if (FOverlay->IsDragging())
    if (IQuickInfo* info = FCropTool.QuickInfo()) info->Update();
}

void TCropToolEventHandlerEdit::MouseUp(int32_t, const TToolMouseEventData& Data) {
  if (!FOverlay) return;
  // Hidden before MouseUp, because MouseUp clears IsDragging.
  if (FOverlay->IsDragging())
    if (IQuickInfo* info = FCropTool.QuickInfo()) info->Hide();
  FOverlay->MouseUp(Data.Button, Data.Shift, Data.ViewportPos.X, Data.ViewportPos.Y);
}

void TCropToolEventHandlerEdit::MouseCursor(int32_t, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  Cursor = TCustomCursor::No;
  if (!FCropTool.IsEditing() || !FOverlay) return;
  using S = TEditOverlayDragState;
  switch (FOverlay->GetDragState(Data.ViewportPos.X, Data.ViewportPos.Y)) {
    case S::None: Cursor = TCustomCursor::No; break;
    case S::Move: Cursor = TCustomCursor::MoveToolCross; break;
    case S::SizeL:
    case S::SizeR: Cursor = TCustomCursor::TransformToolMoveLeft; break;
    case S::SizeT:
    case S::SizeB: Cursor = TCustomCursor::TransformToolMoveTop; break;
    case S::SizeTL:
    case S::SizeBR: Cursor = TCustomCursor::TransformToolMoveTopLeft; break;
    case S::SizeTR:
    case S::SizeBL: Cursor = TCustomCursor::TransformToolMoveTopRight; break;
  }
}

void TCropToolEventHandlerEdit::KeyboardDown(int32_t DocumentID, const TToolKeyboardEventData& Data) {
  // The first press decides the mode. While in Move, repeated presses only nudge from
  // FKeyboardPos, without checking the key again.
  if (FKeyboardMode != KeyMode::Move) {
    FKeyboardMode = KeyMode::None;
    if (!CanHandleKeyboard(DocumentID, Data)) return;
    if (Data.Key == VK::Enter || Data.Key == VK::Escape) {
      // Applied or cancelled at the key's release.
      FKeyboardMode = Data.Key == VK::Enter ? KeyMode::Apply : KeyMode::Cancel;
      return;
    }
    FKeyboardMode = KeyMode::Move;
    // Nudges accumulate from the frame's top-left corner at the first press.
    FKeyboardPos = TPoint{FOverlay->Location().Left, FOverlay->Location().Top};
  }
  if (FKeyboardMode == KeyMode::Move && FOverlay) {
    NudgePoint(FKeyboardPos, Data);
    MoveFrameTo(DocumentID, FKeyboardPos);
  }
}

// Moves the frame without changing its size; an unchanged position causes no repaint.
void TCropToolEventHandlerEdit::MoveFrameTo(int32_t DocumentID, const TPoint& Pos) {
  const TRect& l = FOverlay->Location();
  const TRect moved{Pos.X, Pos.Y, Pos.X + l.Width(), Pos.Y + l.Height()};
  if (moved == l) return;
  FOverlay->SetLocation(moved);
  if (auto document = GetDocument(FCropTool.Documents(), DocumentID))
    document->Update(TRect{-1, -1, -1, -1}, TDocumentUpdateOption::Viewport);
}

void TCropToolEventHandlerEdit::KeyboardUp(int32_t, const TToolKeyboardEventData&) {
  // Cleared before Cancel or Apply, so the mode is None whatever those calls do next.
  const KeyMode mode = FKeyboardMode;
  FKeyboardMode = KeyMode::None;
  if (mode == KeyMode::Cancel) FCropTool.Cancel();
  if (mode == KeyMode::Apply) FCropTool.Apply();
  if (mode == KeyMode::Move) FKeyboardPos = TPoint{0, 0};
}

void TCropToolEventHandlerEdit::EditingStopped(int32_t DocumentID, bool Apply) {
  if (DocumentID == InvalidDocumentID) return;
  // EditArea receives a normalised copy, so later checks and the crop always get Left <= Right and
  // Top <= Bottom.
  if (FOverlay) FCropTool.EditArea() = Normalized(FOverlay->Location());
  // Created once and reused for every later crop by this handler.
  if (!FCrop) FCrop = FCropTool.NewCrop();
  // The overlay's area is repainted only when no crop follows to redraw everything.
  const bool cropFollows = Apply && FCrop->IsValid(DocumentID, FCropTool.EditArea());
  if (FOverlay) {
    if (!cropFollows) FOverlay->Repaint();
    FOverlay.Remove();
  }
  // Applies only if the tool is still editing; otherwise it only completes.
  CheckAndCrop(DocumentID, Apply && FCropTool.IsEditing());
  FCropTool.ResetToolInUse();
}

void TCropToolEventHandlerEdit::CheckAndCrop(int32_t DocumentID, bool Apply) {
  if (!Apply) {
    Completion(DocumentID, true);
    return;
  }
  const TRect bounds = FCropTool.EditArea();
  // An invalid frame completes with Done false, which sends the outside message.
  if (!FCrop->IsValid(DocumentID, bounds)) {
    Completion(DocumentID, false);
    return;
  }
  // The fill colour is read here, on the main thread, not on the pool.
  const TColorRGB8 fill = FCropTool.Colors().GetBackgroundColor();
  // The task holds a raw pointer to FCrop's object, so FCrop must not be replaced or released
  // while the operation runs.
  TCropToolCrop* crop = FCrop.get();
  RunToolOperation(
      FCropTool.CommandFactory(), true, {}, [crop, DocumentID, bounds, fill] { return crop->Crop(DocumentID, bounds, fill); },
      [this, DocumentID](TToolResult Result, bool Ran) {
        // When the operation did not run, no error is shown, but Completion still runs, so the
        // interactions are always unblocked.
        if (Ran) FCropTool.ShowError(Result);
        Completion(DocumentID, true);
      });
}

// Done is false only in CheckAndCrop's invalid-frame branch.
void TCropToolEventHandlerEdit::Completion(int32_t DocumentID, bool Done) {
  SetSelectionVisible(GetDocument(FCropTool.Documents(), DocumentID).get(), true, TTesselSelectionAddMode::Normal);
  FCropTool.UserInteraction().Unblock(CropBlockedInteractions);
  if (!Done) FCropTool.Messenger().Send<TCropToolOutsideMessage>(&FCropTool);
}

// --- tool ---

TCropTool::TCropTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                     std::shared_ptr<ILocalization> Localization, std::shared_ptr<IUserInteraction> UserInteraction,
                     std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<IPreferences> Preferences,
                     std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<ICheck> Check,
                     std::shared_ptr<IFrames> Frames, std::shared_ptr<IProgress> Progress,
                     std::shared_ptr<IColors> Colors)
    : TModalTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FLocalization(std::move(Localization)),
      FUserInteraction(std::move(UserInteraction)),
      FQuickInfo(std::move(QuickInfo)),
      FCommandFactory(std::move(CommandFactory)),
      FCheck(std::move(Check)),
      FFrames(std::move(Frames)),
      FProgress(std::move(Progress)),
      FColors(std::move(Colors)) {}

TCropTool::~TCropTool() = default;

TToolOptions TCropTool::GetOptions() {
  return TToolOptions{TToolOption::SupportsDrag,         TToolOption::SupportsDragWhileInUse,
                      TToolOption::SupportsZoom,         TToolOption::SupportsZoomWhileInUse,
                      TToolOption::SupportsDropColor,    TToolOption::SupportsMove};
}

void TCropTool::Initialize() {
  // Settings go back to their defaults: ratio off, 100 x 100, shield on.
  FSettings = TCropToolSettings{};
  FCreate = std::make_unique<TCropToolEventHandlerCreate>(*this);
  FEdit = std::make_unique<TCropToolEventHandlerEdit>(*this);
  // The dispatcher keeps references to both handlers, so they must be created first and live as
  // long as it does.
  FDispatcher = std::make_unique<TModalToolEventHandler>(*FCreate, *FEdit);
}

void TCropTool::Reset() {
  FSettings = TCropToolSettings{};
  TBaseTool::Reset();
}

std::unique_ptr<TCropToolCrop> TCropTool::NewCrop() const {
  return std::make_unique<TCropToolCrop>(FDocuments, FCheck, FFrames, FProgress, FLocalization);
}

void TCropTool::StateChanged(bool Editing) { FMessenger->Send<TCropToolStateChangedMessage>(this, Editing); }

bool TCropTool::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  // Any throw from a reader returns false, possibly after some fields were already read. Width and
  // height are limited to 0..100000.
  try {
    ReadSessionBoolean(*Values, "Crop.Ratio", FSettings.FRatio);
    ReadSessionInteger(*Values, "Crop.Width", FSettings.FSize.Width, 0, 100000);
    ReadSessionInteger(*Values, "Crop.Height", FSettings.FSize.Height, 0, 100000);
    ReadSessionBoolean(*Values, "Crop.Shield", FSettings.FShield);
    return true;
  } catch (...) {
    return false;
  }
}

bool TCropTool::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  // Writes the same four keys that LoadSession reads.
  try {
    (*Values)["Crop.Ratio"] = SessionBoolean(FSettings.FRatio);
    (*Values)["Crop.Width"] = std::to_string(FSettings.FSize.Width);
    (*Values)["Crop.Height"] = std::to_string(FSettings.FSize.Height);
    (*Values)["Crop.Shield"] = SessionBoolean(FSettings.FShield);
    return true;
  } catch (...) {
    return false;
  }
}

void RegisterCropToolTypes() {
  // The tool is registered as a single shared instance. Each request for the executor gets its
  // own.
  TTypesRegistry::Add<ITool, TCropTool>("TCropTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TCropToolEventsExecutor>("TCropToolEventsExecutor");
  // The events item is registered under the crop's tool events ID, which is how recorded crops
  // find TCropToolEventsItem on replay.
  RegisterEventsItem<TCropToolEventsItem>(GetToolEventsItemType(TToolEventsID::Crop));
}

}  // namespace velvorin
