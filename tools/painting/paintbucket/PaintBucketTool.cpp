/*
 * Handles the paint-bucket tool's mouse input and runs one fill per left click. A left press
 * records the start point, blocks the main menu, palettes and document switching, and stops the
 * marching ants. The left release validates on the main thread, gathers colours and settings, and
 * hands the fill to the command factory. The factory's completion calls FillDone, which shows
 * errors and undoes what the press did. Session values save and restore the settings, and the
 * events executor replays a recorded fill through its own TPaintBucketToolFill.
 */
#include "tools/painting/paintbucket/PaintBucketTool.h"

#include <string>

#include "files/events/Factory.h"
#include "platform/Thread.h"
#include "services/Log.h"
#include "services/TypesRegistry.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"
#include "tools/ToolOperation.h"
#include "tools/ToolReplay.h"
#include "tools/SessionValues.h"

namespace velvorin {

namespace {

// What a fill blocks from the press until it has finished.
const TInteractions PaintBucketBlockedInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                                   TInteraction::DocumentSwitching};

}  // namespace

TPaintBucketTool::TPaintBucketTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                                   std::shared_ptr<IPreferences> Preferences,
                                   std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IColors> Colors,
                                   std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<ICheck> Check,
                                   std::shared_ptr<IGradientLibrary> GradientLibrary,
                                   std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                                   std::shared_ptr<IFrames> Frames)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FUserInteraction(std::move(UserInteraction)),
      FCommandFactory(std::move(CommandFactory)),
      FColors(std::move(Colors)),
      FGradientLibrary(std::move(GradientLibrary)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

// The filler is created here and dereferenced by CheckAndFill, so Initialize must run before the
// first release.
void TPaintBucketTool::Initialize() {
  FFiller = std::make_unique<TPaintBucketToolFill>(FDocuments, FCheck, FProgress, FLocalization, FFrames,
                                                   FGradientLibrary);
  FSettings = TPaintBucketToolSettings{};
}

void TPaintBucketTool::Reset() {
  FSettings = TPaintBucketToolSettings{};
  TBaseTool::Reset();
}

TPixelLayer* TPaintBucketTool::GetActiveLayer(int32_t DocumentID) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  return data ? data->Layer()->Active() : nullptr;
}

// FToolPopupMenu is cleared on every press, so only a right press leaves it set for the release. A
// press that arrives while FToolInUse is set is ignored.
void TPaintBucketTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  FToolPopupMenu = false;
  if (DocumentID == InvalidDocumentID || FToolInUse) return;
  if (Data.Button == TMouseButton::mbLeft) {
    FToolInUse = true;
    FStartPos = Data.DocumentPos;
    FUserInteraction->Block(PaintBucketBlockedInteractions);
    SetDocumentMarchingAntsEnabled(DocumentID, false);
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = true;
  }
}

// A fill starts only for a left release that matches an accepted left press; FToolInUse is cleared
// before the fill is queued.
void TPaintBucketTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID != InvalidDocumentID && Data.Button == TMouseButton::mbLeft && FToolInUse) {
    FToolInUse = false;
    CheckAndFill(DocumentID);
  }
  ShowPopupMenu(Data);
}

// Content Gradient selects the gradient source. BackgroundColor starts from the background colour,
// and any other content starts from the foreground. The stop colour is always the background and
// is passed along for gradient fills. Without a gradient library, the GUID stays empty.
TPaintBucketToolPaint TPaintBucketTool::GetPaint() {
  TPaintBucketToolPaint paint;
  paint.Source = FSettings.FContent == TPaintBucketToolContent::Gradient ? TPaintBucketToolSource::Gradient
                                                                         : TPaintBucketToolSource::StartColor;
  paint.StartColor = FSettings.FContent == TPaintBucketToolContent::BackgroundColor ? FColors->GetBackgroundColor()
                                                                                    : FColors->GetForegroundColor();
  paint.StopColor = FColors->GetBackgroundColor();
  paint.Gradient = FGradientLibrary ? FGradientLibrary->GetActiveItem() : TGUID{};
  return paint;
}

void TPaintBucketTool::CheckAndFill(int32_t DocumentID) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  TPixelLayer* layer = data ? data->Layer()->Active() : nullptr;
  // The index is -1 when there is no document or layer, and IsValid rejects it.
  const int32_t layerIndex = layer ? data->Layer()->IndexOf(layer->ID()) : -1;
  if (!layer || !FFiller->IsValid(DocumentID, layerIndex, FStartPos)) {
    // Ran is false here, so no error message is shown, but the ants and the blocked interactions
    // are still restored.
    FillDone(DocumentID, TToolResult::Invalid, false);
    return;
  }
  // Everything the fill reads of the interface is taken here, on the main thread.
  const int32_t layerID = layer->ID();
  const TPaintBucketToolPaint paint = GetPaint();
  const TPaintBucketToolSettings settings = FSettings;
  const TPoint start = FStartPos;
  TPaintBucketToolFill* filler = FFiller.get();
  // The operation lambda copies the document data pointer, the layer ID, the paint, the settings
  // and the start point, and only borrows the filler, which FFiller keeps owning. The completion
  // lambda captures this.
  RunToolOperation(
      *FCommandFactory, true, {},
      [=]() {
        // The layer keeps its identity if the stack was rearranged meanwhile.
        const int32_t index = data->Layer()->IndexOf(layerID);
        return filler->Fill(DocumentID, index, start, settings.FOpacity, settings.FTolerance, settings.FContiguous,
                            paint.Source, paint.StartColor, paint.StopColor, paint.Gradient);
      },
      [this, DocumentID](TToolResult Result, bool Ran) { FillDone(DocumentID, Result, Ran); });
}

// Undoes what MouseDown set up after a success, a failure or a rejection alike, and clears the
// start point. The result is shown only when the operation actually ran.
void TPaintBucketTool::FillDone(int32_t DocumentID, TToolResult Result, bool Ran) {
  if (Ran) ShowError(Result);
  SetDocumentMarchingAntsEnabled(DocumentID, true);
  FUserInteraction->Unblock(PaintBucketBlockedInteractions);
  FStartPos = TPoint{0, 0};
}

// The cursor depends only on the active layer being a pixel layer. The default-cursor setting then
// picks between the tool's own cursor and the generic pixel cursor.
void TPaintBucketTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData&, TCustomCursor& Cursor) {
  TPixelLayer* layer = GetActiveLayer(DocumentID);
  if (!layer || layer->Style() != TLayerStyle::Pixel)
    Cursor = TCustomCursor::No;
  else
    Cursor = GetDefaultCursor() ? TCustomCursor::PaintBucketTool : TCustomCursor::ToolPixel;
}

bool TPaintBucketTool::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  try {
    ReadSessionEnum(*Values, "PaintBucket.Content", FSettings.FContent);
    // Opacity and tolerance are read in the range 0..255. Any exception from the readers makes the
    // load report false.
    ReadSessionInteger(*Values, "PaintBucket.Opacity", FSettings.FOpacity, 0, 255);
    ReadSessionInteger(*Values, "PaintBucket.Tolerance", FSettings.FTolerance, 0, 255);
    ReadSessionBoolean(*Values, "PaintBucket.Contiguous", FSettings.FContiguous);
    return true;
  } catch (...) {
    return false;
  }
}

// Writes the same four keys that LoadSession reads; any exception while writing reports false.
bool TPaintBucketTool::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  try {
    (*Values)["PaintBucket.Content"] = EnumName(FSettings.FContent);
    (*Values)["PaintBucket.Opacity"] = std::to_string(FSettings.FOpacity);
    (*Values)["PaintBucket.Tolerance"] = std::to_string(FSettings.FTolerance);
    (*Values)["PaintBucket.Contiguous"] = SessionBoolean(FSettings.FContiguous);
    return true;
  } catch (...) {
    return false;
  }
}

TPaintBucketToolEventsExecutor::TPaintBucketToolEventsExecutor(std::shared_ptr<IDocuments> Documents,
                                                               std::shared_ptr<ICheck> Check,
                                                               std::shared_ptr<IProgress> Progress,
                                                               std::shared_ptr<ILocalization> Localization,
                                                               std::shared_ptr<IFrames> Frames,
                                                               std::shared_ptr<IGradientLibrary> GradientLibrary)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)),
      FGradientLibrary(std::move(GradientLibrary)) {}

// Replays a recorded fill on the target window with a fresh filler, using the recorded layer index
// as it is. Once a target is found, the result is true whatever the fill returns.
bool TPaintBucketToolEventsExecutor::Execute(TEventsItem* Item) {
  std::shared_ptr<IDocument> window = ToolReplayTarget<TPaintBucketToolEventsExecutor>(FDocuments.get(), Item);
  if (!window) return false;
  auto& item = static_cast<TPaintBucketToolEventsItem&>(*Item);
  TPaintBucketToolFill filler(FDocuments, FCheck, FProgress, FLocalization, FFrames, FGradientLibrary);
  filler.Fill(window->ID(), item.FLayerIndex, TEventsPointHelper::ToPoint(item.FPos), item.FOpacity, item.FTolerance,
              item.FContiguous, item.FSource, TEventsColorRGB8Helper::ToColor(item.FStartColor),
              TEventsColorRGB8Helper::ToColor(item.FStopColor), TEventsGUIDHelper::ToGUID(item.FGradient));
  return true;
}

// Registers the tool as a singleton and the events executor by name, and registers the events item
// under the paint-bucket tool's events type so that recorded fills can be replayed.
void RegisterPaintBucketToolTypes() {
  TTypesRegistry::Add<ITool, TPaintBucketTool>("TPaintBucketTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TPaintBucketToolEventsExecutor>("TPaintBucketToolEventsExecutor");
  RegisterEventsItem<TPaintBucketToolEventsItem>(GetToolEventsItemType(TToolEventsID::PaintBucket));
}

}  // namespace velvorin
