#pragma once
// One figure of the shape tool on a document: the size and memory checks, a new layer
// when asked, one undo step and one events item, the layer grown to the figure and
// the colour filled through the figure's mask, then the window and palettes refreshed.
// Runs on the command factory's pool thread (the tool) or the events player's
// (replay); the refresh goes to the main thread.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Properties.h"
#include "files/events/Types.h"
#include "platform/Container.h"
#include "presets/interfaces/CustomShapeLibrary.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/ShapeTool.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// What one drawn figure is made of.
struct TShapeToolFigure {
  int32_t LayerIndex = -1;
  TPoint Pos{0, 0};
  // End point minus start point, either sign.
  TSize Size{0, 0};
  TShapeToolShape Shape = TShapeToolShape::Line;
  bool NewLayer = false;
  uint8_t Opacity = 100;
  bool AntiAlias = true;
  bool Fill = true;
  uint8_t LineWidth = 1;
  uint8_t CornerRadius = 10;
  uint8_t PolygonPoints = 3;
  TGUID CustomShape{};
  TColorRGB8 Color{0, 0, 0};
};

// The figure's rectangle, normalised, cut to the document when asked and to the
// selection's place; empty without data or outside the document.
TRect GetShapeRect(const TDocumentData* Data, const TPoint& Pos, const TSize& Size, bool ClipToDocument);
// Lines longer than 3 pixels, other figures wider and higher than 3.
bool IsValidShapeRect(const TDocumentData* Data, TShapeToolShape Shape, const TPoint& Pos, const TSize& Size,
                      bool NewLayer);

class TShapeToolRenderer {
 public:
  TShapeToolRenderer(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                     std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                     std::shared_ptr<IFrames> Frames, std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary);

  bool IsValid(int32_t DocumentID, TShapeToolShape Shape, const TPoint& Pos, const TSize& Size, bool NewLayer);
  // Invalid, NotEnoughMemory or Ok (then recorded, also when the fill drew nothing).
  TToolResult Render(int32_t DocumentID, const TShapeToolFigure& Figure);

 private:
  bool Apply();
  void CreateNewLayer(const TRect& Area);
  void AddUndoStep();
  bool FillShape();
  void UpdateFrames(const std::shared_ptr<IDocument>& Document);

  TDocumentData* FDocumentData = nullptr;
  TShapeToolFigure FFigure;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ICustomShapeLibrary> FCustomShapeLibrary;
};

// The recorded form of one drawn figure.
class TShapeToolEventsItem : public TEventsItemOf<TShapeToolEventsItem> {
 public:
  int32_t FLayerIndex = -1;
  TEventsPoint FPos;
  TEventsSize FSize;
  TShapeToolShape FShape = TShapeToolShape::Line;
  bool FNewLayer = false;
  uint8_t FOpacity = 100;
  bool FAntiAlias = true;
  bool FFill = true;
  uint8_t FLineWidth = 1;
  uint8_t FCornerRadius = 10;
  uint8_t FPolygonPoints = 3;
  TEventsGUID FCustomShape;
  TEventsColorRGB8 FColor;

  TShapeToolEventsItem() { Reset(); }
  explicit TShapeToolEventsItem(const TShapeToolFigure& Figure);
  void Reset() override;
  TShapeToolFigure Figure() const;
  static const TEventsPropertyTable& PublishedProperties();

 private:
  void Store(const TShapeToolFigure& Figure);
};

class TShapeToolEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IDocuments, ICheck, IProgress, ILocalization, IFrames, ICustomShapeLibrary>;
  TShapeToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                           std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                           std::shared_ptr<IFrames> Frames, std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<TShapeToolEventsItem*>(Item) != nullptr; }
  // False for an unknown item or without an active document; else True.
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<ICustomShapeLibrary> FCustomShapeLibrary;
};

}  // namespace velvorin
