/*
 * Chooses each dab's colour and opacity during a stroke. Setup widens the foreground and
 * background, prepares resaturation, bleed and dryout, and builds a variation table. Update takes
 * a base colour from the clone source, the table or the foreground, then applies resaturation,
 * bleed and dryout in that order. RGBA cloning and dryout also scale the paint data's opacity.
 * PickColor samples the painted layer or the whole document for resaturation and bleed.
 */
#include "paintcore/Colors.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "document/DocumentData.h"
#include "paintcore/BrushType.h"
#include "paintcore/Clone.h"
#include "paintcore/ColorPicker.h"
#include "paintcore/MergeKernels.h"
#include "paintcore/PaintData.h"
#include "paintcore/Registry.h"
#include "tessel/ChannelConversation.h"
#include "tessel/EngineNames.h"

namespace velvorin {

namespace {

int32_t RoundI(double V) { return static_cast<int32_t>(std::nearbyint(V)); }

TColorRGB16 Widen(const TColorRGB8& C) {
  return TColorRGB16{Channel8To16Table[C.B], Channel8To16Table[C.G], Channel8To16Table[C.R]};
}

}  // namespace

// Values[i] is (i / 32768)^Gamma, scaled back to 32768 and rounded, with both ends pinned; for
// Gamma 1.5, index 16384 gives 11585.
TPaintCoreGammaTable TPaintCoreGammaTable::Create(float Gamma) {
  TPaintCoreGammaTable t;
  t.Values[0] = 0;
  t.Values[32768] = 32768;
  for (int i = 1; i < 32768; ++i)
    t.Values[i] = static_cast<uint16_t>(
        std::floor(static_cast<float>(std::exp(Gamma * std::log(i / 32768.0)) * 32768.0 + 0.5)));
  return t;
}

TColorRGB16 TPaintCoreColorTable::GetItem(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("Invalid TPaintCoreColorTable index " + std::to_string(Index));
  return FItems[size_t(Index)];
}

namespace {

// Fills the two segments low -> mid -> high; Convert turns three interpolated
// components into a colour.
template <class TTriple, class TConvert>
std::vector<TColorRGB16> BuildSegments(int32_t Count, const TTriple& Low, const TTriple& Mid, const TTriple& High,
                                       TConvert Convert) {
  // With half = round(Count / 2), entries 0..half run Low to Mid and entries half..Count-1 run Mid
  // to High, so entry half is written twice, both times as Mid. For Count 10 the first segment
  // steps by 1/5 and the second by 1/4. The bounds check stops writes to an empty table.
  std::vector<TColorRGB16> items(size_t(std::max(Count, 0)));
  const int32_t half = RoundI(Count / 2.0);
  const int32_t h = Count - half - 1;
  const auto segment = [&](const TTriple& A, const TTriple& B, int32_t N, int32_t First) {
    for (int32_t k = 0; k <= N; ++k) {
      const float t = N > 0 ? static_cast<float>(double(k) / N) : 0.0f;
      if (First + k < Count) items[size_t(First + k)] = Convert(A, B, t);
    }
  };
  segment(Low, Mid, half, 0);
  segment(Mid, High, h, half);
  return items;
}

struct TTriple {
  double V[3];
};

}  // namespace

void TPaintCoreColorTable::BuildRGB(const TColorRGB16& Color, const TPaintCoreBrushSettings& S) {
  const int32_t n = std::max({S.Color_VariationA, S.Color_VariationB, S.Color_VariationC});
  if (n < 1) return;
  // A widest variation of 50 gives 256 entries.
  const int32_t count = RoundI(n * 5.12);
  const int32_t channel[3] = {Color.R, Color.G, Color.B};
  const int32_t variation[3] = {S.Color_VariationA, S.Color_VariationB, S.Color_VariationC};
  TTriple low{}, mid{}, high{};
  for (int i = 0; i < 3; ++i) {
    // Unless the legacy flag is set, 327.68 turns a percentage into 16-bit units: R 16384 with
    // variation 10 gives low 13107 and high 19661. Legacy scales by the channel over 100, or by
    // the variation over 100 where the channel is 0.
    const float f = S.Color_VariationLegacy ? static_cast<float>((channel[i] ? channel[i] : variation[i]) / 100.0)
                                            : 327.68f;
    low.V[i] = std::clamp(RoundI(channel[i] - variation[i] * double(f)), 0, 32768);
    mid.V[i] = channel[i];
    high.V[i] = std::clamp(RoundI(channel[i] + variation[i] * double(f)), 0, 32768);
  }
  FItems = BuildSegments(count, low, mid, high, [](const TTriple& A, const TTriple& B, float T) {
    const auto c = [&](int I) { return static_cast<uint16_t>(RoundI(A.V[I] + (B.V[I] - A.V[I]) * T)); };
    // Components are kept as R, G, B, while TColorRGB16 is built blue first.
    return TColorRGB16{c(2), c(1), c(0)};
  });
}

void TPaintCoreColorTable::BuildHSL(const TColorHSL& Color, const TPaintCoreBrushSettings& S) {
  const int32_t n = std::max({S.Color_VariationA, S.Color_VariationB, S.Color_VariationC});
  if (n <= 0) return;
  const int32_t count = RoundI(n * 5.12);
  const double comp[3] = {Color.H, Color.S, Color.L};
  const int32_t variation[3] = {S.Color_VariationA, S.Color_VariationB, S.Color_VariationC};
  // Hue arrives in degrees, so 3.6 makes the variation a percentage of 360. Saturation and
  // lightness use 0.01, and every end is clamped rather than wrapped.
  const double factor[3] = {3.6, 0.01, 0.01};
  const double limit[3] = {360, 1, 1};
  TTriple low{}, mid{}, high{};
  for (int i = 0; i < 3; ++i) {
    const double f = S.Color_VariationLegacy ? static_cast<float>(comp[i] / 100.0) : factor[i];
    low.V[i] = std::clamp<double>(static_cast<float>(comp[i] - variation[i] * f), 0, limit[i]);
    mid.V[i] = comp[i];
    high.V[i] = std::clamp<double>(static_cast<float>(comp[i] + variation[i] * f), 0, limit[i]);
  }
  FItems = BuildSegments(count, low, mid, high, [](const TTriple& A, const TTriple& B, float T) {
    const auto c = [&](int I) { return static_cast<float>(A.V[I] + (B.V[I] - A.V[I]) * T); };
    // Hue returns to the 0..1 range for the conversion.
    return HSLToRGB16(static_cast<float>(c(0) / 360.0), c(1), c(2));
  });
}

void TPaintCoreColorTable::BuildColors(const std::vector<TColorRGB16>& Colors) {
  // An empty list keeps whatever table is already built.
  if (!Colors.empty()) FItems = Colors;
}

TColorRGBA16 PickColor(const TPaintCorePaintData& PaintData, int32_t X, int32_t Y) {
  // The sample radius is a quarter of the brush size, kept between 1 and 100: size 40 samples
  // radius 10.
  const int32_t r = std::min(100, std::max(1, PaintData.BrushSettings().Size_Size / 4));
  TColorRGBA16 color{0, 0, 0, 0};
  if (PaintData.Features().Contains(TPaintCoreFeature::PickupUnderlaying) &&
      PaintData.BrushSettings().General_PickupUnderlaying) {
    PickDocumentColor(PaintData.Document(), X, Y, r, color);
    return color;
  }
  TPixelLayer* layer = PaintData.Layer();
  // Otherwise only the painted layer is averaged, with the point floored into layer coordinates
  // and clamped to its edges.
  if (!layer || layer->Pixel()->Empty()) return color;
  TTesselBitmap* bitmap = layer->Pixel();
  const int32_t x = std::clamp(static_cast<int32_t>(std::floor(X - layer->Location().Left)), 0, bitmap->Width() - 1);
  const int32_t y = std::clamp(static_cast<int32_t>(std::floor(Y - layer->Location().Top)), 0, bitmap->Height() - 1);
  GetAverageColor(bitmap, x, y, r, color);
  return color;
}

void TPaintCoreColors::Initialize() {
  FClone = FRegistry->Get<TPaintCoreClone>();
  FResaturationGammaTable = TPaintCoreGammaTable::Create(1.5f);
  FBleedGammaTable = TPaintCoreGammaTable::Create(0.7f);
  FDryoutApply = false;
}

void TPaintCoreColors::Setup(const TPaintCorePaintSession& PaintSession, const TPaintCorePaintPoint& StartPoint) {
  FPaintSession = PaintSession;
  TPaintCorePaintData* data = PaintSession.PaintData;
  FBrushSettings = &data->BrushSettings();
  // These are widened first because SetupBleed and BuildVariation read the foreground.
  FForegroundColor = Widen(data->ForegroundColor());
  FBackgroundColor = Widen(data->BackgroundColor());
  SetupResaturation(StartPoint);
  SetupBleed();
  SetupDryout();
  // The table is cleared each stroke, so without variation Update falls back to the foreground.
  FColorTable.Clear();
  BuildVariation();
  FColor = FForegroundColor;
}

void TPaintCoreColors::BuildVariation() {
  TPaintCorePaintData* data = FPaintSession.PaintData;
  if (!FPaintSession.BrushType || !FPaintSession.BrushType->Features().Contains(TPaintCoreFeature::ColorVariation))
    return;
  const TPaintCoreBrushSettings& s = *FBrushSettings;
  const bool anyRange = s.Color_VariationA > 0 || s.Color_VariationB > 0 || s.Color_VariationC > 0;
  switch (s.Color_Variation) {
    case TPaintCoreColorVariation::HSL:
      if (anyRange) {
        TColorHSL hsl = RGB16ToHSL(FForegroundColor);
        // Hue is scaled to degrees for BuildHSL.
        hsl.H = static_cast<float>(hsl.H * 360.0);
        FColorTable.BuildHSL(hsl, s);
      }
      break;
    case TPaintCoreColorVariation::RGB:
      if (anyRange) FColorTable.BuildRGB(FForegroundColor, s);
      break;
    case TPaintCoreColorVariation::ColorSet:
      FColorTable.BuildColors(data->Settings().ColorSetData.Data());
      break;
    case TPaintCoreColorVariation::Gradient:
      FColorTable.BuildColors(data->Settings().GradientData.Data());
      break;
  }
  FColorTableRandom.Init(0, FColorTable.Count());
}

void TPaintCoreColors::SetupResaturation(const TPaintCorePaintPoint& StartPoint) {
  const TPaintCorePaintData* data = FPaintSession.PaintData;
  FResatEnabled = data->Features().Contains(TPaintCoreFeature::Resat);
  if (!FResatEnabled) return;
  // A controlled resaturation starts at 32768; otherwise the counter is (1 - Resat / 100) * 32768,
  // so Resat 25 gives 24576. The resaturation colour is picked once, at the start point.
  FResaturationCounter =
      FBrushSettings->Well_ResatController != TPaintCoreInputController::None
          ? 32768
          : static_cast<int32_t>(std::floor(static_cast<float>(32768 - FBrushSettings->Well_Resat / 100.0 * 32768)));
  FResaturationColor = PickColor(*data, StartPoint.XPos, StartPoint.YPos);
}

void TPaintCoreColors::SetupBleed() {
  FBleedEnabled = FPaintSession.PaintData->Features().Contains(TPaintCoreFeature::Bleed);
  FBleedColorValid = false;
  FBleedColor = FForegroundColor;
}

void TPaintCoreColors::SetupDryout() {
  // A dryout of 0 is written back as 1, and values of 3000 or more turn dryout off. A dryout of
  // 100 steps by 0.01, reaching zero after about 100 updates.
  if (FBrushSettings->Well_Dryout == 0) FBrushSettings->Well_Dryout = 1;
  FDryoutApply = FBrushSettings->Well_Dryout < 3000 && FPaintSession.BrushType &&
                 FPaintSession.BrushType->Features().Contains(TPaintCoreFeature::Dryout);
  if (FDryoutApply) {
    FDryoutValue = 1.0f;
    FDryoutStep = static_cast<float>(1.0 / FBrushSettings->Well_Dryout);
  }
}

void TPaintCoreColors::Update(const TPaintCorePaintPoint& CurrentPoint) {
  TPaintCorePaintData* data = FPaintSession.PaintData;
  if (FBrushSettings->Color_Clone && data->Features().Contains(TPaintCoreFeature::CloneColor) && FClone) {
    const TFloatRect& loc = data->Layer()->Location();
    // The point is moved into painted-layer coordinates and rounded for the clone getters.
    const TPoint at{RoundI(CurrentPoint.XPos - loc.Left), RoundI(CurrentPoint.YPos - loc.Top)};
    // Colours-only composites the source over the background colour.
    if (FBrushSettings->Color_CloneMethod == TPaintCoreCloneColorMethod::ColorsOnly) {
      FColor = FBackgroundColor;
      FClone->GetPixelRGB(at.X, at.Y, FColor);
    } else {
      // The source RGB replaces the colour and its alpha scales the opacity: alpha 16384 turns 200
      // into 100. A false answer leaves alpha 0, so opacity becomes 0.
      TColorRGBA16 c{0, 0, 0, 0};
      FClone->GetPixelRGBA(at.X, at.Y, c);
      FColor = TColorRGB16{c.B, c.G, c.R};
      data->SetOpacity(static_cast<uint16_t>(RoundI(data->Opacity() * (c.A / 32768.0))));
    }
  } else if (FColorTable.Count() > 0) {
    FColor = FColorTable.GetItem(FColorTableRandom.Value());
  } else {
    FColor = FForegroundColor;
  }
  // Each later step works on the colour or opacity left by the step before.
  UpdateResaturation();
  UpdateBleed(CurrentPoint);
  UpdateDryout();
}

void TPaintCoreColors::UpdateResaturation() {
  // The weight is the gamma 1.5 value of the counter, so the picked colour is merged strongly at
  // first and then fades. Each update lowers the counter by the widened value of Resat / 2, using
  // at least 1.
  if (!FResatEnabled || FBrushSettings->Well_Resat >= 100 || FResaturationCounter <= 0) return;
  const uint16_t g = FResaturationGammaTable.Values[size_t(std::min(FResaturationCounter, 32768))];
  if (FResaturationColor.A != 0) BaseMergeKernels().MergeRGBA16ToRGB16(&FResaturationColor, &FColor, g, nullptr);
  FResaturationCounter -= Channel8To16Table[std::max(1, FBrushSettings->Well_Resat / 2)];
}

void TPaintCoreColors::UpdateBleed(const TPaintCorePaintPoint& CurrentPoint) {
  if (!FBleedEnabled || FBrushSettings->Well_Bleed == 0) return;
  const TPaintCoreMergeKernels& k = BaseMergeKernels();
  TColorRGBA16 P = PickColor(*FPaintSession.PaintData, CurrentPoint.XPos, CurrentPoint.YPos);
  // Well_Bleed is turned into 16-bit units, capped at 32768, then reshaped by the gamma 0.7 table.
  const uint16_t g = FBleedGammaTable.Values[size_t(std::min(RoundI(FBrushSettings->Well_Bleed * 326.39), 32768))];
  // The first update merges the pick into FColor and keeps the result as the bleed colour. Later,
  // a pick with alpha is mixed into the old bleed colour at the fixed weight 16448, that mix is
  // merged into FColor, and the pick becomes the bleed colour. A transparent pick is merged into
  // the bleed colour, which then swaps with FColor.
  if (!FBleedColorValid) {
    k.MergeRGBA16ToRGB16(&P, &FColor, g, nullptr);
    FBleedColor = FColor;
    FBleedColorValid = true;
  } else if (P.A > 0) {
    TColorRGB16 T = FBleedColor;
    k.MergeRGBA16ToRGB16(&P, &T, 16448, nullptr);
    k.MergeRGB16ToRGB16(&T, &FColor, g, nullptr);
    FBleedColor = TColorRGB16{P.B, P.G, P.R};
  } else {
    k.MergeRGBA16ToRGB16(&P, &FBleedColor, 16448, nullptr);
    std::swap(FColor, FBleedColor);
    k.MergeRGBA16ToRGB16(&P, &FBleedColor, g, nullptr);
  }
}

void TPaintCoreColors::UpdateDryout() {
  if (!FDryoutApply) return;
  TPaintCorePaintData* data = FPaintSession.PaintData;
  // Each update multiplies the current opacity by the dryout value, then lowers the value by one
  // step, stopping at zero.
  data->SetOpacity(static_cast<uint16_t>(RoundI(data->Opacity() * double(FDryoutValue))));
  FDryoutValue = static_cast<float>(double(FDryoutValue) - FDryoutStep);
  if (FDryoutValue < 0) FDryoutValue = 0;
}

}  // namespace velvorin
