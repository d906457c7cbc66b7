/*
 * Declares the clone-stamp tool and its helpers. The tool keeps the seven options in a settings
 * object and the source in a source object. The paint-settings adaptor and the crosshair read
 * these through pointers, so the tool's members must outlive both. A press with Alt held goes to
 * the own-gesture methods instead of painting. Any other press first asks PaintAllowed, which
 * checks the source on the main thread. Once a stroke runs, StrokeSettings hands the target
 * document to the adaptor, and the crosshair follows the pen over the source document from start
 * to end.
 */
#pragma once
// The clone stamp: Alt-click sets a source point in any open document; every stroke
// then copies the pixels around it, shifted by the distance from the source point to
// the stroke's first point. Its dab comes from seven options. Each stroke is one undo
// entry and one recorded events item (2016).
#include <atomic>
#include <memory>

#include "platform/Container.h"
#include "tools/interfaces/StampTool.h"
#include "tools/painting/Crosshair.h"
#include "tools/painting/EventsExecutor.h"
#include "tools/painting/SimpleTool.h"

namespace velvorin {

// Plain option values with their defaults. Per the tests, loading a session value that does not
// fit a field leaves the field as it was: a stored Size of 70000 keeps the default 20.
class TStampToolSettings {
 public:
  TStampToolProfile Profile = TStampToolProfile::Soft;
  uint16_t Size = 20;
  bool SizePressure = true;
  uint8_t Opacity = 100;
  bool OpacityPressure = true;
  uint8_t Jitter = 0;
  TPaintCoreCloneMode Mode = TPaintCoreCloneMode::SourceAreaOnly;

  void LoadFromSession(const TSessionValues& Values);
  void SaveToSession(TSessionValues& Values) const;
};

// Where the stamp copies from: a document and a point relative to that document's
// centre. The source is checked on the main thread at each press; the processing
// thread reads the document that check found.
class TStampToolSource {
 public:
  // Marks "no source point yet". FSourcePos starts at it until an Alt-click sets one.
  static constexpr TPoint NotSet{2147483646, 2147483646};
  explicit TStampToolSource(std::shared_ptr<IDocuments> Documents) : FDocuments(std::move(Documents)) {}

  int32_t DocumentID() const { return FDocumentID; }
  void SetDocumentID(int32_t Value) { FDocumentID = Value; }
  TPoint SourcePos() const { return FSourcePos; }
  void SetSourcePos(const TPoint& Value) { FSourcePos = Value; }
  // Main thread: the source document is open and the point set.
  bool IsValid();
  // Any thread: the data of the source document as the last check found it, or
  // Default when it was not open.
  TDocumentData* GetDocumentData(TDocumentData* Default) const;

 private:
  // Atomic because the main thread writes it at an Alt-click or check while the processing thread
  // may read it during a stroke.
  std::atomic<int32_t> FDocumentID{-1};
  TPoint FSourcePos = NotSet;
  // Written by IsValid on the main thread and read by GetDocumentData from any thread. It is null
  // until a check finds the source document open.
  std::atomic<TDocumentData*> FDocumentData{nullptr};
  std::shared_ptr<IDocuments> FDocuments;
};

// Turns the options and source into engine settings for both strokes and the cursor. It holds the
// settings and source pointers without owning them, so both must stay alive as long as it does.
class TStampToolPaintSettings : public IPaintingToolCursorSource {
 public:
  TStampToolPaintSettings(const TStampToolSettings* Settings, TStampToolSource* Source,
                          std::shared_ptr<ILocalization> Localization)
      : FSettings(Settings), FSource(Source), FLocalization(std::move(Localization)) {}
  TPaintCoreBrushSettings GetBrushSettings() const;
  TPaintCorePaintSettings GetPaintSettings(TDocumentData* Document);
  TPaintCorePaintSettings GetCursorSettings() override;

 private:
  const TStampToolSettings* FSettings;
  TStampToolSource* FSource;
  std::shared_ptr<ILocalization> FLocalization;
};

// Gives stamp strokes their own events item type on top of the painting-tool item.
class TStampToolEventsItem : public TEventsItemOf<TStampToolEventsItem, TPaintingToolEventsItem> {};

class TStampToolEventsExecutor : public TPaintingToolEventsExecutor<TStampToolEventsItem> {
 public:
  using TInject = velvorin::TInject<IDocuments, IPaintCore, IPresets, ILocalization, IUserInteraction, IFrames,
                                    IPreferences>;
  using TPaintingToolEventsExecutor::TPaintingToolEventsExecutor;

 protected:
  void SetUndo(TPaintCorePaintSettings& Settings) override;
};

class TStampTool;

// Marks on the source document where the stamp is copying from. It is always enabled and sized by
// the Size option, read live through the settings pointer.
class TStampToolCrosshair : public TPaintingToolCrosshair {
 public:
  TStampToolCrosshair(std::shared_ptr<IDocuments> Documents, TPaintCore* PaintCore, const TStampToolSettings* Settings)
      : TPaintingToolCrosshair(std::move(Documents), PaintCore), FSettings(Settings) {}

 protected:
  bool GetEnabled() override { return true; }
  int32_t GetSize() override { return FSettings->Size; }

 private:
  const TStampToolSettings* FSettings;
};

class TStampTool : public TSimplePaintingTool, public IStampTool {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPaintCore, IQuickInfo, ILocalization, IUserInteraction,
                                    IFrames, IPenTablet, IPreferences>;
  TStampTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
             std::shared_ptr<IPaintCore> PaintCore, std::shared_ptr<IQuickInfo> QuickInfo,
             std::shared_ptr<ILocalization> Localization, std::shared_ptr<IUserInteraction> UserInteraction,
             std::shared_ptr<IFrames> Frames, std::shared_ptr<IPenTablet> PenTablet,
             std::shared_ptr<IPreferences> Preferences);
  ~TStampTool() override;

  TToolName Name() override { return TToolName::Stamp; }
  // Drop colour makes no sense for a tool that paints copied pixels, so it is the one default
  // option removed; the tests check it is absent.
  TToolOptions GetOptions() override { return DefaultToolOptions - TToolOptions{TToolOption::SupportsDropColor}; }
  void Reset() override;

  TStampToolProfile GetProfile() override { return FSettings.Profile; }
  void SetProfile(TStampToolProfile Value) override;
  uint16_t GetSize() override { return FSettings.Size; }
  void SetSize(uint16_t Value) override;
  bool GetSizePressure() override { return FSettings.SizePressure; }
  void SetSizePressure(bool Value) override { FSettings.SizePressure = Value; }
  uint8_t GetOpacity() override { return FSettings.Opacity; }
  void SetOpacity(uint8_t Value) override { FSettings.Opacity = Value; }
  bool GetOpacityPressure() override { return FSettings.OpacityPressure; }
  void SetOpacityPressure(bool Value) override { FSettings.OpacityPressure = Value; }
  uint8_t GetJitter() override { return FSettings.Jitter; }
  void SetJitter(uint8_t Value) override { FSettings.Jitter = Value; }
  TPaintCoreCloneMode GetMode() override { return FSettings.Mode; }
  void SetMode(TPaintCoreCloneMode Value) override { FSettings.Mode = Value; }
  // Returned by reference so callers, the tests among them, can read and change the source point
  // and document.
  TStampToolSource& Source() { return FSource; }
  TStampToolCrosshair& Crosshair() { return *FCrosshair; }

 protected:
  TPaintCorePaintSettings StrokeSettings(TDocumentData* Document) override {
    return FPaintSettings.GetPaintSettings(Document);
  }
  std::unique_ptr<TPaintingToolEventsItem> CreateEventsItem() override { return TStampToolEventsItem::Create(); }
  IPaintingToolCursorSource* CursorSource() override { return &FPaintSettings; }
  void LogFailure(const std::exception& E) override;
  TCustomCursor PaintCursor() override;
  int32_t GetBrushSize() override { return FSettings.Size; }
  void ResizeTo(int32_t DocumentID, int32_t Size) override;
  void LoadSettings(const TSessionValues& Values) override { FSettings.LoadFromSession(Values); }
  void SaveSettings(TSessionValues& Values) override { FSettings.SaveToSession(Values); }
  void CreateSettings() override;
  // A press with Alt held is taken as setting the source rather than starting a stroke.
  bool OwnGestureCanHandle(int32_t, const TToolMouseEventData& Data) override {
    return Data.Shift.Contains(TShiftStateItem::ssAlt);
  }
  void OwnGestureDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void OwnGestureUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void OwnGestureCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  // Each press re-checks the source, which also refreshes the document data the processing thread
  // will read. Per the tests, a refused press posts one TStampToolCloneSourceInvalidMessage and
  // leaves no points or events, including when the source document has been closed since it was
  // set.
  bool PaintAllowed(int32_t) override { return FSource.IsValid(); }
  void PaintRefused() override;
  // The crosshair goes on the source document, not on the one being painted.
  void PaintStarted(int32_t) override { FCrosshair->Show(FSource.DocumentID()); }
  void PaintMoved(const TPoint& P) override { FCrosshair->Draw(P.X, P.Y); }
  void PaintEnded() override { FCrosshair->Remove(); }

 private:
  // Declared before FPaintSettings and FCrosshair, whose constructors take pointers to a settings
  // object and, for FPaintSettings, a source. Member order makes these exist first and be
  // destroyed last.
  TStampToolSettings FSettings;
  TStampToolSource FSource;
  TStampToolPaintSettings FPaintSettings;
  std::unique_ptr<TStampToolCrosshair> FCrosshair;
};

void RegisterStampToolTypes();

}  // namespace velvorin
