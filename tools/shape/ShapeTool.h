#pragma once
// The shape tool: a drag draws a line, rectangle, rounded rectangle, ellipse, regular
// polygon or custom figure in the foreground colour, previewed in the view with its
// position and size in the quick info; Shift keeps a line to 45-degree steps and any
// other figure square. At the release a large enough figure is drawn by the renderer
// on a pool thread of the command factory; from the press until that completes the
// main menu, the palettes and document switching are blocked and the marching ants
// paused, and the completion, which always reaches the main thread, gives them back.
// Main thread.
#include <memory>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "presets/interfaces/CustomShapeLibrary.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/BaseTool.h"
#include "tools/Overlay.h"
#include "tools/OverlayHolder.h"
#include "tools/interfaces/ShapeTool.h"
#include "tools/shape/Renderer.h"
#include "tools/shape/Settings.h"
#include "workspace/interfaces/QuickInfo.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Frames.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

enum class TShapeLineDirection : uint8_t { TopLeft, Top, TopRight, Left, Right, BottomLeft, Bottom, BottomRight };

// The drag direction of (W, H) (y grows downwards) by its angle, also for a drag
// along an axis.
TShapeLineDirection GetLineDirection(int32_t W, int32_t H);
// R from the start (Left, Top) to the end (Right, Bottom) kept horizontal, vertical or
// diagonal.
TRect ConstrainLine(const TRect& R);

// The preview: the figure in view pixels, turning with a rotated view.
class TShapeToolOverlay : public TBaseToolShapeOverlay {
 public:
  explicit TShapeToolOverlay(TTesselOverlayCollection* Collection);
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TShapeToolOverlay>; }
  // R in document pixels, as dragged.
  void AddShape(TShapeToolShape Shape, const TRect& R, int32_t Radius, int32_t Points, const TVectorFigureGroup* Figure);
};

class TShapeTool;

class TShapeToolEventHandler {
 public:
  explicit TShapeToolEventHandler(TShapeTool& Tool);
  ~TShapeToolEventHandler();

  bool CanHandle(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data);
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor);

  TShapeToolOverlay* Overlay() const { return FOverlay.Get(); }
  TShapeToolRenderer& Renderer() { return *FRenderer; }
  const TPoint& StartPos() const { return FStartPos; }
  const TSize& Size() const { return FSize; }

 private:
  void UpdateSize(const TToolMouseEventData& Data);
  void UpdateOverlay();
  void RemoveOverlay();
  void CheckAndCreate(int32_t DocumentID);
  void Finish(int32_t DocumentID);

  TShapeTool& FShapeTool;
  std::unique_ptr<TShapeToolRenderer> FRenderer;
  TPoint FStartPos{0, 0};
  TSize FSize{0, 0};
  TOverlayHolder<TShapeToolOverlay> FOverlay;
};

class TShapeTool : public TBaseTool, public IToolReset, public IShapeTool, public IToolMouseEvents, public IToolSession {
 public:
  using TInject = velvorin::TInject<IDocuments, IMessenger, IPreferences, IQuickInfo, ILocalization, IUserInteraction,
                                    IColors, ICustomShapeLibrary, ICommandFactory, ICheck, IProgress, IFrames>;
  TShapeTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
             std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IQuickInfo> QuickInfo,
             std::shared_ptr<ILocalization> Localization, std::shared_ptr<IUserInteraction> UserInteraction,
             std::shared_ptr<IColors> Colors, std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary,
             std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<ICheck> Check,
             std::shared_ptr<IProgress> Progress, std::shared_ptr<IFrames> Frames);
  ~TShapeTool() override;

  TToolName Name() override { return TToolName::Shape; }
  void Initialize() override;
  // The options back to their defaults, then the reset message.
  void Reset() override;

  bool GetNewLayer() override { return FSettings.FNewLayer; }
  void SetNewLayer(bool Value) override { FSettings.FNewLayer = Value; }
  TShapeToolShape GetShape() override { return FSettings.FShape; }
  void SetShape(TShapeToolShape Value) override { FSettings.FShape = Value; }
  uint8_t GetOpacity() override { return FSettings.FOpacity; }
  void SetOpacity(uint8_t Value) override { FSettings.FOpacity = Value; }
  bool GetAntiAlias() override { return FSettings.FAntiAlias; }
  void SetAntiAlias(bool Value) override { FSettings.FAntiAlias = Value; }
  bool GetFill() override { return FSettings.FFill; }
  void SetFill(bool Value) override { FSettings.FFill = Value; }
  uint8_t GetLineWidth() override { return FSettings.FWidth; }
  void SetLineWidth(uint8_t Value) override { FSettings.FWidth = Value; }
  uint8_t GetCornerRadius() override { return FSettings.FRadius; }
  void SetCornerRadius(uint8_t Value) override { FSettings.FRadius = Value; }
  uint8_t GetPolygonPoints() override { return FSettings.FPoints; }
  void SetPolygonPoints(uint8_t Value) override { FSettings.FPoints = Value; }

  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) override;
  void MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) override;
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  // The option record the option panel binds to.
  TShapeToolSettings& Settings() { return FSettings; }
  TShapeToolEventHandler& EventHandler() { return *FEventHandler; }
  ILocalization& Localization() const { return *FLocalization; }
  IUserInteraction& UserInteraction() const { return *FUserInteraction; }
  IQuickInfo* QuickInfo() const { return FQuickInfo.get(); }
  IColors* Colors() const { return FColors.get(); }
  ICustomShapeLibrary* CustomShapeLibrary() const { return FCustomShapeLibrary.get(); }
  ICommandFactory& CommandFactory() const { return *FCommandFactory; }
  std::unique_ptr<TShapeToolRenderer> NewRenderer() const;
  void SetMarchingAntsEnabled(int32_t DocumentID, bool Enable) { SetDocumentMarchingAntsEnabled(DocumentID, Enable); }

 private:
  std::shared_ptr<IQuickInfo> FQuickInfo;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<ICustomShapeLibrary> FCustomShapeLibrary;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IFrames> FFrames;
  TShapeToolSettings FSettings;
  std::unique_ptr<TShapeToolEventHandler> FEventHandler;
};

// The tool, its events item and its executor.
void RegisterShapeToolTypes();

}  // namespace velvorin
