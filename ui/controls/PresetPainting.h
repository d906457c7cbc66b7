#pragma once
// What the preset view, the preset box and the history paint alike: a preview fitted
// into its place and an elided caption, in the style's colours.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include "ui/base/Styles.h"

class QPainter;

namespace velvorin {

// The row fill of preset lists (the style's alternating row background).
TAlphaColor PresetRowFill();
// The picture centred in Rect, scaled down with its proportions kept, never up.
void PaintPreview(QPainter& Painter, const QRect& Rect, const QImage& Picture);
// One line, cut with an ellipsis where it does not fit.
void PaintCaption(QPainter& Painter, const QRect& Rect, const QString& Text, int Alignment, const QColor& Color);

}  // namespace velvorin
