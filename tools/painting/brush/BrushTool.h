/*
 * Declares the brush tool and its clone-source crosshair. The tool implements its interfaces by
 * forwarding to components it owns, all of which Initialize creates; the accessors and most
 * forwarding members dereference them, so they need Initialize to have run. Viewer changes and
 * leaving the view hide the outline, and a document may close only while no stroke is being
 * painted. The crosshair reads the tool's variant, settings, preferences and engine through a
 * reference, so it must not outlive the tool.
 */
#pragma once
// The brush tool: paints strokes with the active brush variant in freehand or line
// mode, optionally mirrored, cloning from a source document for cloning brushes. The
// pointer handlers queue points on the main thread; the processing thread paints them;
// the repainter shows them; every stroke is recorded in the document's event list.
#include <memory>

#include "input/interfaces/PenTablet.h"
#include "paintcore/interfaces/PaintCore.h"
#include "platform/Container.h"
#include "presets/interfaces/BrushHistory.h"
#include "presets/interfaces/Presets.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/interfaces/BrushTool.h"
#include "tools/interfaces/PaintingTool.h"
#include "tools/painting/Crosshair.h"
#include "tools/painting/HandOver.h"
#include "tools/painting/Outline.h"
#include "tools/painting/Repainter.h"
#include "tools/painting/brush/BrushVariant.h"
#include "tools/painting/brush/CloneSource.h"
#include "tools/painting/brush/Continous.h"
#include "tools/painting/brush/EventHandler.h"
#include "tools/painting/brush/Mirror.h"
#include "tools/painting/brush/Points.h"
#include "tools/painting/brush/PointsProcessor.h"
#include "tools/painting/brush/Settings.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Frames.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

class TPaintCore;
// Declared ahead so that the crosshair can hold a reference to the tool.
class TBrushTool;

// The clone-source crosshair of cloning brushes in freehand mode.
class TBrushToolCrosshair : public TPaintingToolCrosshair {
 public:
  // Takes the documents service and the engine from the tool at construction, so the tool's
  // constructor must already have run.
  TBrushToolCrosshair(TBrushTool& Tool);

 protected:
  // True only for a cloning brush (the clone colour flag, or the Clone method on a type whose
  // features include Method), with the clone-source preference on (true when it is missing) and
  // the paint mode Freehand.
  bool GetEnabled() override;
  // The crosshair's size is the active variant's brush size.
  int32_t GetSize() override;

 private:
  TBrushTool& FTool;
};

class TBrushTool : public TBaseTool,
                   public IBrushTool,
                   public IPaintingTool,
                   public IToolReset,
                   public IToolDocumentEvents,
                   public IToolViewerEvents,
                   public IToolEvents,
                   public IToolMouseEvents,
                   public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPaintCore, IPreferences, IQuickInfo, ILocalization,
                                    IColors, IPresets, IUserInteraction, IFrames, IPenTablet, IBrushHistory>;
  TBrushTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
             std::shared_ptr<IPaintCore> PaintCore, std::shared_ptr<IPreferences> Preferences,
             std::shared_ptr<IQuickInfo> QuickInfo, std::shared_ptr<ILocalization> Localization,
             std::shared_ptr<IColors> Colors, std::shared_ptr<IPresets> Presets,
             std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IFrames> Frames,
             std::shared_ptr<IPenTablet> PenTablet, std::shared_ptr<IBrushHistory> BrushHistory);
  ~TBrushTool() override;

  TToolName Name() override { return TToolName::Brush; }
  void Initialize() override;
  void Reset() override;

  // Dereferences FSettings, so it is valid only after Initialize; the same holds for the mirror
  // and clone-source accessors that follow.
  TBrushToolPaintMode GetPaintMode() override { return FSettings->GetPaintMode(); }
  void SetPaintMode(TBrushToolPaintMode Value) override;
  TBrushToolMirrorMode GetMirrorMode() override { return FSettings->GetMirrorMode(); }
  void SetMirrorMode(TBrushToolMirrorMode Value) override;
  int32_t GetCloneSource() override { return FCloneSource->GetDocument(); }
  void SetCloneSource(int32_t Value) override { FCloneSource->SetDocument(Value); }
  // Safe before Initialize: with no hand-over yet, it reports false.
  bool GetIsPainting() override { return FHandOver && FHandOver->IsPainting(); }

  void MouseEnter(int32_t DocumentID) override { FOutline->Show(DocumentID); }
  void MouseLeave(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  void Activated() override;
  void Deactivated() override;
  void ViewerResized(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  void ViewerScrolled(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  void ViewerScaled(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  void ViewerRotated(int32_t DocumentID) override { FOutline->Hide(DocumentID); }
  // Refuses to close any document while a stroke is in progress, whichever document is being
  // closed.
  void DocumentClose(int32_t, bool& CanClose) override { CanClose = !GetIsPainting(); }
  void DocumentChanged(int32_t PrevDocumentID, int32_t DocumentID) override;
  // Document updates need no action from this tool.
  void DocumentUpdated(int32_t) override {}
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // Clears the queued points while a stroke is being processed.
  void CancelPainting();
  // Turn the document's marching ants on or off through the base tool, for the handlers to use
  // around a stroke.
  void EnableMarchingAnts(int32_t DocumentID) { SetDocumentMarchingAntsEnabled(DocumentID, true); }
  void DisableMarchingAnts(int32_t DocumentID) { SetDocumentMarchingAntsEnabled(DocumentID, false); }

  // The components, for the handlers and the tests.
  TBrushToolSettings& Settings() const { return *FSettings; }
  TBrushToolPoints& Points() const { return *FPoints; }
  TPaintingToolRepainter& Repainter() const { return *FRepainter; }
  TBrushToolPointsProcessor& PointsProcessor() const { return *FPointsProcessor; }
  TBrushToolBrushVariant& BrushVariant() const { return *FBrushVariant; }
  TBrushToolCloneSource& CloneSource() const { return *FCloneSource; }
  TPaintingToolOutline& Outline() const { return *FOutline; }
  TBrushToolPreferences& ToolPreferences() const { return *FToolPreferences; }
  TBrushToolMirror& Mirror() const { return *FMirror; }
  TBrushToolCrosshair& Crosshair() const { return *FCrosshair; }
  TBrushToolContinous& Continous() const { return *FContinous; }
  TBrushToolEventHandler& EventHandler() const { return *FEventHandler; }
  // Raw pointers into the shared services; each is null when its service was not given.
  IPenTablet* PenTablet() const { return FPenTablet.get(); }
  IBrushHistory* BrushHistory() const { return FBrushHistory.get(); }
  IPresets* Presets() const { return FPresets.get(); }
  const std::shared_ptr<IQuickInfo>& QuickInfo() const { return FQuickInfo; }
  const std::shared_ptr<ILocalization>& Localization() const { return FLocalization; }
  // Null when the paint core service is not a TPaintCore; the pointer does not own the engine,
  // which lives as long as FPaintCore.
  TPaintCore* Engine() const { return FEngine; }
  // Without a pen tablet, the full pressure 1.0 is used.
  float Pressure() const { return FPenTablet ? FPenTablet->GetPressure() : 1.0f; }

 private:
  // Runs on every preferences-changed message.
  void OnPreferencesChanged();

  std::shared_ptr<IPaintCore> FPaintCore;
  // Set once in the constructor by a dynamic_cast of FPaintCore.
  TPaintCore* FEngine;
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IPresets> FPresets;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IPenTablet> FPenTablet;
  std::shared_ptr<IBrushHistory> FBrushHistory;
  // Created by Initialize, in this order; released in the reverse order, the processor
  // (and its thread) before what its interpolators use.
  std::unique_ptr<TBrushToolSettings> FSettings;
  std::unique_ptr<TBrushToolPoints> FPoints;
  std::unique_ptr<TPaintingToolRepainter> FRepainter;
  std::unique_ptr<TBrushToolCloneSource> FCloneSource;
  std::unique_ptr<TBrushToolBrushVariant> FBrushVariant;
  // Reports whether a stroke is in progress, and is told by the processor when points start and
  // stop.
  std::unique_ptr<TPaintingToolHandOver> FHandOver;
  std::unique_ptr<TBrushToolPointsProcessor> FPointsProcessor;
  std::unique_ptr<TPaintingToolOutline> FOutline;
  std::unique_ptr<TBrushToolPreferences> FToolPreferences;
  std::unique_ptr<TBrushToolMirror> FMirror;
  std::unique_ptr<TBrushToolCrosshair> FCrosshair;
  std::unique_ptr<TBrushToolContinous> FContinous;
  std::unique_ptr<TBrushToolEventHandler> FEventHandler;
  // The message class and subscription ID of each listener, used to unsubscribe in the destructor.
  std::vector<std::pair<TMessageClass, int32_t>> FSubscriptions;
};

}  // namespace velvorin
