/*
 * Draws onto a back buffer of 32-bit pixels and copies it into Qt images. Every drawn pixel goes
 * through ModePixel, which stores, inverts or alpha-blends the colour. Lines use the axis runs or
 * the StepLine walker, and ellipses and curves are chains of clipped Line calls. Figures made of
 * several calls run inside Bracket, so the buffer's Changed notice comes once at the end, also
 * when a step throws. Single-pixel calls and the unclipped entry points check no bounds, so their
 * callers must keep coordinates inside the buffer.
 */
#include "tessel/display/BackBufferHelper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/Scope.h"
#include "tessel/Composite.h"
#include "tessel/LineClipping.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

// No bounds check: the returned pointer is valid only when (X, Y) lies inside the buffer.
inline uint32_t* PixelAt(TTesselBackBuffer& Buffer, int32_t X, int32_t Y) {
  return reinterpret_cast<uint32_t*>(Buffer.GetPixelPtr(X, Y));
}

// 255 - 128 would give 127, nearly the same grey, so 128 is sent to 255 instead and an inverted
// mid-grey stays visible.
inline uint8_t InvertChannel(uint8_t V) { return V == 128 ? 255 : static_cast<uint8_t>(255 - V); }

// Source-over blend of Color onto Dst in 8-bit fixed point. A transparent source leaves Dst alone,
// and an opaque source or a transparent destination is a plain copy.
inline void BlendPixel(uint32_t Color, uint32_t& Dst) {
  const uint32_t ac = Color >> 24;
  if (ac == 0) return;
  const uint32_t ad = Dst >> 24;
  if (ac == 255 || ad == 0) {
    Dst = Color;
    return;
  }
  // Moves D toward C by W/256 of the distance: with W 128, D 40 and C 200 the result is (40*256 +
  // 160*128) >> 8 = 120.
  auto channel = [](uint32_t D, uint32_t C, uint32_t W) {
    return static_cast<uint32_t>((int32_t(D) * 256 + (int32_t(C) - int32_t(D)) * int32_t(W)) >> 8) & 0xFF;
  };
  uint32_t w = ac, alpha = 255;
  // Over a partly transparent destination the alpha becomes ac + ad(1 - ac), and the colour weight
  // grows to ac divided by that alpha. With ac 128 and ad 128, alpha is 64 + 128 = 192 and w is
  // 32768 / 192 = 170, about two thirds.
  if (ad != 255) {
    alpha = (((256 - ad) * ac) >> 8) + ad;
    w = ac * 256 / (ac + (((256 - ac) * ad) >> 8));
  }
  // The alpha computed above fills the top byte, and only the three low bytes are blended.
  uint32_t out = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= channel((Dst >> shift) & 0xFF, (Color >> shift) & 0xFF, w) << shift;
  Dst = out;
}

// Applies one draw mode to one stored pixel; Invert ignores Color.
inline void ModePixel(uint32_t& Dst, uint32_t Color, TTesselDrawMode Mode) {
  switch (Mode) {
    case TTesselDrawMode::Copy:
      Dst = Color;
      break;
    case TTesselDrawMode::Invert: {
      // The three lowest-addressed bytes are the colour channels in the B, G, R, A byte order, and
      // the alpha byte is kept.
      uint8_t* p = reinterpret_cast<uint8_t*>(&Dst);
      p[0] = InvertChannel(p[0]);
      p[1] = InvertChannel(p[1]);
      p[2] = InvertChannel(p[2]);
      break;
    }
    case TTesselDrawMode::Blend:
      BlendPixel(Color, Dst);
      break;
  }
}

// Runs fill inside one update bracket and notifies once, also after an exception.
template <class TFigure>
void Bracket(TTesselBackBuffer& Buffer, TFigure Figure) {
  // The update scope ends with the try block, before Changed runs on either path.
  try {
    TUpdateScope update(Buffer);
    Figure();
  } catch (...) {
    // Changed is still sent when the figure throws, and then the exception goes on to the caller.
    Buffer.Changed();
    throw;
  }
  Buffer.Changed();
}

// Integer error stepping; plot(x, y) for every pixel but the end unless asked.
template <class TPlot>
void StepLine(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, bool IncludeEnd, TPlot Plot) {
  // Differences are taken in 64 bits, so extreme int32 endpoints cannot overflow.
  const int64_t dx = int64_t(X2) - X1, dy = int64_t(Y2) - Y1;
  const int32_t sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
  const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  int32_t x = X1, y = Y1;
  // The longer axis advances one pixel per step, and the error term decides when the shorter axis
  // moves. From (0,0) to (4,2) it plots (0,0), (1,0), (2,1), (3,1) and stops at (4,2).
  if (ay < ax) {
    // Starting the error at half the long extent centres the short-axis steps along the line.
    int64_t e = ax / 2;
    for (int64_t i = 0; i < ax; ++i) {
      Plot(x, y);
      x += sx;
      e += ay;
      if (e > ax) {
        y += sy;
        e -= ax;
      }
    }
  } else {
    // A zero-length line also takes this branch: the loop runs no step, so only IncludeEnd can
    // plot the single point.
    int64_t e = ay / 2;
    for (int64_t i = 0; i < ay; ++i) {
      Plot(x, y);
      y += sy;
      e += ax;
      if (e > ay) {
        x += sx;
        e -= ay;
      }
    }
  }
  // The end pixel is plotted only on request, so segments that are joined end to start do not draw
  // their shared point twice.
  if (IncludeEnd) Plot(x, y);
}

// An empty buffer clips everything away. Otherwise both ends are moved into the inclusive box
// 0..Width-1, 0..Height-1, and false means the line misses it.
bool ClipToBuffer(const TTesselBackBuffer& Buffer, int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2) {
  if (Buffer.Width() <= 0 || Buffer.Height() <= 0) return false;
  return ClipLine(X1, Y1, X2, Y2, 0, 0, Buffer.Width() - 1, Buffer.Height() - 1);
}

}  // namespace

// Each row is copied through both scanline pointers, so the buffer's and the image's row strides
// need not match. An empty buffer gives a null QImage.
QImage TTesselBackBufferHelper::CreateImage(const TTesselBackBuffer& Buffer) {
  if (Buffer.Empty()) return QImage();
  QImage image(Buffer.Width(), Buffer.Height(), QImage::Format_ARGB32);
  const size_t rowBytes = size_t(Buffer.Width()) * 4;
  for (int32_t y = 0; y < Buffer.Height(); ++y) std::memcpy(image.scanLine(y), Buffer.GetScanLine(y), rowBytes);
  return image;
}

// The copy is clipped to R and to the smaller of the two sizes. A target in any format other than
// RGB32 is left unchanged.
void TTesselBackBufferHelper::CopyOpaque(const TTesselBackBuffer& Buffer, QImage& Target, const TRect& R) {
  const TRect r = IntersectRect(R, TRect{0, 0, std::min(Buffer.Width(), Target.width()),
                                         std::min(Buffer.Height(), Target.height())});
  if (Buffer.Empty() || r.IsEmpty() || Target.format() != QImage::Format_RGB32) return;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const auto* source = reinterpret_cast<const uint32_t*>(Buffer.GetScanLine(y)) + r.Left;
    auto* target = reinterpret_cast<QRgb*>(Target.scanLine(y)) + r.Left;
    for (int32_t i = 0, n = r.Width(); i < n; ++i) {
      // A half-transparent red 0x80FF0000 premultiplies to 0x80800000 and is stored as 0xFF800000,
      // a half-bright red over black.
      const uint32_t pixel = source[i];
      // The display is opaque nearly everywhere: those pixels are their own premultiple.
      target[i] = pixel >= 0xFF000000u ? pixel : qPremultiply(pixel) | 0xFF000000u;
    }
  }
}

// Treats the pixels as one run of Width*Height values from Bits(), with rows back to back. An
// empty buffer is skipped and gets no Changed notice.
void TTesselBackBufferHelper::Clear(TTesselBackBuffer& Buffer, uint32_t Color) {
  if (Buffer.Empty()) return;
  auto* p = reinterpret_cast<uint32_t*>(Buffer.Bits());
  std::fill(p, p + int64_t(Buffer.Width()) * Buffer.Height(), Color);
  Buffer.Changed();
}

// Writes unclipped and sends no Changed notice; callers notify themselves.
void TTesselBackBufferHelper::SetPixel(TTesselBackBuffer& Buffer, int32_t X, int32_t Y, uint32_t Color) {
  *PixelAt(Buffer, X, Y) = Color;
}

// The 4 bytes are copied with memcpy, so the pixel pointer needs no uint32_t alignment.
uint32_t TTesselBackBufferHelper::GetPixel(const TTesselBackBuffer& Buffer, int32_t X, int32_t Y) {
  uint32_t value;
  std::memcpy(&value, Buffer.GetPixelPtr(X, Y), 4);
  return value;
}

// Unclipped, and with no Changed notice, unlike the line calls.
void TTesselBackBufferHelper::DrawPixel(TTesselBackBuffer& Buffer, int32_t X, int32_t Y, uint32_t Color,
                                        TTesselDrawMode Mode) {
  ModePixel(*PixelAt(Buffer, X, Y), Color, Mode);
}

void TTesselBackBufferHelper::HorzLine(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y, int32_t X2, uint32_t Color,
                                       TTesselDrawMode Mode) {
  // Both ends are inclusive, so X1 5 and X2 7 cover three pixels.
  if (X2 < X1) return;
  uint32_t* p = PixelAt(Buffer, X1, Y);
  // Copy mode writes the whole run at once, with the count formed in 64 bits.
  if (Mode == TTesselDrawMode::Copy)
    std::fill(p, p + (int64_t(X2) - X1 + 1), Color);
  else
    for (int32_t x = X1; x <= X2; ++x, ++p) ModePixel(*p, Color, Mode);
  Buffer.Changed();
}

void TTesselBackBufferHelper::VertLine(TTesselBackBuffer& Buffer, int32_t X, int32_t Y1, int32_t Y2, uint32_t Color,
                                       TTesselDrawMode Mode) {
  if (Y2 < Y1) return;
  uint32_t* p = PixelAt(Buffer, X, Y1);
  // Steps down one row by Width pixels, which takes rows to follow each other with no gap.
  const int32_t stride = Buffer.Width();
  for (int32_t y = Y1; y <= Y2; ++y, p += stride) ModePixel(*p, Color, Mode);
  Buffer.Changed();
}

void TTesselBackBufferHelper::HorzLineCallback(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y, int32_t X2,
                                               const TTesselPixelColorEvent& Callback, void* Data) {
  // The callback runs once per pixel, left to right, and its result is stored as is, with no draw
  // mode. An X2 below X1 draws nothing but still notifies.
  for (int32_t x = X1; x <= X2; ++x) *PixelAt(Buffer, x, Y) = Callback(x, Y, Data);
  Buffer.Changed();
}

void TTesselBackBufferHelper::VertLineCallback(TTesselBackBuffer& Buffer, int32_t X, int32_t Y1, int32_t Y2,
                                               const TTesselPixelColorEvent& Callback, void* Data) {
  for (int32_t y = Y1; y <= Y2; ++y) *PixelAt(Buffer, X, y) = Callback(X, y, Data);
  Buffer.Changed();
}

// Axis-aligned lines go through the run routines, which leave out the end pixel just as StepLine
// does; the end pixel is then added when IncludeEnd is set.
void TTesselBackBufferHelper::LineUnclipped(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2,
                                            int32_t Y2, uint32_t Color, TTesselDrawMode Mode, bool IncludeEnd) {
  Bracket(Buffer, [&] {
    if (X1 == X2) {
      // From (5,2) to (5,7) this fills rows 2..6. Reversed, from (5,7) to (5,2), it fills rows
      // 3..7, so the left-out pixel is always the end point.
      if (Y2 > Y1) VertLine(Buffer, X1, Y1, Y2 - 1, Color, Mode);
      if (Y2 < Y1) VertLine(Buffer, X1, Y2 + 1, Y1, Color, Mode);
      // If both ends coincide, neither run is drawn and only this pixel can be.
      if (IncludeEnd) DrawPixel(Buffer, X2, Y2, Color, Mode);
    } else if (Y1 == Y2) {
      if (X1 < X2)
        HorzLine(Buffer, X1, Y1, X2 - 1, Color, Mode);
      else
        HorzLine(Buffer, X2 + 1, Y1, X1, Color, Mode);
      if (IncludeEnd) DrawPixel(Buffer, X2, Y2, Color, Mode);
    } else {
      StepLine(X1, Y1, X2, Y2, IncludeEnd, [&](int32_t X, int32_t Y) { ModePixel(*PixelAt(Buffer, X, Y), Color, Mode); });
    }
  });
}

void TTesselBackBufferHelper::LineUnclippedCallback(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2,
                                                    int32_t Y2, const TTesselPixelColorEvent& Callback, void* Data,
                                                    bool IncludeEnd) {
  Bracket(Buffer, [&] {
    // Every line, axis-aligned or not, goes through the stepper here, with no run shortcut.
    StepLine(X1, Y1, X2, Y2, IncludeEnd, [&](int32_t X, int32_t Y) { *PixelAt(Buffer, X, Y) = Callback(X, Y, Data); });
  });
}

void TTesselBackBufferHelper::Line(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                   uint32_t Color, TTesselDrawMode Mode, bool IncludeEnd) {
  // IncludeEnd refers to the end after clipping, which may lie on the buffer edge.
  if (ClipToBuffer(Buffer, X1, Y1, X2, Y2)) LineUnclipped(Buffer, X1, Y1, X2, Y2, Color, Mode, IncludeEnd);
}

void TTesselBackBufferHelper::LineCallback(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                           const TTesselPixelColorEvent& Callback, void* Data, bool IncludeEnd) {
  if (ClipToBuffer(Buffer, X1, Y1, X2, Y2))
    LineUnclippedCallback(Buffer, X1, Y1, X2, Y2, Callback, Data, IncludeEnd);
}

void TTesselBackBufferHelper::FillRectUnclipped(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2,
                                                int32_t Y2, uint32_t Color) {
  // The row loop skips everything when Y2 is at or above Y1... when Y2 is not below...
  if (X2 > X1) {
    // Non-opaque colours use the composite module's per-pixel combine for RGBA8 onto RGBA8.
    const TPixelCombineEvent blend =
        CompositePixelProcs(TTesselColorFormat::RGBA8, TTesselColorFormat::RGBA8, TTesselBlendMode::Blend);
    for (int32_t y = Y1; y < Y2; ++y) {
      uint32_t* p = PixelAt(Buffer, X1, y);
      // An alpha of 255 turns the row into a plain fill.
      if ((Color >> 24) == 255)
        std::fill(p, p + (X2 - X1), Color);
      else
        for (int32_t x = X1; x < X2; ++x, ++p) blend(&Color, p, 255, nullptr);
    }
  }
  Buffer.Changed();
}

void TTesselBackBufferHelper::FillRect(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                       uint32_t Color) {
  // An empty rectangle, or one wholly outside the buffer, does nothing. Otherwise it is clamped:
  // (-10, 40, 30, 80) on a 100 x 50 buffer becomes (0, 40, 30, 50).
  if (X1 >= X2 || Y1 >= Y2 || X1 >= Buffer.Width() || Y1 >= Buffer.Height() || X2 <= 0 || Y2 <= 0) return;
  FillRectUnclipped(Buffer, std::max(X1, 0), std::max(Y1, 0), std::min(X2, Buffer.Width()),
                    std::min(Y2, Buffer.Height()), Color);
}

void TTesselBackBufferHelper::FrameRect(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                        uint32_t Color, TTesselDrawMode Mode, bool IncludeEnd) {
  // The sides run corner to corner around the rectangle. Without IncludeEnd each corner is drawn
  // once, as the start of the next side. With it, every corner is drawn by two sides, which in
  // Invert mode inverts it twice.
  Bracket(Buffer, [&] {
    Line(Buffer, X1, Y1, X2, Y1, Color, Mode, IncludeEnd);
    Line(Buffer, X2, Y1, X2, Y2, Color, Mode, IncludeEnd);
    Line(Buffer, X2, Y2, X1, Y2, Color, Mode, IncludeEnd);
    Line(Buffer, X1, Y2, X1, Y1, Color, Mode, IncludeEnd);
  });
}

void TTesselBackBufferHelper::Ellipse(TTesselBackBuffer& Buffer, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2,
                                      uint32_t Color, TTesselDrawMode Mode, bool IncludeEnd) {
  // Radii are half the box size by integer division, and the centre is (X1 + rx, Y1 + ry).
  const int32_t rx = (X2 - X1) / 2, ry = (Y2 - Y1) / 2;
  // Gives about one segment per pixel of the larger radius's circumference: a box 20 wide gives
  // 2*10*pi ≈ 62.8, so 63 segments. llabs keeps the count positive for boxes given right to left.
  const int64_t n = std::llabs(std::llrint(std::max(rx, ry) * 2 * std::numbers::pi));
  // When both radii are zero there is nothing to draw.
  if (n == 0) return;
  Bracket(Buffer, [&] {
    auto point = [&](int64_t I) {
      // Point n falls on the angle 2*pi, back at point 0, which closes the outline.
      const float a = static_cast<float>(double(I) / double(n) * 2 * std::numbers::pi);
      return TPoint{X1 + int32_t(std::lrint(rx + rx * std::cos(a))), Y1 + int32_t(std::lrint(ry + ry * std::sin(a)))};
    };
    TPoint last = point(0);
    // Each segment is clipped on its own through Line, so the ellipse may extend past the buffer.
    for (int64_t i = 1; i <= n; ++i) {
      const TPoint p = point(i);
      Line(Buffer, last.X, last.Y, p.X, p.Y, Color, Mode, IncludeEnd);
      last = p;
    }
  });
}

// Samples the cubic curve in t steps of 0.01 and joins the samples with clipped lines, starting
// from (X0, Y0).
void TTesselBackBufferHelper::Bezier(TTesselBackBuffer& Buffer, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1,
                                     int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, uint32_t Color,
                                     TTesselDrawMode Mode, bool IncludeEnd) {
  Bracket(Buffer, [&] {
    TPoint last{X0, Y0};
    for (float t = 0.01f; t <= 1.0f; t += 0.01f) {
      const float u = 1 - t;
      // These are the Bernstein weights of the four control points, and they sum to 1 for any t.
      const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
      const TPoint p{int32_t(std::lrint(X0 * b0 + X1 * b1 + X2 * b2 + X3 * b3)),
                     int32_t(std::lrint(Y0 * b0 + Y1 * b1 + Y2 * b2 + Y3 * b3))};
      // Samples that round to the same pixel are skipped, so no zero-length line is drawn and last
      // stays the previous distinct point.
      if (p == last) continue;
      Line(Buffer, last.X, last.Y, p.X, p.Y, Color, Mode, IncludeEnd);
      last = p;
    }
  });
}

}  // namespace velvorin
