/*
 * Turns a left-button drag into a drawn figure. TShapeTool filters mouse events by document,
 * button and whether a drag is running, then hands them to TShapeToolEventHandler. A press records
 * the start, blocks interactions, pauses the marching ants, adds the preview overlay and shows the
 * quick info. Each move recomputes the size, constrained with Shift, and redraws the preview. A
 * release removes the preview, then CheckAndCreate either ends at once or copies the settings into
 * a TShapeToolFigure and renders it through the command factory; Finish then undoes the press.
 * Initialize must run before any event, since the handler is created there.
 */
#include "tools/shape/ShapeTool.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "document/DocumentData.h"
#include "files/events/Factory.h"
#include "services/TypesRegistry.h"
#include "tessel/display/Image.h"
#include "tools/BaseHelper.h"
#include "tools/EventsItem.h"
#include "tools/QuickInfoText.h"
#include "tools/SessionValues.h"
#include "tools/ToolOperation.h"
#include "tools/shape/Mask.h"

namespace velvorin {

namespace {

using S = TShapeToolShape;
using LD = TShapeLineDirection;

// MouseDown blocks this set and Finish unblocks the same set, so the two always match.
const TInteractions ShapeBlockedInteractions{TInteraction::MainMenu, TInteraction::Palettes,
                                             TInteraction::DocumentSwitching};

// Unit -1..1 onto the view rectangle's half extents, as the preview maps custom figures.
TPoint MapUnit(const TFloatPoint& P, const TRect& R) {
  // Integer halves, negative for a drag up or left. For R = (10,10,110,60), hw is 50 and hh is 25,
  // so (-1,-1) maps to (10,10) and (1,1) maps to (110,60).
  const int32_t hw = (R.Right - R.Left) / 2, hh = (R.Bottom - R.Top) / 2;
  return TPoint{R.Left + hw + int32_t(std::nearbyint(P.X * hw)), R.Top + hh + int32_t(std::nearbyint(P.Y * hh))};
}

}  // namespace

// Y grows downwards, so a downward drag has a positive angle. (10,10) is 45 degrees, BottomRight;
// (0,-5) is -90 degrees, wrapped to 270, Top; (0,0) gives 0 degrees, Right.
TShapeLineDirection GetLineDirection(int32_t W, int32_t H) {
  // The true angle of the drag, also along an axis: a vertical drag is vertical.
  double degrees = std::atan2(double(H), double(W)) * 180.0 / std::numbers::pi;
  if (degrees < 0) degrees += 360;
  // Rounding can give 360, for example from 359.6; the modulo turns it into 0, Right.
  const int32_t a = int32_t(std::nearbyint(degrees)) % 360;
  // The sectors are 45 degrees wide. A shared bound such as 68 goes to the earlier test, here
  // BottomRight, and 338 to 22 degrees falls through to Right.
  if (a >= 23 && a <= 68) return LD::BottomRight;
  if (a >= 68 && a <= 113) return LD::Bottom;
  if (a >= 113 && a <= 158) return LD::BottomLeft;
  if (a >= 158 && a <= 203) return LD::Left;
  if (a >= 203 && a <= 248) return LD::TopLeft;
  if (a >= 248 && a <= 293) return LD::Top;
  if (a >= 293 && a <= 337) return LD::TopRight;
  return LD::Right;
}

TRect ConstrainLine(const TRect& R) {
  TRect r = R;
  const int32_t w = R.Right - R.Left, h = R.Bottom - R.Top;
  switch (GetLineDirection(w, h)) {
    case LD::Top:
    case LD::Bottom: r.Right = r.Left; break;
    case LD::Left:
    case LD::Right: r.Bottom = r.Top; break;
    // A diagonal keeps the width and sets the height to its size, on the side the drag went. For
    // (0,0,30,-20) the angle rounds to 326, TopRight, so Bottom becomes -30.
    default: r.Bottom = R.Bottom > R.Top ? R.Top + std::abs(w) : R.Top - std::abs(w); break;
  }
  return r;
}

// --- overlay ---

TShapeToolOverlay::TShapeToolOverlay(TTesselOverlayCollection* Collection) : TBaseToolShapeOverlay(Collection) {
  FRotateWithViewer = true;
}

void TShapeToolOverlay::AddShape(TShapeToolShape Shape, const TRect& R, int32_t Radius, int32_t Points,
                                 const TVectorFigureGroup* Figure) {
  // The transform is refreshed before the cached copy is read; with no image, x stays
  // default-constructed.
  TTesselCustomImage* image = Image();
  TTesselCoordXForm x;
  if (image) {
    image->UpdateCoordXForm();
    x = image->CachedXForm();
  }
  auto view = [&](int32_t X, int32_t Y) {
    return TPoint{int32_t(std::trunc(double(X) * x.ScaleX / 65536.0 + x.ShiftX)),
                  int32_t(std::trunc(double(Y) * x.ScaleY / 65536.0 + x.ShiftY))};
  };
  const TPoint a = view(R.Left, R.Top), b = view(R.Right, R.Bottom);
  const TRect v{a.X, a.Y, b.X, b.Y};
  switch (Shape) {
    case S::Line: AddLine(v.Left, v.Top, v.Right, v.Bottom); break;
    case S::Rect: AddRectangle(v.Left, v.Top, v.Right, v.Bottom); break;
    // The corner extents are twice the radius, so a radius of 10 gives 20 by 20.
    case S::RoundRect: AddRectangle(v.Left, v.Top, v.Right, v.Bottom, 2 * Radius, 2 * Radius); break;
    case S::Ellipse: AddEllipse(v.Left, v.Top, v.Right, v.Bottom); break;
    case S::Polygon: {
      // An empty point list adds nothing.
      const std::vector<TPoint> points = PolygonPointsInRect(CreatePolygonPoints(Points), v);
      if (!points.empty()) AddPolygon(points);
      break;
    }
    case S::Custom:
      // With no figure, for example when no library is present, the custom preview stays empty.
      if (!Figure) break;
      for (const TVectorFigure& figure : Figure->Figures())
        for (const TVectorFigurePath& p : figure.Path) {
          // Each path's unit coordinates are placed on the dragged view rectangle through MapUnit.
          const TPoint p1 = MapUnit(p.P1, v), p2 = MapUnit(p.P2, v);
          switch (p.Kind) {
            case TVectorFigurePathKind::Line: AddLine(p1.X, p1.Y, p2.X, p2.Y); break;
            case TVectorFigurePathKind::Bezier: {
              const TPoint p3 = MapUnit(p.P3, v), p4 = MapUnit(p.P4, v);
              AddBezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
              break;
            }
            case TVectorFigurePathKind::Rect: AddRectangle(p1.X, p1.Y, p2.X, p2.Y); break;
            case TVectorFigurePathKind::Ellipse: AddEllipse(p1.X, p1.Y, p2.X, p2.Y); break;
            default: break;  // arcs and path marks are not previewed
          }
        }
      break;
  }
}

// --- event handler ---

TShapeToolEventHandler::TShapeToolEventHandler(TShapeTool& Tool) : FShapeTool(Tool), FRenderer(Tool.NewRenderer()) {}

TShapeToolEventHandler::~TShapeToolEventHandler() { FOverlay.Forget(); }

// Reuses the cursor logic: the drag is refused only when MouseCursor answers No, which happens
// when the active layer is not a pixel layer and New Layer is off.
bool TShapeToolEventHandler::CanHandle(int32_t DocumentID, const TToolMouseEventData& Data) {
  TCustomCursor cursor = TCustomCursor::No;
  MouseCursor(DocumentID, Data, cursor);
  return cursor != TCustomCursor::No;
}

void TShapeToolEventHandler::MouseCursor(int32_t DocumentID, const TToolMouseEventData&, TCustomCursor& Cursor) {
  const TDocumentData* data = GetDocumentData(FShapeTool.Documents(), DocumentID);
  // Without document data there is no layer, so this check does not refuse.
  const TPixelLayer* layer = data ? data->Layer()->Active() : nullptr;
  if (layer && layer->Style() != TLayerStyle::Pixel && !FShapeTool.Settings().FNewLayer) {
    Cursor = TCustomCursor::No;
    return;
  }
  if (!FShapeTool.GetDefaultCursor()) {
    Cursor = TCustomCursor::ToolPixel;
    return;
  }
  // Indexed by the shape's numeric value, so these six entries must keep the order of
  // TShapeToolShape's values.
  static constexpr TCustomCursor cursors[] = {TCustomCursor::ShapeToolLine,    TCustomCursor::ShapeToolRect,
                                              TCustomCursor::ShapeToolRoundRect, TCustomCursor::ShapeToolEllipse,
                                              TCustomCursor::ShapeToolPolygon, TCustomCursor::ShapeToolCustom};
  Cursor = cursors[static_cast<int>(FShapeTool.Settings().FShape)];
}

void TShapeToolEventHandler::UpdateSize(const TToolMouseEventData& Data) {
  // The size is relative to the start and is negative for a drag up or left.
  FSize = TSize{Data.DocumentPos.X - FStartPos.X, Data.DocumentPos.Y - FStartPos.Y};
  if (!Data.Shift.Contains(TShiftStateItem::ssShift)) return;
  TRect r{FStartPos.X, FStartPos.Y, FStartPos.X + FSize.Width, FStartPos.Y + FSize.Height};
  if (FShapeTool.Settings().FShape == S::Line) {
    r = ConstrainLine(r);
  } else {
    const int32_t side = std::abs(r.Right - r.Left);
    // The height takes the width's size on the drag's vertical side. A start of (10,10) and a
    // position of (40,25) with Shift give a size of (30,30).
    r.Bottom = r.Bottom > r.Top ? r.Top + side : r.Top - side;
  }
  FSize = TSize{r.Right - r.Left, r.Bottom - r.Top};
}

void TShapeToolEventHandler::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Start and size are set first because the quick info text reads them.
  FStartPos = Data.DocumentPos;
  UpdateSize(Data);
  FShapeTool.UserInteraction().Block(ShapeBlockedInteractions);
  FShapeTool.SetMarchingAntsEnabled(DocumentID, false);
  FOverlay.Add(GetDocument(FShapeTool.Documents(), DocumentID).get());
  if (IQuickInfo* info = FShapeTool.QuickInfo())
    info->Show(TQuickInfoStyle::StayOnTop, MakeQuickInfoText([this] {
                 return ToolFrameQuickInfoText(FShapeTool.Localization(), FStartPos, FSize);
               }));
}

void TShapeToolEventHandler::UpdateOverlay() {
  const TShapeToolSettings& s = FShapeTool.Settings();
  std::shared_ptr<const TVectorFigureGroup> figure;
  // The active figure is fetched only for the custom shape. The shared_ptr keeps it alive while
  // AddShape reads it.
  if (s.FShape == S::Custom && FShapeTool.CustomShapeLibrary())
    figure = FShapeTool.CustomShapeLibrary()->GetActiveItemData(false);
  // Clearing first leaves only the current figure in the preview.
  FOverlay->Clear();
  FOverlay->AddShape(s.FShape, TRect{FStartPos.X, FStartPos.Y, FStartPos.X + FSize.Width, FStartPos.Y + FSize.Height},
                     s.FRadius, s.FPoints, figure.get());
  FOverlay->Repaint();
}

void TShapeToolEventHandler::MouseMove(int32_t, const TToolMouseEventData& Data) {
  // Ignored when the press added no overlay.
  if (!FOverlay) return;
  UpdateSize(Data);
  UpdateOverlay();
  if (IQuickInfo* info = FShapeTool.QuickInfo()) info->Update();
}

void TShapeToolEventHandler::RemoveOverlay() {
  if (!FOverlay) return;
  FOverlay->Clear();
  FOverlay->Repaint();
  FOverlay.Remove();
}

void TShapeToolEventHandler::MouseUp(int32_t DocumentID, const TToolMouseEventData&) {
  // The preview and the quick info go before the figure is made. Finish runs later, either inside
  // CheckAndCreate or from the completion.
  RemoveOverlay();
  if (IQuickInfo* info = FShapeTool.QuickInfo()) info->Hide();
  CheckAndCreate(DocumentID);
}

// Undoes MouseDown's block and ant pause, and zeroes the start and size that StartPos and Size
// expose.
void TShapeToolEventHandler::Finish(int32_t DocumentID) {
  FShapeTool.SetMarchingAntsEnabled(DocumentID, true);
  FShapeTool.UserInteraction().Unblock(ShapeBlockedInteractions);
  FStartPos = TPoint{0, 0};
  FSize = TSize{0, 0};
}

void TShapeToolEventHandler::CheckAndCreate(int32_t DocumentID) {
  const TShapeToolSettings& s = FShapeTool.Settings();
  // A figure the renderer rejects, such as one dragged back to its start, ends the drag without
  // any operation.
  if (!FRenderer->IsValid(DocumentID, s.FShape, FStartPos, FSize, s.FNewLayer)) {
    Finish(DocumentID);
    return;
  }
  // Everything the figure is made of is read here, on the main thread.
  TShapeToolFigure figure;
  const TDocumentData* data = GetDocumentData(FShapeTool.Documents(), DocumentID);
  // -1 when the document has no data.
  figure.LayerIndex = data ? data->Layer()->ActiveIndex() : -1;
  figure.Pos = FStartPos;
  figure.Size = FSize;
  figure.Shape = s.FShape;
  figure.NewLayer = s.FNewLayer;
  figure.Opacity = s.FOpacity;
  figure.AntiAlias = s.FAntiAlias;
  figure.Fill = s.FFill;
  figure.LineWidth = s.FWidth;
  figure.CornerRadius = s.FRadius;
  figure.PolygonPoints = s.FPoints;
  // Without a library or a colour service, these fields keep their defaults.
  if (FShapeTool.CustomShapeLibrary()) figure.CustomShape = FShapeTool.CustomShapeLibrary()->GetActiveItem();
  if (FShapeTool.Colors()) figure.Color = FShapeTool.Colors()->GetForegroundColor();
  TShapeToolRenderer* renderer = FRenderer.get();
  RunToolOperation(
      FShapeTool.CommandFactory(), true, {}, [renderer, DocumentID, figure] { return renderer->Render(DocumentID, figure); },
      [this, DocumentID](TToolResult Result, bool Ran) {
        // An error is shown only when the operation ran; Finish is called in both cases.
        if (Ran) FShapeTool.ShowError(Result);
        Finish(DocumentID);
      });
}

// --- tool ---

TShapeTool::TShapeTool(std::shared_ptr<IDocuments> Documents, std::shared_ptr<IMessenger> Messenger,
                       std::shared_ptr<IPreferences> Preferences, std::shared_ptr<IQuickInfo> QuickInfo,
                       std::shared_ptr<ILocalization> Localization, std::shared_ptr<IUserInteraction> UserInteraction,
                       std::shared_ptr<IColors> Colors, std::shared_ptr<ICustomShapeLibrary> CustomShapeLibrary,
                       std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<ICheck> Check,
                       std::shared_ptr<IProgress> Progress, std::shared_ptr<IFrames> Frames)
    : TBaseTool(std::move(Documents), std::move(Messenger), std::move(Preferences)),
      FQuickInfo(std::move(QuickInfo)),
      FLocalization(std::move(Localization)),
      FUserInteraction(std::move(UserInteraction)),
      FColors(std::move(Colors)),
      FCustomShapeLibrary(std::move(CustomShapeLibrary)),
      FCommandFactory(std::move(CommandFactory)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FFrames(std::move(Frames)) {}

TShapeTool::~TShapeTool() = default;

void TShapeTool::Initialize() {
  // Until this runs there is no handler, so MouseDown returns early and MouseCursor leaves the
  // cursor unchanged.
  FSettings = TShapeToolSettings{};
  FEventHandler = std::make_unique<TShapeToolEventHandler>(*this);
}

void TShapeTool::Reset() {
  FSettings = TShapeToolSettings{};
  TBaseTool::Reset();
}

std::unique_ptr<TShapeToolRenderer> TShapeTool::NewRenderer() const {
  // Each renderer shares the tool's services; the handler takes one when it is constructed.
  return std::make_unique<TShapeToolRenderer>(FDocuments, FCheck, FProgress, FLocalization, FFrames,
                                              FCustomShapeLibrary);
}

void TShapeTool::MouseDown(int32_t DocumentID, const TToolMouseEventData& Data) {
  // The popup flag is cleared on every press. An invalid document, a press during a drag, or a
  // tool not yet initialised is ignored.
  FToolPopupMenu = false;
  if (DocumentID == InvalidDocumentID || FToolInUse || !FEventHandler) return;
  if (Data.Button == TMouseButton::mbLeft) {
    // The drag starts only if the handler accepts it. A refused press leaves the tool idle.
    FToolInUse = FEventHandler->CanHandle(DocumentID, Data);
    if (FToolInUse) FEventHandler->MouseDown(DocumentID, Data);
  } else if (Data.Button == TMouseButton::mbRight) {
    FToolPopupMenu = true;
  }
}

void TShapeTool::MouseMove(int32_t DocumentID, const TToolMouseEventData& Data) {
  if (DocumentID != InvalidDocumentID && FToolInUse) FEventHandler->MouseMove(DocumentID, Data);
}

void TShapeTool::MouseUp(int32_t DocumentID, const TToolMouseEventData& Data) {
  // Only the left release ends a drag. ShowPopupMenu then runs on every release, with the flag
  // that a right press set.
  if (DocumentID != InvalidDocumentID && FToolInUse && Data.Button == TMouseButton::mbLeft) {
    FEventHandler->MouseUp(DocumentID, Data);
    FToolInUse = false;
  }
  ShowPopupMenu(Data);
}

void TShapeTool::MouseCursor(int32_t DocumentID, const TToolMouseEventData& Data, TCustomCursor& Cursor) {
  if (FEventHandler) FEventHandler->MouseCursor(DocumentID, Data, Cursor);
}

bool TShapeTool::LoadSession(const TSessionValues* Values) { return LoadSettingsSession(Values, FSettings); }

bool TShapeTool::SaveSession(TSessionValues* Values) { return SaveSettingsSession(Values, FSettings); }

void RegisterShapeToolTypes() {
  // The tool is registered as a singleton; the executor is registered without AsSingleton.
  TTypesRegistry::Add<ITool, TShapeTool>("TShapeTool").AsSingleton();
  TTypesRegistry::Add<IEventsExecutor, TShapeToolEventsExecutor>("TShapeToolEventsExecutor");
  RegisterEventsItem<TShapeToolEventsItem>(GetToolEventsItemType(TToolEventsID::Shape));
}

}  // namespace velvorin
