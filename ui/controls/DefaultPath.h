#pragma once
// The built-in vector shapes (check marks, chevrons, close and menu marks, eye,
// padlock, swap arrows, the four message symbols) and the controls that show them.
// Each shape is a resource ":/paths/<Source>.svg" drawn in currentColor and fitted
// into the control keeping its proportions.
#include <QString>
#include <QWidget>
#include <cstdint>

#include "platform/EnumNames.h"
#include "ui/base/Styles.h"

class QPainter;

namespace velvorin {

class TSvgImageList;

enum class TQDLPathSource : uint8_t {
  Undefined, Error, Warning, Information, Confirmation, Checkmark, SwapColors, DropDown, ScrollDown, Close,
  Invertmark, OpenEye, Locked, Checked, Expand, PopupDropDown, ScrollLeft, ScrollRight, ScrollUp, Collapse, Menu
};
VELVORIN_ENUM_NAMES(TQDLPathSource, "Undefined", "Error", "Warning", "Information", "Confirmation", "Checkmark",
                    "SwapColors", "DropDown", "ScrollDown", "Close", "Invertmark", "OpenEye", "Locked", "Checked",
                    "Expand", "PopupDropDown", "ScrollLeft", "ScrollRight", "ScrollUp", "Collapse", "Menu");

// The SVG text of a source; values outside the enumeration give Undefined's shape.
QString DefaultPathSvg(TQDLPathSource Source);
// The shape drawn in colour into rect, fitted with its proportions kept.
void PaintDefaultPath(QPainter& Painter, const QRectF& Rect, TQDLPathSource Source, TAlphaColor Color);
// The shape's own outline, not its square art canvas, fitted into Rect: for a glyph
// that is given a size of its own (the layer view's eye, 13 x 9, and padlock, 9 x 11).
void PaintDefaultPathOutline(QPainter& Painter, const QRectF& Rect, TQDLPathSource Source, TAlphaColor Color);

class TQDLCustomDefaultPath : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLCustomDefaultPath(QWidget* Parent = nullptr);

  TQDLPathSource Source() const { return FSource; }
  void SetSource(TQDLPathSource Value);
  // The shape's drawing as loaded for the current source.
  const QString& PathData() const { return FPathData; }
  // How often a shape was loaded (a source set to its current value loads nothing).
  int PathLoads() const { return FPathLoads; }

  // 0 paints with the style's foreground (style colour 5).
  TAlphaColor FillColor() const { return FFillColor; }
  void SetFillColor(TAlphaColor Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  QSize sizeHint() const override { return {16, 16}; }
  virtual TAlphaColor PaintColor() const;
  void LoadPathData();

  TQDLPathSource FSource = TQDLPathSource::Undefined;
  TAlphaColor FFillColor = 0;

 private:
  QString FPathData;
  int FPathLoads = 0;
};

class TQDLDefaultPath : public TQDLCustomDefaultPath {
  Q_OBJECT
 public:
  using TQDLCustomDefaultPath::TQDLCustomDefaultPath;
};

// A default path that fixes its own colour and shape: the message symbols.
class TQDLCustomGlyph : public TQDLDefaultPath {
  Q_OBJECT
 public:
  explicit TQDLCustomGlyph(QWidget* Parent = nullptr);
  bool StyleColors() const { return FStyleColors; }
  void SetStyleColors(bool Value);
  virtual TAlphaColor GetGlyphColor() const { return 0xFF000000; }
  virtual TQDLPathSource GetGlyphSource() const { return TQDLPathSource::Undefined; }

 protected:
  // Derived constructors call this: their colour and shape are known only there.
  void InitGlyph();
  TAlphaColor PaintColor() const override;

 private:
  bool FStyleColors = true;
};

#define VELVORIN_MESSAGE_GLYPH(Name, Color, Source)                                          \
  class Name : public TQDLCustomGlyph {                                                    \
   public:                                                                                 \
    explicit Name(QWidget* parent = nullptr) : TQDLCustomGlyph(parent) { InitGlyph(); }    \
    TAlphaColor GetGlyphColor() const override { return Color; }                           \
    TQDLPathSource GetGlyphSource() const override { return TQDLPathSource::Source; }      \
  };
VELVORIN_MESSAGE_GLYPH(TQDLErrorGlyph, 0xFFF03A17, Error)
VELVORIN_MESSAGE_GLYPH(TQDLWarningGlyph, 0xFFFFB900, Warning)
VELVORIN_MESSAGE_GLYPH(TQDLInformationGlyph, 0xFF0078D7, Information)
VELVORIN_MESSAGE_GLYPH(TQDLConfirmationGlyph, 0xFF0078D7, Confirmation)
#undef VELVORIN_MESSAGE_GLYPH

// One image of an image list.
class TQDLGlyph : public QWidget {
  Q_OBJECT
 public:
  explicit TQDLGlyph(QWidget* Parent = nullptr);
  void SetImages(TSvgImageList* Images);
  TSvgImageList* Images() const { return FImages; }
  void SetImageIndex(int Index);
  int ImageIndex() const { return FImageIndex; }
  void SetStretch(bool Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  QSize sizeHint() const override { return {18, 18}; }

 private:
  TSvgImageList* FImages = nullptr;
  int FImageIndex = -1;
  bool FStretch = false;
};

}  // namespace velvorin
