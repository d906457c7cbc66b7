#pragma once
// The colour models of the colour controls: the framework's HSL conversion (hue bar,
// quad, picker) and the wheel's HSV conversion, which truncates its channels.
#include <QPointF>

#include "ui/base/Styles.h"

class QPainter;

namespace velvorin {

// H, S, L from 0 to 1; channels rounded to nearest; alpha 255.
TAlphaColor HSLtoRGB(float H, float S, float L);
void RGBtoHSL(TAlphaColor C, float& H, float& S, float& L);

// Hue in degrees (any value), S and V from 0 to 1; channels truncated; alpha 255.
TAlphaColor HSVToRGB(double Hue, double S, double V);
// Hue from 0 to 1.
TAlphaColor HSVToAlphaColor(float H, float S, float V);
void AlphaColorToHSV(TAlphaColor C, float& H, float& S, float& V);

// The round marker of the colour controls: a 10 by 10 circle about centre outlined in
// black, then white, filled with fill.
void PaintColorMarker(QPainter& Painter, const QPointF& Centre, TAlphaColor Fill);

}  // namespace velvorin
