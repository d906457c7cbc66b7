/*
 * Converts between packed opaque RGB colors and HSL or HSV. HSLtoRGB, RGBtoHSL, HSVToAlphaColor
 * and AlphaColorToHSV treat hue, saturation and lightness or value as fractions from 0 to 1, while
 * HSVToRGB takes its hue in degrees and passes it to HSVToRGB8. Each packed result has alpha 0xFF
 * and channels clamped to 0..255, and the alpha byte of any input color is ignored.
 * PaintColorMarker draws a ringed dot filled with a color.
 */
#include "ui/controls/ColorConversions.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "tessel/ChannelConversation.h"

namespace velvorin {

namespace {
// T is wrapped into [0, 1] by a single step, so the callers' offsets of plus or minus one third
// are enough. It then follows the rising, flat, falling and low segments of the hue curve.
float HueToChannel(float P, float Q, float T) {
  if (T < 0) T += 1;
  if (T > 1) T -= 1;
  if (T < 1.0f / 6) return P + (Q - P) * 6 * T;
  if (T < 0.5f) return Q;
  if (T < 2.0f / 3) return P + (Q - P) * (2.0f / 3 - T) * 6;
  return P;
}
TAlphaColor Pack(int R, int G, int B) {
  return 0xFF000000u | (TAlphaColor(std::clamp(R, 0, 255)) << 16) | (TAlphaColor(std::clamp(G, 0, 255)) << 8) |
         TAlphaColor(std::clamp(B, 0, 255));
}
}  // namespace

TAlphaColor HSLtoRGB(float H, float S, float L) {
  float r, g, b;
  if (S == 0) {
    r = g = b = L;
  } else {
    // Worked example with H = 0, S = 1 and L = 0.5: q = 1 and p = 0. The red channel samples T =
    // 1/3 and gets q = 1, the green channel samples 0 and gets p, and the blue channel samples 2/3
    // after wrapping and gets p, which gives 0xFFFF0000.
    const float q = L < 0.5f ? L * (1 + S) : L + S - L * S;
    const float p = 2 * L - q;
    r = HueToChannel(p, q, H + 1.0f / 3);
    g = HueToChannel(p, q, H);
    b = HueToChannel(p, q, H - 1.0f / 3);
  }
  // Channels are rounded, not truncated, so 0.5 becomes 128.
  return Pack(int(std::lround(r * 255)), int(std::lround(g * 255)), int(std::lround(b * 255)));
}

void RGBtoHSL(TAlphaColor C, float& H, float& S, float& L) {
  const float r = ((C >> 16) & 0xFF) / 255.0f, g = ((C >> 8) & 0xFF) / 255.0f, b = (C & 0xFF) / 255.0f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  L = (mx + mn) / 2;
  if (mx == mn) {
    H = S = 0;
    return;
  }
  const float d = mx - mn;
  // The saturation formula switches at half lightness, because the achievable spread narrows
  // toward black and toward white.
  S = L <= 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
  if (r == mx)
    H = (g - b) / d;
  else if (g == mx)
    H = (b - r) / d + 2;
  else
    H = (r - g) / d + 4;
  H /= 6;
  // A hue computed as negative, which happens when red is the maximum and blue exceeds green, is
  // wrapped up into [0, 1).
  if (H < 0) H += 1;
}

TAlphaColor HSVToRGB(double Hue, double S, double V) {
  const TColorRGB8 c = HSVToRGB8(Hue, S, V);
  return Pack(c.R, c.G, c.B);
}

// Scales the fractional hue to the degrees HSVToRGB expects, so 0.5 becomes 180.
TAlphaColor HSVToAlphaColor(float H, float S, float V) { return HSVToRGB(double(H) * 360, S, V); }

void AlphaColorToHSV(TAlphaColor C, float& H, float& S, float& V) {
  const int r = (C >> 16) & 0xFF, g = (C >> 8) & 0xFF, b = C & 0xFF;
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const float d = float(mx - mn);
  S = mx == 0 ? 0 : d / mx;
  if (S == 0) {
    H = 0;
  } else {
    float h;
    if (r == mx)
      h = (g - b) / d;
    else if (g == mx)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h *= 60;
    if (h < 0) h += 360;
    H = h / 360;
  }
  // This equals mx / 255, so a maximum channel of 255 gives V = 1.
  V = mx * 100.0f / 25500.0f;
}

void PaintColorMarker(QPainter& Painter, const QPointF& Centre, TAlphaColor Fill) {
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  // A 10 by 10 black ring surrounds a white ring inset by 1 and a filled dot inset by 2, so the
  // marker shows on both light and dark colors.
  QRectF r(Centre - QPointF(5, 5), QSizeF(10, 10));
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(Qt::black, 1));
  Painter.drawEllipse(r);
  r.adjust(1, 1, -1, -1);
  Painter.setPen(QPen(Qt::white, 1));
  Painter.drawEllipse(r);
  r.adjust(1, 1, -1, -1);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(ToQColor(Fill));
  Painter.drawEllipse(r);
  Painter.restore();
}

}  // namespace velvorin
