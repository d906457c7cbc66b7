#pragma once
// Every change the text tool makes runs between a start and a stop of the editor,
// which makes it one undo step "Text tool" and one recorded events item, or takes it
// back on cancel; the helper checks memory and makes or selects the text layer; the
// executor replays a recorded edit. The interactive edit runs on the main thread, the
// replay on the events player's thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "document/DocumentData.h"
#include "document/history/History.h"
#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Properties.h"
#include "files/events/Types.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tools/text/Settings.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// The recorded form of one finished text edit.
class TTextToolEventsItem : public TEventsItemOf<TTextToolEventsItem> {
 public:
  int32_t FLayerIndex = -1;
  TTextToolMode FMode = TTextToolMode::Create;
  TEventsPoint FPos;
  std::string FFont;
  TLayerFontStyle FStyle = TLayerFontStyle::Regular;
  uint16_t FSize = 8;
  bool FAntiAlias = false;
  TEventsColorRGB8 FColor;
  bool FStrikeout = false, FUnderline = false, FKerning = false, FAllCaps = false;
  int16_t FTracking = 0;
  uint16_t FLeading = 100;
  TLayerTextAlignment FAlignment = TLayerTextAlignment::Left;
  std::string FText;
  bool FMergeUndo = false;

  TTextToolEventsItem() { Reset(); }
  // The item of the layer's current state.
  TTextToolEventsItem(const TTextLayer& Layer, int32_t LayerIndex, TTextToolMode Mode, bool MergeUndo);
  void Reset() override;
  // Font, style, colour, options and lines into the layer; it does not move the layer.
  void ApplyTo(TTextLayer& Layer) const;
  static const TEventsPropertyTable& PublishedProperties();
};

class TTextToolHelper {
 public:
  TTextToolHelper(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check)
      : FDocuments(std::move(Documents)), FCheck(std::move(Check)) {}
  bool CheckMemory(int32_t DocumentID);
  // Create (or index -1): a new text layer above the active one, InitProc run on it;
  // Update: the text layer at LayerIndex made active. Null without data, or for an
  // index that names no text layer.
  TTextLayer* CreateOrSelectTextLayer(int32_t DocumentID, int32_t LayerIndex, TTextToolMode Mode,
                                      const std::function<void(TTextLayer&)>& InitProc);

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
};

class TTextToolEditor {
 public:
  TTextToolEditor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ILocalization> Localization,
                  std::shared_ptr<IFrames> Frames);
  ~TTextToolEditor();

  void StartEditing(int32_t DocumentID, TTextLayer* Layer, int32_t OriginalLayerIndex, TTextToolMode Mode,
                    bool MergeUndo);
  void StopEditing(bool Apply);
  int32_t DocumentID() const { return FDocumentID; }

 private:
  std::string Caption() const;
  void Finish(bool Apply, const std::shared_ptr<IDocument>& Document);
  void UpdateFrames(bool Apply);

  int32_t FDocumentID = -1;
  TTextLayer* FLayer = nullptr;
  int32_t FOriginalLayerIndex = -1;
  TTextToolMode FMode = TTextToolMode::Create;
  TDocumentData* FDocumentData = nullptr;
  std::unique_ptr<THistoryItem> FUndoItem;
  bool FMergeUndo = false;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

class TTextToolEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IDocuments, ICheck, ILocalization, IFrames>;
  TTextToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                          std::shared_ptr<ILocalization> Localization, std::shared_ptr<IFrames> Frames);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<TTextToolEventsItem*>(Item) != nullptr; }
  // False for an unknown or foreign item, without an active document, when memory is
  // short or when the recorded layer is no text layer (logged "Events item is not
  // supported"); else True.
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
