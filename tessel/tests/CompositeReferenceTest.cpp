// Every compositor cell of the grey, RGB, RGBA8 and RGBA16 sources against the rules
// written out plainly here, on random pixels; every other cell of those sources must
// leave the destination unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tessel/Composite.h"
#include "tessel/tests/PixelTestSupport.h"

namespace velvorin {
namespace {

using namespace testing_pixels;

// ---- The channel arithmetic, written out -------------------------------------------

int Widen(int V) { return static_cast<int>(std::nearbyint(V * 128.5019607843137)); }
// Inverse of Widen, rounded to nearest, so 32768 narrows back to 255.
int Narrow(int V) { return static_cast<int>(std::nearbyint(V / 128.5019607843137)); }

// Interpolates from X to Y by T out of 255. Both ends are exact; without the check at 255, (0 *
// 256 + 255 * 255) >> 8 would give 254 instead of 255.
int L8(int X, int Y, int T) {
  if (T == 0) return X;
  if (T == 255) return Y;
  return (X * 256 + (Y - X) * T) >> 8;
}
// The same interpolation at the 16-bit scale, with exact ends at 0 and 32768.
int L16(int X, int Y, int T) {
  if (T == 0) return X;
  if (T == 32768) return Y;
  return (X * 32768 + (Y - X) * T) >> 15;
}
// Has no end checks; a weight of 256 (or 32768) lands exactly on S, and the RGBA rules can produce
// such weights.
int Over8(int D, int S, int W) { return (D * 256 + (S - D) * W) >> 8; }
int Over16(int D, int S, int W) { return (D * 32768 + (S - D) * W) >> 15; }

// The blended value of backdrop B and source F for each separable mode at the 8-bit scale, with
// integer division truncating. For example, Multiply gives 255 * 128 / 255 = 128. The burn-like
// modes clamp to 0 once their offset reaches 256.
int X8(M Mode, int B, int F) {
  auto div255 = [](int V) { return V / 255; };
  switch (Mode) {
    case M::Multiply: return div255(B * F);
    case M::ColorBurn: {
      if (F == 0) return 0;
      const int o = ((255 - B) * 256) / F;
      return o >= 256 ? 0 : 255 - o;
    }
    case M::LinearBurn: return B + F >= 255 ? B + F - 255 : 0;
    case M::Screen: return 255 - div255((255 - B) * (255 - F));
    case M::ColorDodge: return F == 255 ? 255 : std::min(255, (B * 256) / (255 - F));
    case M::LinearDodge: case M::Additive: return std::min(255, B + F);
    case M::Overlay: return B < 128 ? (B * F) >> 7 : 255 - (((255 - B) * (255 - F)) >> 7);
    case M::SoftLight: {
      const int m1 = div255((255 - B) * div255(F * B));
      const int s = div255((255 - B) * (255 - F));
      return m1 + div255(B * (255 - s));
    }
    case M::HardLight: return F < 128 ? (B * F) >> 7 : 255 - (((255 - F) * (255 - B)) >> 7);
    case M::VividLight:
      if (F == 255 || B == 255) return F;
      return std::min(255, ((B * B) / (255 - F) + (F * F) / (255 - B)) >> 1);
    case M::LinearLight: case M::Glow: return B == 255 ? 255 : std::min(255, (F * F) / (255 - B));
    case M::PinLight: return F >= 128 ? std::max(B, 2 * (F - 128)) : std::min(B, 2 * F);
    case M::HardMix: return B + F >= 256 ? 255 : 0;
    case M::Difference: return std::abs(B - F);
    case M::Exclusion: return B + F - (B * F) / 128;
    case M::Reflect: return F == 255 ? 255 : std::min(255, (B * B) / (255 - F));
    case M::Heat: {
      if (B == 0) return 0;
      const int o = ((255 - F) * (255 - F)) / B;
      return o >= 256 ? 0 : 255 - o;
    }
    case M::Freeze: {
      if (F == 0) return 0;
      const int o = ((255 - B) * (255 - B)) / F;
      return o >= 256 ? 0 : 255 - o;
    }
    case M::Average: return (B + F) >> 1;
    case M::BrightLight: return std::min(255, static_cast<int>(std::nearbyint(std::sqrt(double(B * F)))));
    case M::Negation: return 255 - std::abs(255 - B - F);
    case M::Substractive: return B + F >= 256 ? B + F - 256 : 0;
    default: ADD_FAILURE() << "no blended value for mode " << int(Mode); return 0;
  }
}

// The same modes at the 16-bit scale, computed in 64 bits. Here burn-like results clamp through r
// <= full, Substractive shares LinearBurn's rule, and HardMix needs a sum strictly above full.
int X16(M Mode, int64_t B, int64_t F) {
  const int64_t full = 32768;
  int64_t r = 0;
  switch (Mode) {
    case M::Multiply: r = (B * F) >> 15; break;
    case M::ColorBurn:
      if (F == 0) { r = 0; break; }
      r = ((full - B) * full) / F;
      r = r <= full ? full - r : 0;
      break;
    case M::LinearBurn: case M::Substractive: r = B + F >= full ? B + F - full : 0; break;
    case M::Screen: r = full - (((full - B) * (full - F)) >> 15); break;
    case M::ColorDodge: r = F == full ? full : std::min(full, (B * full) / (full - F)); break;
    case M::LinearDodge: case M::Additive: r = std::min(full, B + F); break;
    case M::Overlay: r = B < 16384 ? (B * F) >> 14 : full - (((full - B) * (full - F)) >> 14); break;
    case M::SoftLight:
      r = (((full - B) * ((F * B) >> 15)) >> 15) +
          ((B * (full - (((full - B) * (full - F)) >> 15))) >> 15);
      break;
    case M::HardLight: r = F < 16384 ? (B * F) >> 14 : full - (((full - F) * (full - B)) >> 14); break;
    case M::VividLight:
      if (F == full || B == full) { r = F; break; }
      r = std::min(full, ((B * B) / (full - F) + (F * F) / (full - B)) >> 1);
      break;
    case M::LinearLight: case M::Glow: r = B == full ? full : std::min(full, (F * F) / (full - B)); break;
    case M::PinLight: r = F >= 16384 ? std::max(B, 2 * (F - 16384)) : std::min(B, 2 * F); break;
    case M::HardMix: r = B + F > full ? full : 0; break;
    case M::Difference: r = std::abs(B - F); break;
    case M::Exclusion: r = B + F - ((B * F) >> 14); break;
    case M::Reflect: r = F == full ? full : std::min(full, (B * B) / (full - F)); break;
    case M::Heat:
      if (B == 0) { r = 0; break; }
      r = ((full - F) * (full - F)) / B;
      r = r <= full ? full - r : 0;
      break;
    case M::Freeze:
      if (F == 0) { r = 0; break; }
      r = ((full - B) * (full - B)) / F;
      r = r <= full ? full - r : 0;
      break;
    case M::Average: r = (B + F) >> 1; break;
    case M::BrightLight: r = static_cast<int64_t>(std::nearbyint(std::sqrt(double(B * F)))); break;
    case M::Negation: r = full - std::abs(full - B - F); break;
    default: ADD_FAILURE() << "no blended value for mode " << int(Mode);
  }
  return static_cast<int>(r);
}

// The separable rule: W is the source weight and A the backdrop alpha. For Darken and Lighten, t
// first moves F toward B by A, and the source is mixed in by W only when it wins the comparison.
// Otherwise W == 0 keeps B, and F is moved toward the blended value x by A, so a transparent
// backdrop (A == 0) contributes plain F. The result then moves B toward that by W.
int Op(bool Wide, M Mode, int B, int F, int W, int A) {
  auto L = Wide ? L16 : L8;
  if (Mode == M::Darken || Mode == M::Lighten) {
    const int t = L(F, B, A);
    const bool take = Mode == M::Darken ? F <= t : F >= t;
    return take ? L(t, F, W) : t;
  }
  if (W == 0) return B;
  const int x = Wide ? X16(Mode, B, F) : X8(Mode, B, F);
  return L(B, L(F, x, A), W);
}

// ---- HSL, written out --------------------------------------------------------------

struct THsl {
  float H, S, L;
};

// Scales the channels to 0..1 by Unit. A grey pixel returns hue and saturation 0. Hue is found in
// sixths, divided by six, and wrapped into 0..1 when negative.
THsl ToHsl(int Red, int Green, int Blue, double Unit) {
  const float R = float(Red * Unit), G = float(Green * Unit), B = float(Blue * Unit);
  const float mx = std::max(R, std::max(G, B)), mn = std::min(R, std::min(G, B));
  THsl c;
  c.L = float((double(mx) + double(mn)) * 0.5);
  if (mx == mn) return {0, 0, c.L};
  const double d = double(mx) - double(mn);
  c.S = c.L < 0.5 ? float(d / (double(mx) + mn)) : float(d / (2.0 - mx - mn));
  if (R == mx) c.H = float((double(G) - B) / d);
  else if (G == mx) c.H = float((double(B) - R) / d + 2);
  else c.H = float((double(R) - G) / d + 4);
  c.H = float(c.H / 6.0);
  if (c.H < 0) c.H = float(c.H + 1.0);
  return c;
}

// Wraps H into [0, 1) with floor, picks the segment of the hue curve, then rounds and clamps to
// 0..Scale.
int FromHslChannel(float P, float Q, double H, int Scale) {
  float t = float(H);
  t = float(t - std::floor(t));
  float v;
  if (6.0 * t < 1) v = float(P + (double(Q) - P) * 6 * t);
  else if (2.0 * t < 1) v = Q;
  else if (3.0 * t < 2) v = float(P + (double(Q) - P) * (0.6666666666666666 - t) * 6);
  else v = P;
  return std::clamp(static_cast<int>(std::nearbyint(double(v) * Scale)), 0, Scale);
}

void FromHsl(const THsl& C, int Scale, int Rgb[3]) {
  // Zero saturation is grey, so all three channels take the lightness.
  if (C.S == 0) {
    Rgb[0] = Rgb[1] = Rgb[2] = std::clamp(static_cast<int>(std::nearbyint(double(C.L) * Scale)), 0, Scale);
    return;
  }
  const float Q = C.L <= 0.5 ? float(C.L * (1.0 + C.S)) : float(double(C.L) + C.S - double(C.L) * C.S);
  const float P = float(2.0 * C.L - Q);
  Rgb[0] = FromHslChannel(P, Q, C.H + 0.3333333333333333, Scale);  // R
  Rgb[1] = FromHslChannel(P, Q, C.H, Scale);                       // G
  Rgb[2] = FromHslChannel(P, Q, C.H - 0.3333333333333333, Scale);  // B
}

// HSL-mode colour of source s over backdrop d (both B, G, R in C[0..2]).
void HslColour(M Mode, bool Wide, const TPx& S, const TPx& D, int X[3]) {
  // Channels arrive in B, G, R order, so red is C[2]. The result is written back in the same
  // order.
  const double unit = Wide ? 0.000030517578125 : 0.00392156862745098;
  THsl src = ToHsl(S.C[2], S.C[1], S.C[0], unit);
  const THsl back = ToHsl(D.C[2], D.C[1], D.C[0], unit);
  // Each HSL mode keeps only its named component from the source and takes the rest from the
  // backdrop: Color keeps hue and saturation, Hue keeps hue, Saturation keeps saturation,
  // Luminance keeps lightness.
  if (Mode == M::Color) src.L = back.L;
  if (Mode == M::Hue) { src.S = back.S; src.L = back.L; }
  if (Mode == M::Saturation) { src.H = back.H; src.L = back.L; }
  if (Mode == M::Luminance) { src.H = back.H; src.S = back.S; }
  int rgb[3];
  FromHsl(src, Wide ? 32768 : 255, rgb);
  X[0] = rgb[2];
  X[1] = rgb[1];
  X[2] = rgb[0];
}

// Depends on Color through Luminance being consecutive in the mode enumeration.
bool Hsl(M M) { return int(M) >= int(M::Color) && int(M) <= int(M::Luminance); }

// ---- Which cells exist -------------------------------------------------------------

bool Registered(F S, F D, M M, bool Line) {
  // Which cells each source registers. The pixel and line answers differ only for RGBA8 onto RGB8
  // and for RGBA16 onto RGB8 and RGB16, where the line table covers more modes.
  const bool rawBlend = M == M::Raw || M == M::Blend;
  const int mi = int(M);
  switch (S) {
    case F::Gray8:
      if (D == F::Gray8 || D == F::RGB8 || D == F::RGBA8) return rawBlend;
      return D == F::Gray16 && M == M::Raw;
    case F::Gray16:
      if (D == F::Gray8 || D == F::Gray16 || D == F::RGB16) return M == M::Raw;
      return D == F::RGBA8 && M == M::Blend;
    case F::RGB8:
      return (D == F::Gray8 || D == F::RGB8 || D == F::RGBA8 || D == F::RGB16 || D == F::RGBA16) &&
             rawBlend;
    case F::RGB16:
      if (D == F::Gray8) return M == M::Raw;
      return (D == F::RGB8 || D == F::RGBA8 || D == F::RGB16 || D == F::RGBA16) && rawBlend;
    case F::RGBA8:
      // RGBA8 onto Gray8, and pixel cells onto RGB8, register only Raw, Blend and BlendPreMult;
      // line cells onto RGB8 or RGBA8 register every mode up to BlendPreMult.
      if (D == F::Gray8 || (D == F::RGB8 && !Line)) return rawBlend || M == M::BlendPreMult;
      if (D == F::RGB8 || D == F::RGBA8) return mi <= int(M::BlendPreMult);
      if (D == F::RGB16) return M == M::Blend;
      return D == F::RGBA16 && rawBlend;
    case F::RGBA16:
      if (D == F::Gray8) return rawBlend;
      if (D == F::RGB8 || D == F::RGB16) return Line ? (mi >= 1 && mi <= int(M::Luminance)) : M == M::Blend;
      return (D == F::RGBA8 || D == F::RGBA16) && mi <= int(M::Luminance);
    default:
      return false;
  }
}

// ---- The rules ---------------------------------------------------------------------

// RGBA8 source (also the narrowed RGBA16 source) onto 8-bit targets; alpha in C[3].
void RefRGBA8(F Dst, M Mode, TPx S, TPx& D, int M) {
  // Raw onto Gray8 averages the three channels, or writes 0 when source alpha is 0. Onto colour it
  // copies as many channels as the target has, alpha included for RGBA8.
  const int sa = S.C[3];
  if (Mode == M::Raw) {
    if (Dst == F::Gray8) D.C[0] = sa > 0 ? (S.C[0] + S.C[1] + S.C[2]) / 3 : 0;
    else for (int i = 0; i < ChannelsOf(Dst); ++i) D.C[i] = S.C[i];
    return;
  }
  // In every mode other than Raw, a fully transparent source leaves the destination as it was.
  if (sa == 0) return;
  if (Mode == M::BlendPreMult) {
    // Undoes premultiplication, then continues as Blend. For example, 100 at alpha 127 becomes
    // 25600 / 128 = 200; the mask keeps the result in a byte.
    for (int i = 0; i < 3; ++i) S.C[i] = ((S.C[i] * 256) / (sa + 1)) & 0xFF;
    Mode = M::Blend;
  }
  if (Mode == M::Blend) {
    // Full opacity keeps the source alpha exact; otherwise 200 at opacity 128 gives 100.
    const int a = M == 255 ? sa : (sa * M) >> 8;
    const bool copy = M == 255 && sa == 255;
    if (Dst == F::Gray8) {
      const int g = (S.C[0] + S.C[1] + S.C[2]) / 3;
      D.C[0] = copy ? g : Over8(D.C[0], g, a);
    } else if (Dst == F::RGB8) {
      for (int i = 0; i < 3; ++i) D.C[i] = copy ? S.C[i] : Over8(D.C[i], S.C[i], a);
    } else if (copy) {
      D = S;
    } else if (D.C[3] == 0) {
      D = S;
      D.C[3] = a;
    } else if (D.C[3] == 255) {
      for (int i = 0; i < 3; ++i) D.C[i] = Over8(D.C[i], S.C[i], a);
    } else {
      const int da = D.C[3];
      // The colour weight is the source share of the combined alpha. With a = 128 and da = 128, w
      // = 32768 / (128 + 64) = 170 and the new alpha is 128 + 64 = 192.
      const int w = (a * 256) / (a + (((256 - a) * da) >> 8));
      for (int i = 0; i < 3; ++i) D.C[i] = Over8(D.C[i], S.C[i], w);
      D.C[3] = da + (((256 - da) * a) >> 8);
    }
    return;
  }
  int x[3];
  if (Dst == F::RGB8) {
    // Onto RGB8 the weight divides by 255, so full opacity gives exactly sa. Op gets backdrop
    // alpha 255 because the target has no alpha.
    const int w = (sa * M) / 255;
    if (Hsl(Mode)) {
      HslColour(Mode, false, S, D, x);
      for (int i = 0; i < 3; ++i) D.C[i] = L8(D.C[i], x[i], w);
    } else {
      for (int i = 0; i < 3; ++i) D.C[i] = Op(false, Mode, D.C[i], S.C[i], w, 255);
    }
    return;
  }
  // onto RGBA8
  const int a = Hsl(Mode) ? (sa * M) / 255 : (sa * M) >> 8;
  const int da = D.C[3];
  if (da == 0) {
    D = S;
    D.C[3] = a;
    return;
  }
  int w = a, alpha = 255;
  if (da != 255) {
    w = std::min(255, (a * 256) / (a + (((256 - a) * da) >> 8)));
    alpha = da + (((256 - da) * a) >> 8);
  }
  if (Hsl(Mode)) {
    HslColour(Mode, false, S, D, x);
    for (int i = 0; i < 3; ++i) D.C[i] = L8(D.C[i], x[i], w);
  } else {
    // The destination's alpha is Op's backdrop alpha, so over a partly transparent backdrop the
    // source colour is mixed in before the blended value.
    for (int i = 0; i < 3; ++i) D.C[i] = Op(false, Mode, D.C[i], S.C[i], w, da);
  }
  D.C[3] = alpha;
}

// RGBA8 source onto 16-bit targets: widened source and opacity.
void RefRGBA8To16(F Dst, M Mode, const TPx& S8, TPx& D, int M8) {
  TPx s;
  // All four channels and the opacity are widened before any rule is applied, so Raw copies the
  // widened alpha too.
  for (int i = 0; i < 4; ++i) s.C[i] = Widen(S8.C[i]);
  if (Mode == M::Raw) {
    D = s;
    return;
  }
  const int f = s.C[3], g = Widen(M8);
  if (f == 0) return;
  if (Dst == F::RGB16) {
    // At full opacity the weight is the source alpha itself, and an opaque source is copied
    // outright.
    const int h = g == 32768 ? f : (f * g) >> 15;
    for (int i = 0; i < 3; ++i) D.C[i] = (g == 32768 && f == 32768) ? s.C[i] : Over16(D.C[i], s.C[i], h);
    return;
  }
  const int da = D.C[3];
  int a;
  // At full opacity an opaque source or a transparent destination takes the widened source whole,
  // alpha included; below full opacity a transparent destination gets the weakened alpha instead.
  if (g == 32768) {
    if (f == 32768 || da == 0) {
      D = s;
      return;
    }
    a = f;
  } else {
    a = (f * g) >> 15;
    if (da == 0) {
      D = s;
      D.C[3] = a;
      return;
    }
  }
  if (da == 32768) {
    for (int i = 0; i < 3; ++i) D.C[i] = Over16(D.C[i], s.C[i], a);
  } else {
    // The same share-of-combined-alpha weight as the 8-bit rule, at the 16-bit scale.
    const int w = (a * 32768) / (a + (((32768 - a) * da) >> 15));
    for (int i = 0; i < 3; ++i) D.C[i] = Over16(D.C[i], s.C[i], w);
    D.C[3] = da + (((32768 - da) * a) >> 15);
  }
}

void RefRGBA16(F Dst, M Mode, const TPx& S, TPx& D, int M) {
  const int sa = S.C[3];
  // 8-bit targets narrow the source channels and opacity and reuse the RGBA8 rule. Raw onto Gray8
  // is the exception: it averages the 16-bit channels before narrowing.
  if (!Is16(Dst)) {
    TPx n;
    for (int i = 0; i < 4; ++i) n.C[i] = Narrow(S.C[i]);
    if (Mode == M::Raw && Dst == F::Gray8) D.C[0] = sa == 0 ? 0 : Narrow((S.C[0] + S.C[1] + S.C[2]) / 3);
    else RefRGBA8(Dst, Mode, n, D, Narrow(M));
    return;
  }
  if (Mode == M::Raw) {
    D = S;
    return;
  }
  if (sa == 0) return;
  // One product for every mode; 32768 * 32768 >> 15 is 32768, so full opacity and full alpha stay
  // exact without a special case.
  const int a = (sa * M) >> 15;
  int x[3];
  if (Dst == F::RGB16) {
    if (Mode == M::Blend) {
      for (int i = 0; i < 3; ++i) D.C[i] = Over16(D.C[i], S.C[i], a);
    } else if (Hsl(Mode)) {
      HslColour(Mode, true, S, D, x);
      for (int i = 0; i < 3; ++i) D.C[i] = L16(D.C[i], x[i], a);
    } else {
      for (int i = 0; i < 3; ++i) D.C[i] = Op(true, Mode, D.C[i], S.C[i], a, 32768);
    }
    return;
  }
  const int da = D.C[3];
  // A transparent destination takes the source colour with the weakened alpha, in every mode.
  if (da == 0) {
    D = S;
    D.C[3] = a;
    return;
  }
  int w = a, alpha = 32768;
  if (da != 32768) {
    w = std::min(32768, (a * 32768) / (a + (((32768 - a) * da) >> 15)));
    alpha = da + (((32768 - da) * a) >> 15);
  }
  if (Mode == M::Blend) {
    for (int i = 0; i < 3; ++i) D.C[i] = Over16(D.C[i], S.C[i], w);
  } else if (Hsl(Mode)) {
    HslColour(Mode, true, S, D, x);
    for (int i = 0; i < 3; ++i) D.C[i] = L16(D.C[i], x[i], w);
  } else {
    for (int i = 0; i < 3; ++i) D.C[i] = Op(true, Mode, D.C[i], S.C[i], w, da);
  }
  D.C[3] = alpha;
}

// Sources without alpha.
void RefOpaque(F SrcFormat, F DstFormat, M Mode, const TPx& Source, TPx& Target, int Mask) {
  // Converts a value only when source and target depths differ: widening to a 16-bit target,
  // narrowing to an 8-bit one.
  auto depth = [&](int V) { return Is16(SrcFormat) == Is16(DstFormat) ? V : (Is16(DstFormat) ? Widen(V) : Narrow(V)); };
  const bool srcGray = ChannelsOf(SrcFormat) == 1, dstGray = ChannelsOf(DstFormat) == 1;
  int S[3];
  if (srcGray || dstGray) {
    // If either side is grey, the source becomes one grey, either its own channel or the average
    // of three, repeated across all three slots.
    const int grey = srcGray ? Source.C[0] : (Source.C[0] + Source.C[1] + Source.C[2]) / 3;
    S[0] = S[1] = S[2] = depth(grey);
  } else {
    for (int i = 0; i < 3; ++i) S[i] = depth(Source.C[i]);
  }
  const int full = FullOf(DstFormat);
  // The opacity is converted to the target's depth as well, so it compares against the target's
  // full value.
  const int mm = depth(Mask);
  const int n = dstGray ? 1 : 3;
  if (Mode == M::Raw) {
    for (int i = 0; i < n; ++i) Target.C[i] = S[i];
    // Raw onto a four-channel target marks the pixel opaque.
    if (ChannelsOf(DstFormat) == 4) Target.C[3] = full;
    return;
  }
  auto L = Is16(DstFormat) ? L16 : L8;
  auto Over = Is16(DstFormat) ? Over16 : Over8;
  if (ChannelsOf(DstFormat) < 4) {
    // Without alpha, the target moves toward the source by the opacity, and full opacity copies
    // the source exactly.
    for (int i = 0; i < n; ++i) Target.C[i] = mm == full ? S[i] : L(Target.C[i], S[i], mm);
    return;
  }
  const int da = Target.C[3];
  // Full opacity or an empty destination takes the source colour, and the alpha becomes the
  // opacity.
  if (mm == full || da == 0) {
    for (int i = 0; i < 3; ++i) Target.C[i] = S[i];
    Target.C[3] = mm;
  } else if (da == full) {
    for (int i = 0; i < 3; ++i) Target.C[i] = Over(Target.C[i], S[i], mm);
  } else if (full == 255) {
    const int w = (mm * 256) / (mm + (((256 - mm) * da) >> 8));
    for (int i = 0; i < 3; ++i) Target.C[i] = Over8(Target.C[i], S[i], w);
    Target.C[3] = (((256 - da) * mm) >> 8) + da;
  } else {
    const int w = (mm * 32768) / (mm + (((32768 - mm) * da) >> 15));
    for (int i = 0; i < 3; ++i) Target.C[i] = Over16(Target.C[i], S[i], w);
    Target.C[3] = (((32768 - da) * mm) >> 15) + da;
  }
}

void Reference(F Src, F Dst, M Mode, const TPx& S, TPx& D, int M) {
  // Sends each pixel to the rule for its source: RGBA8 split by target depth, RGBA16, or the
  // sources without alpha.
  if (Src == F::RGBA8) {
    if (Is16(Dst)) RefRGBA8To16(Dst, Mode, S, D, M);
    else RefRGBA8(Dst, Mode, S, D, M);
  } else if (Src == F::RGBA16) {
    RefRGBA16(Dst, Mode, S, D, M);
  } else {
    RefOpaque(Src, Dst, Mode, S, D, M);
  }
}

// ---- Random pixels that favour the special values ----------------------------------

int RandomChannel(std::mt19937& Rng, int Full) {
  // Ten equal picks: 0 once, full twice, 1 once, full minus 1 once, a middle value once (128, or
  // 16384 or 64 at 16 bits), and a uniform value in the four remaining picks.
  const int pick = static_cast<int>(Rng() % 10);
  switch (pick) {
    case 0: return 0;
    case 1: case 2: return Full;
    case 3: return 1;
    case 4: return Full - 1;
    case 5: return Full == 255 ? 128 : (Rng() % 2 ? 16384 : 64);
    default: return static_cast<int>(Rng() % (Full + 1));
  }
}

TPx RandomPixel(std::mt19937& Rng, F F) {
  TPx p;
  for (int i = 0; i < ChannelsOf(F); ++i) p.C[i] = RandomChannel(Rng, FullOf(F));
  return p;
}

const F Sources[] = {F::Gray8, F::Gray16, F::RGB8, F::RGB16, F::RGBA8, F::RGBA16};
// All nine formats as targets, None and the impasto formats included, so cells that must stay
// empty are covered too.
const F AllFormats[] = {F::None, F::Gray8, F::RGB8, F::RGBA8, F::Impasto8,
                        F::Gray16, F::RGB16, F::RGBA16, F::Impasto16};

std::string CellName(F S, F D, M M, bool Line) {
  return std::string(Line ? "line" : "pixel") + " cell (" + std::to_string(int(S)) + ", " +
         std::to_string(int(D)) + ", " + std::to_string(int(M)) + ")";
}

TEST(CompositeReferenceTest, EveryCellMatchesItsRule) {
  // Each cell is tried with 200 random pixels at five opacity passes. Passes 0 and 1 use full
  // opacity, the others a random channel value.
  constexpr int count = 200;
  std::mt19937 rng(20261212);
  for (F src : Sources) {
    for (F dst : AllFormats) {
      for (int mi = 0; mi < TesselBlendModeCount; ++mi) {
       for (int opacity = 0; opacity < 5; ++opacity) {
        const M mode = M(mi);
        const int sb = BppOf(src), db = BppOf(dst);
        // d is at least one byte per pixel even when the target has no bytes, so its data pointer
        // can still be handed to the line procedure.
        std::vector<uint8_t> s(count * sb), d(count * std::max(db, 1)), expected, viaPixel;
        std::vector<TPx> sp(count), dp(count);
        const int m = opacity < 2 ? FullOf(src) : RandomChannel(rng, FullOf(src));
        for (int i = 0; i < count; ++i) {
          sp[i] = RandomPixel(rng, src);
          Write(src, &s[i * sb], sp[i]);
          if (db) {
            dp[i] = RandomPixel(rng, dst);
            // Every other pass over an opaque destination: the runs that fast paths take.
            if (opacity % 2 == 1 && ChannelsOf(dst) == 4) dp[i].C[3] = FullOf(dst);
            Write(dst, &d[i * db], dp[i]);
          }
        }
        // Pixel and line procedures run on the same inputs. An unregistered cell's expected output
        // is the untouched destination.
        for (bool line : {false, true}) {
          const bool registered = Registered(src, dst, mode, line);
          expected = d;
          if (registered) {
            for (int i = 0; i < count; ++i) {
              TPx r = dp[i];
              Reference(src, dst, mode, sp[i], r, m);
              Write(dst, &expected[i * db], r);
            }
          }
          viaPixel = d;
          if (line) {
            CompositeLineProcs(src, dst, mode)(s.data(), viaPixel.data(), count, uint16_t(m), nullptr);
          } else {
            const auto proc = CompositePixelProcs(src, dst, mode);
            // A target of zero bytes gets no pixel calls and no comparisons.
            for (int i = 0; i < count && db; ++i) proc(&s[i * sb], &viaPixel[i * db], uint16_t(m), nullptr);
          }
          for (int i = 0; i < count && db; ++i) {
            if (std::memcmp(&viaPixel[i * db], &expected[i * db], db) != 0) {
              const TPx got = Read(dst, &viaPixel[i * db]), want = Read(dst, &expected[i * db]);
              ADD_FAILURE() << CellName(src, dst, mode, line) << " M " << m << " src (" << sp[i].C[0]
                            << ", " << sp[i].C[1] << ", " << sp[i].C[2] << ", " << sp[i].C[3]
                            << ") dst (" << dp[i].C[0] << ", " << dp[i].C[1] << ", " << dp[i].C[2]
                            << ", " << dp[i].C[3] << ") got (" << got.C[0] << ", " << got.C[1]
                            << ", " << got.C[2] << ", " << got.C[3] << ") want (" << want.C[0]
                            << ", " << want.C[1] << ", " << want.C[2] << ", " << want.C[3] << ")";
              // Only the first mismatching pixel of each cell is reported.
              break;
            }
          }
        }
       }
      }
    }
  }
}

TEST(CompositeReferenceTest, RegisteredCellCounts) {
  const auto& tables = CompositeTables();
  int pixel = 0, line = 0, pixelRGBA8 = 0, lineRGBA8 = 0, pixelRGBA16 = 0, lineRGBA16 = 0;
  for (F src : Sources)
    for (F dst : AllFormats)
      for (int mi = 0; mi < TesselBlendModeCount; ++mi) {
        const auto index = CompositeIndex(src, dst, M(mi));
        // Empty cells in the process tables hold the None procedures, not null.
        const bool p = tables.Pixel[index] != &CompositePixelNone;
        const bool l = tables.Line[index] != &CompositeLineNone;
        EXPECT_EQ(p, Registered(src, dst, M(mi), false)) << CellName(src, dst, M(mi), false);
        EXPECT_EQ(l, Registered(src, dst, M(mi), true)) << CellName(src, dst, M(mi), true);
        pixel += p;
        line += l;
        // The comma operator updates both counters for the matching source.
        if (src == F::RGBA8) pixelRGBA8 += p, lineRGBA8 += l;
        if (src == F::RGBA16) pixelRGBA16 += p, lineRGBA16 += l;
      }
  EXPECT_EQ(pixel, 140);
  EXPECT_EQ(line, 230);
  EXPECT_EQ(pixelRGBA8, 42);
  EXPECT_EQ(lineRGBA8, 72);
  EXPECT_EQ(pixelRGBA16, 68);
  EXPECT_EQ(lineRGBA16, 128);
  // No source format composites in Custom, and a None source or target never does.
  for (F a : AllFormats) {
    for (F b : AllFormats) {
      EXPECT_EQ(tables.Pixel[CompositeIndex(a, b, M::Custom)], &CompositePixelNone);
      EXPECT_EQ(tables.Line[CompositeIndex(a, b, M::Custom)], &CompositeLineNone);
    }
    for (int mi = 0; mi < TesselBlendModeCount; ++mi) {
      EXPECT_EQ(tables.Line[CompositeIndex(F::None, a, M(mi))], &CompositeLineNone);
      EXPECT_EQ(tables.Line[CompositeIndex(a, F::None, M(mi))], &CompositeLineNone);
    }
  }
}

// All source formats together, the impasto sources included: 400 cells.
TEST(CompositeReferenceTest, AllSourcesRegisterTheirCells) {
  // Counts every cell of the process tables. The impasto modules add 14 pixel cells (6 + 8) and 16
  // line cells to the 140 and 230 counted for the six other sources.
  const auto& tables = CompositeTables();
  int pixel = 0, line = 0;
  for (std::size_t i = 0; i < CompositeCellCount; ++i) {
    pixel += tables.Pixel[i] != &CompositePixelNone;
    line += tables.Line[i] != &CompositeLineNone;
  }
  EXPECT_EQ(pixel, 154);
  EXPECT_EQ(line, 246);
}

}  // namespace
}  // namespace velvorin
