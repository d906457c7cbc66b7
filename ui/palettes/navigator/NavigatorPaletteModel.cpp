/*
 * Rules for the Navigator palette that need no widgets, each a free function over plain values or
 * document interfaces. VisibleArea maps the window's viewport into document pixels. CanNavigate
 * decides whether the active tool allows a view change. ViewBoxDragScroll, WheelZoomsIn,
 * NavigatorShortcut and TurnedAngle turn drags, wheel turns and shortcuts into view changes.
 * GlyphMenuStates reads the document's grid, guides and impasto state for the pictures' menu, in
 * the order of GlyphMenuEntries. LoadViewBoxLine and SaveViewBoxLine keep the view box line in
 * session values under two keys.
 */
#include "ui/palettes/navigator/NavigatorPaletteModel.h"

#include <algorithm>
#include <cmath>

#include "document/DocumentData.h"
#include "document/GridAccess.h"
#include "document/LayerAccess.h"
#include "platform/AsciiText.h"
#include "tessel/Impasto.h"
#include "tools/interfaces/PaintingTool.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/palettes/Colors.h"

namespace velvorin {

TDocumentArea VisibleArea(IDocument& Document) {
  const TRect viewport = Document.Viewport();
  // A zero-width or zero-height viewport returns the default all-zero area, which Empty() reports
  // as empty.
  if (viewport.Right <= viewport.Left || viewport.Bottom <= viewport.Top) return {};
  // The extremes start out of reach so the first corner sets all four sides. With the test's
  // quarter-turned window, the corners map to (100,50), (100,-750), (700,50) and (700,-750),
  // giving left 100, right 700, top -750 and bottom 50.
  TDocumentArea area{1e300, 1e300, -1e300, -1e300};
  for (const TPoint corner : {TPoint{viewport.Left, viewport.Top}, TPoint{viewport.Right, viewport.Top},
                              TPoint{viewport.Left, viewport.Bottom}, TPoint{viewport.Right, viewport.Bottom}}) {
    const TPoint p = Document.Convert(corner, TDocumentConvertOption::ViewportToDocument);
    area.Left = std::min(area.Left, double(p.X)), area.Right = std::max(area.Right, double(p.X));
    area.Top = std::min(area.Top, double(p.Y)), area.Bottom = std::max(area.Bottom, double(p.Y));
  }
  return area;
}

bool CanNavigate(ITool* ActiveTool, TToolOption WhileInUse) {
  if (!ActiveTool) return true;
  const bool inUse = ActiveTool->GetInUse();
  auto* painting = dynamic_cast<IPaintingTool*>(ActiveTool);
  // An idle tool allows navigation. A tool still painting after the pointer is released blocks it,
  // even though it is not in use.
  if (!inUse && !(painting && painting->GetIsPainting())) return true;
  // A busy tool lets the view change only while in use, and only when it says so.
  return inUse && ActiveTool->GetOptions().Contains(WhileInUse);
}

TPoint ViewBoxDragScroll(int32_t Dx, int32_t Dy, int32_t DocumentWidth, int32_t PictureWidth, float Scale) {
  // Without a picture width there is no ratio to scale by, so the drag scrolls nothing and no
  // division by zero happens.
  if (PictureWidth <= 0) return TPoint{0, 0};
  // Picture pixels to document pixels to the window's own pixels.
  const double factor = double(DocumentWidth) / PictureWidth * Scale;
  // The width ratio is used for both axes. For example, 3 picture pixels on a 200-wide picture of
  // an 800-wide document at scale 2 give 3 × 4 × 2 = 24.
  return TPoint{int32_t(std::lround(Dx * factor)), int32_t(std::lround(Dy * factor))};
}

// A zero delta zooms in under neither setting.
bool WheelZoomsIn(int Delta, bool Invert) { return Delta * (Invert ? -1 : 1) > 0; }

TNavigatorShortcut NavigatorShortcut(TKeyboardShortcutId Id) {
  using K = TKeyboardShortcutsCustom;
  using S = TNavigatorStep;
  struct TEntry {
    K Custom;
    TNavigatorShortcut Shortcut;
  };
  static constexpr TEntry entries[] = {
      {K::ViewZoomIn, {S::ZoomIn, 0}},          {K::ViewZoomOut, {S::ZoomOut, 0}},
      {K::ViewRotateCW, {S::RotateBy, 5}},      {K::ViewRotateCCW, {S::RotateBy, -5}},
      {K::ViewRotate90Deg, {S::RotateTo, 90}},  {K::ViewRotate180Deg, {S::RotateTo, 180}},
      {K::ViewRotate270Deg, {S::RotateTo, 270}}};
  // This is a linear search over seven entries. An id not in the table returns Step None with
  // Degrees 0.
  for (const TEntry& entry : entries)
    if (Id == GetCustomShortcutId(entry.Custom)) return entry.Shortcut;
  return {};
}

int TurnedAngle(double Angle, int Degrees) {
  // The sum is rounded before wrapping, so 359.6 gives 360 and then 0. The C++ % keeps the sign,
  // so -5 stays -5 here and becomes 355 below.
  int angle = int(std::lround(Angle + Degrees)) % 360;
  return angle < 0 ? angle + 360 : angle;
}

const std::array<TGlyphMenuEntry, GlyphMenuEntryCount> GlyphMenuEntries{{
    {"MenuShowHideGrid", "TShowHideGridCommand", "Show Grid", "Hide Grid"},
    {"MenuShowHidePersGrid", "TShowHidePerspectiveGridCommand", "Show Perspective Grid", "Hide Perspective Grid"},
    {"MenuShowHideGuides", "TShowHideGuidesCommand", "Show Guides", "Hide Guides"},
    {"MenuShowHideImpasto", "TShowHideImpastoCommand", "Show Impasto", "Hide Impasto"},
}};

std::array<TGlyphMenuState, GlyphMenuEntryCount> GlyphMenuStates(TDocumentData* Data) {
  const TGridAccess* grid = Data ? Data->Grid() : nullptr;
  // Impasto counts only when the current layer exists and reports impasto.
  const bool impasto = Data && Data->Layer() && Data->Layer()->HasImpasto();
  // Guides are offered only once at least one guide exists.
  const bool guides = grid && grid->GuidesCount() > 0;
  return {{
      {grid != nullptr, grid && grid->GridVisible()},
      {grid != nullptr, grid && grid->PerspectiveVisible()},
      {guides, guides && grid->GuidesVisible()},
      {impasto, impasto && Data->Data()->Impasto()->Visible()},
  }};
}

TViewBoxLine LoadViewBoxLine(const TSessionValues& Values, TViewBoxLine Line) {
  if (const auto it = Values.find("Navigator.ViewBoxLine"); it != Values.end()) {
    // The match ignores letter case, so "thin" works. Any other word leaves the width as passed
    // in.
    if (SameAsciiText(it->second, "Thin")) Line.Width = TViewBoxLineWidth::Thin;
    if (SameAsciiText(it->second, "Thick")) Line.Width = TViewBoxLineWidth::Thick;
  }
  // The colour is parsed into the passed-in line, so a value that does not parse keeps the earlier
  // colour.
  if (const auto it = Values.find("Navigator.ViewBoxColor"); it != Values.end()) HexToColor(it->second, Line.Color);
  return Line;
}

void SaveViewBoxLine(TSessionValues& Values, const TViewBoxLine& Line) {
  // Any width other than Thin is written as "Thick".
  Values["Navigator.ViewBoxLine"] = Line.Width == TViewBoxLineWidth::Thin ? "Thin" : "Thick";
  Values["Navigator.ViewBoxColor"] = ColorToHex(Line.Color);
}

}  // namespace velvorin
