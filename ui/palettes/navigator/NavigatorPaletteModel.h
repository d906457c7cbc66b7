#pragma once
// The Navigator palette's rules, apart from its drawing: the part of the document the
// window shows, when the view may change, what a drag, a wheel turn or a shortcut does
// to the view, the pictures' menu of what the view shows, and the view box line kept
// in the session. No Qt here.
#include <array>
#include <cstdint>

#include "services/interfaces/SessionStore.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"
#include "tools/interfaces/Tools.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

namespace velvorin {

class IDocument;
class TDocumentData;

// The part of the document a window shows, in document pixels: the corners of its
// viewport (a rotated view shows their bounding box); empty without a viewport.
struct TDocumentArea {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};
TDocumentArea VisibleArea(IDocument& Document);

// Whether the view may change now: the active tool is idle, or it is in use and lets
// the view change meanwhile (WhileInUse: the option saying so for hand, zoom or rotate
// view). No tool counts as idle.
bool CanNavigate(ITool* ActiveTool, TToolOption WhileInUse);

// The scroll of the window for a drag of the view box by Dx, Dy picture pixels, in the
// window's own pixels, for a picture PictureWidth wide of a document DocumentWidth wide
// shown at Scale.
TPoint ViewBoxDragScroll(int32_t Dx, int32_t Dy, int32_t DocumentWidth, int32_t PictureWidth, float Scale);

// Whether a wheel turn zooms in: turning the wheel away does, as in the document
// window, the other way round with Invert.
bool WheelZoomsIn(int Delta, bool Invert);

// What a custom shortcut does to the view.
enum class TNavigatorStep : uint8_t { None, ZoomIn, ZoomOut, RotateBy, RotateTo };
struct TNavigatorShortcut {
  TNavigatorStep Step = TNavigatorStep::None;
  int Degrees = 0;  // for RotateBy and RotateTo
};
TNavigatorShortcut NavigatorShortcut(TKeyboardShortcutId Id);
// The angle after turning the view from Angle by Degrees, in 0..359.
int TurnedAngle(double Angle, int Degrees);

// The pictures' menu: what the view shows, each through its menu command.
struct TGlyphMenuEntry {
  const char* Name;
  const char* Command;
  const char* Show;
  const char* Hide;
};
constexpr size_t GlyphMenuEntryCount = 4;
extern const std::array<TGlyphMenuEntry, GlyphMenuEntryCount> GlyphMenuEntries;
struct TGlyphMenuState {
  bool Enabled = false;
  bool Shown = false;  // the entry offers to hide it
};
// The entries' states for Data (null: no document), in the table's order.
std::array<TGlyphMenuState, GlyphMenuEntryCount> GlyphMenuStates(TDocumentData* Data);

enum class TViewBoxLineWidth : uint8_t { Thin, Thick };
struct TViewBoxLine {
  TColorRGB8 Color{255, 84, 74};  // B, G, R: a strong blue
  TViewBoxLineWidth Width = TViewBoxLineWidth::Thick;
};
// The line the session values name; what they do not name stays as in Line.
TViewBoxLine LoadViewBoxLine(const TSessionValues& Values, TViewBoxLine Line);
void SaveViewBoxLine(TSessionValues& Values, const TViewBoxLine& Line);

}  // namespace velvorin
