#pragma once
// The drawing layer of the docking controls. TFirePainter takes integer rectangles
// and points, snaps them to device pixels with the canvas's own alignment rule and
// strokes half a pen width inside rectangles (lines and path points move half a pen
// width right and down), so one-pixel chrome lands on whole pixels at any scale.
// Beside it: the path builder with the same rule, the line and palette records, and
// the geometry, text and style helpers the docking controls share.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/base/Styles.h"

namespace velvorin {

enum class TFireTextAlign : uint8_t { Leading, Center, Trailing };

// The canvas's pixel alignment: with scale s and a matrix that is the identity or a
// pure translation (tx, ty), Left becomes round((tx + Left) * s + 0.0001) / s - tx
// (Top alike) and the size is rounded on its own, so it never changes by more than
// half a device pixel. Any other matrix leaves the position as it is.
QRectF AlignToPixel(const QRectF& R, qreal Scale, const QTransform& Matrix);
QPointF AlignToPixel(const QPointF& P, qreal Scale, const QTransform& Matrix);

class TFireLine;
class TFirePainterPath;

class TFirePainter {
 public:
  // Paints on Canvas (not owned); the canvas state is saved here and restored when
  // the painter goes, so one painter is one painting pass.
  TFirePainter(QPainter& Canvas, qreal AbsoluteOpacity = 1.0);
  // Paints on Control; only inside its paint event.
  explicit TFirePainter(QWidget* Control);
  ~TFirePainter();
  TFirePainter(const TFirePainter&) = delete;
  TFirePainter& operator=(const TFirePainter&) = delete;

  QPainter& PlatformCanvas() const { return *FCanvas; }
  qreal Opacity() const { return FAbsoluteOpacity * FOpacity; }
  void SetOpacity(qreal Value) { FOpacity = Value; }
  // Device pixels per logical unit.
  qreal GetScaleFactor() const;
  // The current stroke thickness in logical units.
  qreal PenThickness() const { return FPen.widthF(); }

  void Save();
  // Throws std::logic_error without a matching Save.
  void Restore();

  void SetPenColor(TAlphaColor Color);
  // Thickness in device pixels.
  void SetPenThickness(qreal Thickness);
  void SetPenDash(Qt::PenStyle Dash);
  void SetPenBrush(const QBrush& Brush);
  void SetFillColor(TAlphaColor Color);
  void SetTextColor(TAlphaColor Color);
  void SetFont(const QFont& Font);
  QFont GetFont() const;

  void DrawRect(const QRect& R, TAlphaColor Color);
  void DrawRect(const QRect& R);
  void DrawRoundedRect(const QRect& R, TAlphaColor Color, qreal RadiusX, qreal RadiusY);
  void FillRect(const QRect& R, TAlphaColor Color);
  void FillRect(const QRect& R, const QBrush& Brush);
  void FillRoundedRect(const QRect& R, TAlphaColor Color, qreal RadiusX, qreal RadiusY);
  void DrawLine(const QPoint& P1, const QPoint& P2);
  void DrawLine(const TFireLine& Line);
  // Points in device pixels.
  void DrawPolygon(const std::vector<QPoint>& Points);
  void FillPolygon(const std::vector<QPoint>& Points);
  void DrawPath(const TFirePainterPath& Path);
  void FillPath(const TFirePainterPath& Path, const QBrush* Brush = nullptr);
  // Fits Path into Clip (no pixel alignment) and fills it with Color at full opacity;
  // the vector glyphs of the title and tab bar buttons.
  void FillPath(const QPainterPath& Path, TAlphaColor Color, const QRect& Clip);
  void DrawBitmap(const QPoint& Pos, const QImage& Bitmap, const QRect& SrcRect, bool HighSpeed = false);
  void DrawBitmap(const QRect& R, const QImage& Bitmap, const QRect& SrcRect, bool HighSpeed = false);
  void DrawBitmap(const QPoint& Pos, const QImage& Bitmap, bool HighSpeed = false);
  void DrawBitmap(const QRect& R, const QImage& Bitmap, bool HighSpeed = false);
  // Text in the fill colour (SetTextColor) with the canvas font, inside R.
  void DrawText(const QRect& R, const QString& Text, bool WordWrap, bool RightToLeft, TFireTextAlign Alignment,
                TFireTextAlign VerticalAlignment, Qt::TextElideMode Trimming = Qt::ElideNone);
  void Clear(TAlphaColor Color);
  void ClearRect(const QRect& R, TAlphaColor Color);
  void IntersectClipRect(const QRect& R);
  void Translate(qreal OffsetX, qreal OffsetY);
  void SetScale(qreal ScaleX, qreal ScaleY);
  void Rotate(qreal Angle);

  // R snapped to device pixels with the canvas's matrix and scale.
  QRectF Aligned(const QRect& R) const;
  QPointF Aligned(const QPoint& P) const;

 private:
  void PrepareStroke();
  void PrepareFill();
  void PrepareFill(const QBrush& Brush);

  std::unique_ptr<QPainter> FOwnCanvas;
  QPainter* FCanvas;
  qreal FOpacity = 1.0;
  qreal FAbsoluteOpacity = 1.0;
  QPen FPen;
  QBrush FFill;
  QFont FFont;
  struct TState {
    QPen Pen;
    QBrush Fill;
    QFont Font;
  };
  std::vector<TState> FStates;
};

// A path whose points follow the painter's pixel rule at the moment they are added.
class TFirePainterPath {
 public:
  explicit TFirePainterPath(const TFirePainter& Painter) : FPainter(&Painter) {}
  void MoveTo(const QPoint& P);
  void MoveTo(int X, int Y) { MoveTo(QPoint(X, Y)); }
  void LineTo(const QPoint& P);
  void LineTo(int X, int Y) { LineTo(QPoint(X, Y)); }
  // Arc around the centre (X, Y) with radii W and H, angles in degrees.
  void ArcTo(int X, int Y, int W, int H, qreal StartAngle, qreal ArcLength);
  void AddRect(const QRect& Rect);
  // With both radii 0 or less the plain rectangle; otherwise the rounded one.
  void AddRoundedRect(const QRect& Rect, qreal RadiusX, qreal RadiusY);
  void CloseSubpath() { FData.closeSubpath(); }
  void Clear() { FData.clear(); }
  const QPainterPath& Data() const { return FData; }

 private:
  QPointF Point(const QPoint& P) const;
  const TFirePainter* FPainter;
  QPainterPath FData;
};

enum class TFireLineIntersectType : uint8_t { NoIntersection, BoundedIntersection, UnboundedIntersection };

class TFireLine {
 public:
  TFireLine() = default;
  TFireLine(int X1, int Y1, int X2, int Y2) : P1(X1, Y1), P2(X2, Y2) {}
  // Where this line and L cross; Bounded when the point lies on both segments.
  TFireLineIntersectType Intersect(const TFireLine& L, QPoint& IntersectionPoint) const;
  void Translate(int DX, int DY);
  QPoint P1, P2;
};

// Colours by role in three groups; group 0 is the one read.
struct TFirePalette {
  enum class TColorRole : uint8_t {
    WindowText, Button, Light, Midlight, Dark, Mid, Text, BrightText, ButtonText, Base, Window, Shadow,
    Highlight, HighlightedText, AlternateBase, ToolTipBase, ToolTipText
  };
  static constexpr int RoleCount = 17;
  static constexpr int GroupCount = 3;

  std::array<TAlphaColor, GroupCount * RoleCount> Data{};
  uint8_t Current = 0;

  static TFirePalette Create();
  uint8_t GetCurrentColorGroup() const { return Current; }
  void SetCurrentColorGroup(uint8_t Group) { Current = Group; }
  TAlphaColor GetColor(uint8_t Group, TColorRole Role) const;
  TAlphaColor GetColor(TColorRole Role) const { return GetColor(Current, Role); }
  void SetColor(uint8_t Group, TColorRole Role, TAlphaColor Color);
  // Into all three groups.
  void SetColor(TColorRole Role, TAlphaColor Color);
  TAlphaColor GetWindow() const { return GetColor(TColorRole::Window); }
  TAlphaColor GetHighlight() const { return GetColor(TColorRole::Highlight); }
  TAlphaColor GetMidlight() const { return GetColor(TColorRole::Midlight); }
  TAlphaColor GetText() const { return GetColor(TColorRole::Text); }
  bool Equals(const TFirePalette& Palette) const { return Current == Palette.Current && Data == Palette.Data; }
};

// A styled control whose style never imposes a size; UpdateControlStyles asks it to
// look its style up again after a style switch.
class TFireCustomStyledControl : public QWidget {
  Q_OBJECT
 public:
  explicit TFireCustomStyledControl(QWidget* Parent = nullptr);
  virtual void NeedStyleLookup() { update(); }
};

// (Left, Top, Left + Width, Top + Height).
QRect MakeBoundsRect(int Left, int Top, int Width, int Height);
// Adds all four values to Left, Top, Right, Bottom (none is subtracted).
void AdjustRect(QRect& R, int DLeft, int DTop, int DRight, int DBottom);
QRect AdjustedRect(const QRect& R, int DLeft, int DTop, int DRight, int DBottom);
// Each coordinate rounded to the nearest integer (edges, not sizes).
QRect RectFToRect(const QRectF& R);
QPoint PointFToPoint(const QPointF& P);
// Size placed in Bounds; centred offsets are truncated toward zero.
QRect AlignSizeInRect(TFireTextAlign HAlign, TFireTextAlign VAlign, QSize Size, const QRect& Bounds);
// R mirrored inside Bounds unless LeftToRight.
QRectF MirrorRect(bool LeftToRight, const QRectF& Bounds, const QRectF& R);
// Device pixels per logical unit of the control (1 without one).
qreal GetControlScale(const QWidget* Control);
// Depth first, children before their parent: every styled control looks its style up.
void UpdateControlStyles(QWidget* Control);
// Whole milliseconds between two instants, never negative.
int64_t MillisecondsBetweenTimes(std::chrono::steady_clock::time_point A, std::chrono::steady_clock::time_point B);

// Size of Text laid out in Bounds with Font, plus one pixel each way; (0, 0) without a font.
QSize MeasureTextBounds(const QFont* Font, const QRect& Bounds, const QString& Text, bool WordWrap);
// With WordWrap, a long line becomes a block of roughly square proportions.
QSize MeasureTextWrapped(const QFont* Font, const QString& Text, bool WordWrap);
int MeasureFontHeight(const QFont* Font);

}  // namespace velvorin
