/*
 * Turns the brush tool's stream of pen points into paint-core calls. The base interpolator starts
 * and stops the repainter, and records each input through the events item helper before painting
 * it. The freehand interpolator optionally smooths points with a Gaussian-weighted history and
 * joins them with cubic Bézier segments, holding back the segment to the newest point until the
 * next point or the stop. The line interpolator paints nothing until the stop, then rasterises one
 * straight line and repaints once. The airbrush interpolator paints at most one spaced point per
 * millisecond. Positions travel as fixed-point values, 65536 to a pixel, and as float working
 * copies.
 */
#include "tools/painting/brush/Interpolator.h"

#include <algorithm>
#include <cmath>

#include "document/DocumentData.h"
#include "paintcore/BrushOperators.h"
#include "paintcore/PaintCore.h"
#include "services/Common.h"
#include "services/interfaces/Preferences.h"
#include "tools/painting/Steps.h"
#include "tools/painting/brush/BrushVariant.h"

namespace velvorin {

namespace {

// A product or sum formed in double precision and stored as a Single.
inline float F(double V) { return static_cast<float>(V); }

TFloatPoint Sub(const TFloatPoint& A, const TFloatPoint& B) { return {F(double(A.X) - B.X), F(double(A.Y) - B.Y)}; }
TFloatPoint Add(const TFloatPoint& A, const TFloatPoint& B) { return {F(double(A.X) + B.X), F(double(A.Y) + B.Y)}; }
TFloatPoint Mul(const TFloatPoint& A, double K) { return {F(A.X * K), F(A.Y * K)}; }
bool IsZero(const TFloatPoint& P) { return P.X == 0 && P.Y == 0; }
float Distance(const TFloatPoint& A, const TFloatPoint& B) {
  const double dx = double(A.X) - B.X, dy = double(A.Y) - B.Y;
  return F(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

TBrushToolInterpolator::TBrushToolInterpolator(IPaintCore* PaintCore, TBrushToolBrushVariant* BrushVariant,
                                               TPaintingToolRepainter* Repainter,
                                               std::shared_ptr<IPreferences> Preferences)
    : FEventsItemHelper(BrushVariant),
      FPaintCore(PaintCore),
      FBrushVariant(BrushVariant),
      FRepainter(Repainter),
      FPreferences(std::move(Preferences)) {}

// The variant's settings with a repaint callback that repaints each area as soon as the paint core
// reports it; the line interpolator replaces this to collect areas instead.
TPaintCorePaintSettings TBrushToolInterpolator::GetPaintSettings(TDocumentData* Document) {
  TPaintCorePaintSettings settings = FBrushVariant->GetPaintSettings(Document);
  settings.RepaintDocument = RepainterCallback();
  return settings;
}

TPaintCorePaintSettingsRepaintDocument TBrushToolInterpolator::RepainterCallback() {
  // Captures the repainter pointer, not this, so the repainter must outlive every settings copy
  // that holds the callback.
  return [Repainter = FRepainter](TPaintCorePaintSettingsRepaintAxis Axis, const TRect& Area) {
    Repainter->RepaintDocument(Axis, Area);
  };
}

// Only the repainter starts here; each subclass starts painting itself once its settings are
// known.
void TBrushToolInterpolator::StartPoint(TDocumentData* Document, const TBrushToolPointData&, TToolMouseEventSource,
                                        float) {
  FRepainter->Start(Document);
}

void TBrushToolInterpolator::StopPoint(const TBrushToolPointData&) { FRepainter->Stop(); }

void TBrushToolInterpolator::Paint(const TPaintCorePaintInput& Input) {
  // Recording comes first, so the recorded stroke holds every input that was painted.
  FEventsItemHelper.Insert(Input);
  FPaintCore->PaintTo(Input);
}

void TBrushToolInterpolator::Finish(const TBrushToolPointData& Data) {
  // The last input is recorded, then painting stops, then the repainter stops. The qualified call
  // runs only the base StopPoint; the freehand StopPoint itself calls Finish.
  RunAllSteps([&] { FEventsItemHelper.Add(Data.Input); }, [&] { FPaintCore->StopPainting(Data.Input); },
              [&] { TBrushToolInterpolator::StopPoint(Data); });
}

TPointDataF TPointDataF::Create(const TBrushToolPointData& Data) {
  // Fixed values are divided by 65536: an X of 98304 becomes 1.5.
  constexpr double k = 1.0 / 65536;
  const TPaintCorePaintInput& in = Data.Input;
  return TPointDataF{Data.Timestamp, TFloatPoint{F(in.XPosition * k), F(in.YPosition * k)}, F(in.Pressure * k),
                     F(in.Direction * k), F(in.Speed * k)};
}

TBrushToolPointData TPointDataF::ToPointData() const {
  // Rounds to the nearest fixed value, so 1.5 turns back into 98304.
  const auto fixed = [](float V) { return static_cast<TPaintCoreFixed>(std::nearbyint(double(V) * 65536)); };
  TBrushToolPointData data;
  data.Timestamp = Timestamp;
  data.Input = InitPaintInput(TPaintCorePaintSpacing::Default, fixed(Position.X), fixed(Position.Y), fixed(Pressure),
                              fixed(Direction), fixed(Speed));
  return data;
}

float TLineF::Length() const { return Distance(P1, P2); }

// Keeps P1 and the direction and scales P2 to length L: (0,0)-(3,4) at L 10 becomes (0,0)-(6,8).
// An empty line stays as it is, which avoids dividing by a zero length.
void TLineF::SetLength(float L) {
  if (IsEmpty()) return;
  const float length = Length();
  P2 = Add(P1, TFloatPoint{F(Dx() / double(length) * L), F(Dy() / double(length) * L)});
}

// Solves P1 + s·(P2 − P1) = Other.P1 + u·(Other.P2 − Other.P1). Parallel lines (a zero or NaN
// denominator) give None and leave Point alone. Otherwise Point is the crossing of the infinite
// lines, and the result is Bounded only when both s and u lie in 0..1. For (0,0)-(2,0) against
// (1,−1)-(1,1), den is 4, s and u are 0.5, and Point is (1,0).
TLineF::TIntersection TLineF::Intersect(const TLineF& Other, TFloatPoint& Point) const {
  const TFloatPoint a = Sub(P2, P1), b = Sub(Other.P1, Other.P2), c = Sub(P1, Other.P1);
  const float den = F(double(a.Y) * b.X - double(a.X) * b.Y);
  if (den == 0 || std::isnan(den)) return TIntersection::None;
  const float s = F((double(b.Y) * c.X - double(b.X) * c.Y) / den);
  Point = Add(P1, Mul(a, s));
  if (s < 0 || s > 1) return TIntersection::Unbounded;
  const float u = F((double(a.X) * c.Y - double(a.Y) * c.X) / den);
  return u < 0 || u > 1 ? TIntersection::Unbounded : TIntersection::Bounded;
}

bool TBrushToolInterpolatorFreehand::ShouldSmooth(TToolMouseEventSource Source) const {
  // Smoothing is on by default and applies to both mouse and tablet, unless the preference limits
  // it to the mouse.
  if (!FPreferences->GetValueAs<bool>(TPreferencesEntry::BrushSmoothing, true)) return false;
  const auto smoothFor = FPreferences->GetValueAs<TBrushInterpolatorSmoothFor>(
      TPreferencesEntry::BrushSmoothingFor, TBrushInterpolatorSmoothFor::MouseAndTablet);
  return !(smoothFor == TBrushInterpolatorSmoothFor::MouseOnly && Source == TToolMouseEventSource::Tablet);
}

void TBrushToolInterpolatorFreehand::StartPoint(TDocumentData* Document, const TBrushToolPointData& Data,
                                                TToolMouseEventSource Source, float Scale) {
  TBrushToolInterpolator::StartPoint(Document, Data, Source, Scale);
  FSmoothing = ShouldSmooth(Source);
  FSmoothingDistance = FBrushVariant->GetInput().Smoothing;
  // The smoothing distance is divided by the view scale: 30 at scale 2 gives 15 document units,
  // and a scale of zero or less counts as 1.
  FEffectiveSmoothingDistance = F(FSmoothingDistance * (1.0 / (Scale > 0 ? Scale : 1.0f)));
  FPreviousPointData = TPointDataF::Create(Data);
  FLatestPointData = FPreviousPointData;
  FHaveTangent = false;
  FPreviousTangent = TFloatPoint{};
  // The history starts with three copies of the start point at zero distance, so the first
  // averages lean toward the start.
  FPointHistory.assign(3, FPreviousPointData);
  FDistanceHistory.assign(3, 0.0f);
  const TPaintCorePaintSettings settings = GetPaintSettings(Document);
  // The tail look is fixed for the whole stroke.
  FTailLook = TailLook(settings);
  // Recording is initialised with the same settings and first input that start painting.
  FEventsItemHelper.Init(settings, Data.Input);
  FPaintCore->StartPainting(settings, Data.Input);
}

void TBrushToolInterpolatorFreehand::PaintToPoint(const TBrushToolPointData& Data) {
  // Points marked Ignore skip smoothing and are painted as they come.
  if (Data.Input.Spacing == TPaintCorePaintSpacing::Ignore) {
    Paint(Data.Input);
    return;
  }
  PaintSmoothed(TPointDataF::Create(Data));
}

void TBrushToolInterpolatorFreehand::Average(TPointDataF& P) {
  const TFloatPoint reference = FPointHistory.empty() ? FPreviousPointData.Position : FPointHistory.back().Position;
  // Each history entry stores its distance from the entry before it.
  FDistanceHistory.push_back(Distance(reference, P.Position));
  FPointHistory.push_back(P);
  if (FPointHistory.size() <= 3) return;
  // sigma is a third of the effective distance: 15 gives 5.
  const float sigma = F(FEffectiveSmoothingDistance / 3.0);
  const float w0 = F(1.0 / (std::sqrt(2.0 * M_PI) * sigma));
  const float sigma2 = F(double(sigma) * sigma);
  float x = 0, y = 0, pressure = 0, direction = 0, speed = 0, total = 0, running = 0, baseRate = 0;
  const size_t newest = FPointHistory.size() - 1;
  // Walks from newest to oldest, summing distances along the path, and weights each entry by a
  // Gaussian of that running distance. Weight therefore falls with the distance travelled, not
  // with the number of points.
  for (size_t n = 0; n <= newest; ++n) {
    const size_t i = newest - n;
    const TPointDataF& e = FPointHistory[i];
    float d = FDistanceHistory[i];
    if (i != newest) {
      const float g = F(double(e.Pressure) - FPointHistory[i + 1].Pressure);
      // Where an older entry had higher pressure than the next newer one, its distance is
      // stretched, more so the lower its pressure, so points from before a pen lift pull less on
      // the average.
      if (g > 0) d = F(d + double(g) * F(TailAggressiveness * 40.0) * F(1.0 - e.Pressure) * 3.0 * sigma);
    }
    float rate = 0;
    if (sigma2 != 0) {
      running = F(double(running) + d);
      rate = F(w0 * std::exp(-(double(running) * running) / (2.0 * sigma2)));
    }
    if (i == newest) {
      baseRate = rate;
    } else if (baseRate / rate > 100) {
      break;
    }
    total = F(double(total) + rate);
    x = F(x + double(rate) * e.Position.X);
    y = F(y + double(rate) * e.Position.Y);
    pressure = F(pressure + double(rate) * e.Pressure);
    direction = F(direction + double(rate) * e.Direction);
    speed = F(speed + double(rate) * e.Speed);
  }
  // Applied whenever there was weight, also for points on the document's x = 0 or
  // y = 0 lines (a zero coordinate is a real position, not a missing average).
  if (total == 0) return;
  P.Position = TFloatPoint{F(x / double(total)), F(y / double(total))};
  P.Pressure = F(pressure / double(total));
  P.Direction = F(direction / double(total));
  P.Speed = F(speed / double(total));
  // The averaged point replaces its raw entry, so later averages build on smoothed positions.
  FPointHistory.back() = P;
}

TFloatPoint TBrushToolInterpolatorFreehand::Tangent(const TPointDataF& From, const TPointDataF& To) {
  // The timestamp difference is at least 1, so equal timestamps never divide by zero: moving from
  // (0,0) to (10,0) over 5 timestamp units gives (2,0).
  const uint32_t dt = std::max<uint32_t>(1, To.Timestamp - From.Timestamp);
  return Mul(Sub(To.Position, From.Position), 1.0 / dt);
}

void TBrushToolInterpolatorFreehand::PaintSmoothed(TPointDataF P) {
  FLatestPointData = P;
  // Points at the previous position, or with a NaN distance, are dropped, but FLatestPointData
  // still follows the pen for the held-back preview.
  if (!(Distance(P.Position, FPreviousPointData.Position) > 0)) return;
  if (FSmoothing && FSmoothingDistance > 0) Average(P);
  if (FSmoothing) {
    if (!FHaveTangent) {
      // The first moved point only sets a tangent; nothing is painted until the next one.
      FHaveTangent = true;
      FPreviousTangent = Tangent(FPreviousPointData, P);
    } else {
      // The tangent at the previous point is taken across it, from the older point to the new one.
      const TFloatPoint t = Tangent(FOlderPointData, P);
      if (IsZero(t) || IsZero(FPreviousTangent)) {
        PaintPoint(P);
      } else {
        // Paints from the older point to the previous one; the part up to the new point waits
        // until the next point supplies its tangent.
        PaintSegment(FOlderPointData, FPreviousPointData, FPreviousTangent, t);
      }
      FPreviousTangent = t;
    }
    FOlderPointData = FPreviousPointData;
  } else {
    PaintPoint(P);
  }
  FPreviousPointData = P;
}

void TBrushToolInterpolatorFreehand::Segment(const TPointDataF& A, const TPointDataF& B, const TFloatPoint& TA,
                                             const TFloatPoint& TB, const TSampleSink& Sink) {
  if (IsZero(TA) || IsZero(TB)) return;
  // Control points: the handles a1 and b1 lie one tangent ahead of A and one tangent behind B. If
  // the line between them crosses AB, each control sits half the chord length along its tangent.
  // Otherwise the tangent lines' crossing is used when it exists and its absolute coordinates sum
  // to at most 1000000; failing that, both controls take the chord's midpoint.
  const TFloatPoint a1 = Add(A.Position, TA), b1 = Sub(B.Position, TB);
  TLineF sa{A.Position, a1}, sb{B.Position, b1};
  const TLineF sc{a1, b1}, sab{A.Position, B.Position};
  TFloatPoint c1, c2, crossing;
  if (sc.Intersect(sab, crossing) == TLineF::TIntersection::Bounded) {
    const float half = F(sab.Length() / 2.0);
    sa.SetLength(half);
    sb.SetLength(half);
    c1 = sa.P2;
    c2 = sb.P2;
  } else if (sa.Intersect(sb, crossing) != TLineF::TIntersection::None &&
             F(std::fabs(crossing.X) + double(std::fabs(crossing.Y))) <= 1000000) {
    c1 = c2 = crossing;
  } else {
    c1 = c2 = Mul(Add(A.Position, B.Position), 0.5);
  }
  float la = Distance(TFloatPoint{}, TA), lb = Distance(TFloatPoint{}, TB);
  if (la == 0 || lb == 0) la = lb = 1e-6f;
  // r is the shorter tangent's length over the longer one's, at least 0.5. k is 0.8 for r up to
  // 0.8 and falls to 0.64 at r 1.
  float r = std::min(F(lb / double(la)), F(la / double(lb)));
  r = std::max(r, 0.5f);
  const float k = F(0.8 * (1.0 - std::max(double(r) - 0.8, 0.0)));
  TFloatPoint qa, qb;
  const auto mix = [](const TFloatPoint& P, const TFloatPoint& C, float K) {
    return Add(Mul(P, 1.0 - K), Mul(C, K));
  };
  const float k2 = F(double(k) * r);
  // The end with the longer tangent moves k of the way to its control, the other end k·r: at r
  // 0.5, these are 0.8 and 0.4.
  if (la > lb) {
    qa = mix(A.Position, c1, k);
    qb = mix(B.Position, c2, k2);
  } else {
    qb = mix(B.Position, c2, k);
    qa = mix(A.Position, c1, k2);
  }
  Curve(A, B, qa, qb, Sink);
}

void TBrushToolInterpolatorFreehand::Curve(const TPointDataF& A, const TPointDataF& B, const TFloatPoint& QA,
                                           const TFloatPoint& QB, const TSampleSink& Sink) {
  // Every sample copies A's timestamp, pressure, direction and speed; only the position follows
  // the curve.
  TPointDataF sample = A;
  // Steps of 0.05 give about 21 samples. Float sums may miss t = 1 exactly, and the check after
  // the loop covers that.
  for (float t = 0.0f; t <= 1.0f; t = F(double(t) + 0.05)) {
    const double tt = std::clamp(t, 0.0f, 1.0f), u = 1.0 - tt;
    const auto at = [&](float PA, float QAv, float QBv, float PB) {
      return F(u * u * u * PA + 3 * u * u * tt * QAv + 3 * u * tt * tt * QBv + tt * tt * tt * PB);
    };
    const TFloatPoint position{at(A.Position.X, QA.X, QB.X, B.Position.X), at(A.Position.Y, QA.Y, QB.Y, B.Position.Y)};
    // A sample at the same position as the one before it is skipped.
    if (position == sample.Position) continue;
    sample.Position = position;
    Sink(sample);
  }
  if (!(sample.Position == B.Position)) Sink(B);
}

std::vector<TFloatPoint> TBrushToolInterpolatorFreehand::HeldBackPath() const {
  // The curve StopPoint would paint for a Stop at the pen's latest point.
  if (!FSmoothing || !FHaveTangent) return {};
  // The path starts at the older point, where the pending curve begins.
  std::vector<TFloatPoint> path{FOlderPointData.Position};
  const TPointDataF& pen = FLatestPointData;
  Segment(FOlderPointData, pen, FPreviousTangent, Tangent(FOlderPointData, pen),
          [&path](const TPointDataF& P) { path.push_back(P.Position); });
  if (!(path.back() == pen.Position)) path.push_back(pen.Position);
  // Fewer than two points make no visible path.
  if (path.size() < 2) return {};
  return path;
}

TPaintingToolTail TBrushToolInterpolatorFreehand::TailLook(const TPaintCorePaintSettings& Settings) const {
  const TPaintCoreBrushSettings& b = Settings.BrushSettings;
  const TPaintCore* engine = InitializedPaintCore(FPaintCore);
  const TPaintCoreBrushType* type = engine ? engine->BrushOperators().GetType(b.General_BrushType) : nullptr;
  const bool method = type && type->Features().Contains(TPaintCoreFeature::Method);
  const TPaintCoreMethod m = b.General_BrushMethod;
  // Clone colour, and the eraser, smear, clone and warp methods, get no tail.
  if (b.Color_Clone || (method && (m == PaintCoreMethodID::Eraser || m == PaintCoreMethodID::Smear ||
                                   m == PaintCoreMethodID::Clone || m == PaintCoreMethodID::Warp)))
    return {};
  const TColorRGB8 c = Settings.ForegroundColor;
  // Opacity 0..100 maps to alpha 0..255: 50 gives 128, and larger values stop at 255.
  const uint32_t alpha = std::min<uint32_t>(255, static_cast<uint32_t>(std::lround(b.Opacity_Opacity * 2.55)));
  // Packs alpha and colour as 0xAARRGGBB: alpha 128 with red (255, 0, 0) gives 0x80FF0000.
  return TPaintingToolTail{{}, float(b.Size_Size), alpha << 24 | uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B};
}

void TBrushToolInterpolatorFreehand::ShowHeldBack() {
  TPaintingToolTail tail = FTailLook;
  // A tail without width gets no path, and an empty path clears the tail.
  if (tail.Width > 0) tail.Path = HeldBackPath();
  if (tail.Path.empty()) tail = {};
  FRepainter->ShowTail(std::move(tail));
}

void TBrushToolInterpolatorFreehand::StopPoint(const TBrushToolPointData& Data) {
  RunAllSteps(
      [&] {
        // Nothing is pending when smoothing is off or no tangent has been set.
        if (!FSmoothing || !FHaveTangent) return;
        FHaveTangent = false;
        // The stop point ends the held-back segment, so the stroke reaches the point where the pen
        // lifted.
        FPreviousPointData = TPointDataF::Create(Data);
        const TFloatPoint t = Tangent(FOlderPointData, FPreviousPointData);
        PaintSegment(FOlderPointData, FPreviousPointData, FPreviousTangent, t);
      },
      [&] { Finish(Data); });
}

float CalculateLineDirection(const TPaintCorePaintInput& Start, const TPaintCorePaintInput& Stop) {
  // Rounds a fixed position to a pixel, with halves going down: 1.5 px (98304) gives 1.
  const auto pixel = [](TPaintCoreFixed V) { return (V + 32767) / 65536; };
  const int32_t dx = pixel(Stop.XPosition) - pixel(Start.XPosition);
  const int32_t dy = pixel(Stop.YPosition) - pixel(Start.YPosition);
  float angle = 0;
  // Lines of 7 px or less, and lines for which CalcAngle gives no angle, get direction 0.
  if (std::sqrt(double(dx) * dx + double(dy) * dy) > 7.0 && CalcAngle(dx, dy, angle)) return angle;
  return 0;
}

TPaintCorePaintSettings TBrushToolInterpolatorLine::GetPaintSettings(TDocumentData* Document) {
  TPaintCorePaintSettings settings = FBrushVariant->GetPaintSettings(Document);
  // Collects one bounding rectangle per axis instead of repainting, so StopPoint can repaint the
  // whole line once.
  settings.RepaintDocument = [this](TPaintCorePaintSettingsRepaintAxis Axis, const TRect& Area) {
    TRect& stored = FRepaintAreas[Axis];
    stored = stored.IsEmpty() ? Area
                              : TRect{std::min(stored.Left, Area.Left), std::min(stored.Top, Area.Top),
                                      std::max(stored.Right, Area.Right), std::max(stored.Bottom, Area.Bottom)};
  };
  return settings;
}

void TBrushToolInterpolatorLine::StartPoint(TDocumentData* Document, const TBrushToolPointData& Data,
                                            TToolMouseEventSource Source, float Scale) {
  TBrushToolInterpolator::StartPoint(Document, Data, Source, Scale);
  FRepaintAreas.clear();
  FDocument = Document;
  // Only the start is kept; the line is painted at the stop.
  FStartPoint = Data.Input;
}

// Bresenham's line from the start pixel to the stop pixel: the start pixel is not plotted, the
// stop pixel is. Each sample takes the stop's input, the start's direction and a speed of 1.0 in
// fixed point. From (0,0) to (3,1) it plots (1,0), (2,1) and (3,1).
void TBrushToolInterpolatorLine::DrawLine(const TPaintCorePaintInput& Start, const TPaintCorePaintInput& Stop) {
  const auto pixel = [](TPaintCoreFixed V) { return (V + 32767) / 65536; };
  int32_t x = pixel(Start.XPosition), y = pixel(Start.YPosition);
  const int32_t x1 = pixel(Stop.XPosition), y1 = pixel(Stop.YPosition);
  const int32_t dx = std::abs(x1 - x), dy = std::abs(y1 - y);
  if (dx == 0 && dy == 0) return;
  const int32_t sx = x1 >= x ? 1 : -1, sy = y1 >= y ? 1 : -1;
  const auto plot = [&] {
    TPaintCorePaintInput sample = Stop;
    sample.XPosition = x * 65536;
    sample.YPosition = y * 65536;
    sample.Direction = FStartPoint.Direction;
    sample.Speed = 65536;
    Paint(sample);
  };
  // Steps along x when the line is wider than it is tall, along y otherwise.
  if (2 * dx > 2 * dy) {
    int32_t error = 2 * dy - dx;
    while (x != x1) {
      if (error >= 0) {
        y += sy;
        error -= 2 * dx;
      }
      x += sx;
      error += 2 * dy;
      plot();
    }
  } else {
    int32_t error = 2 * dx - dy;
    while (y != y1) {
      if (error >= 0) {
        x += sx;
        error -= 2 * dy;
      }
      y += sy;
      error += 2 * dx;
      plot();
    }
  }
}

void TBrushToolInterpolatorLine::StopPoint(const TBrushToolPointData& Data) {
  RunAllSteps(
      [&] {
        // The angle between the two end points becomes the direction of every sample.
        FStartPoint.Direction =
            static_cast<TPaintCoreFixed>(std::nearbyint(CalculateLineDirection(FStartPoint, Data.Input) * 65536.0));
        // Painting starts only now, from the stored start input, with settings fetched at release.
        const TPaintCorePaintSettings settings = GetPaintSettings(FDocument);
        FEventsItemHelper.Init(settings, FStartPoint);
        FPaintCore->StartPainting(settings, FStartPoint);
        DrawLine(FStartPoint, Data.Input);
      },
      [&] { FEventsItemHelper.Add(Data.Input); }, [&] { FPaintCore->StopPainting(Data.Input); },
      [&] {
        // The line is repainted once, after it was painted whole.
        for (const auto& [axis, area] : FRepaintAreas) FRepainter->RepaintDocument(axis, area);
        FRepaintAreas.clear();
      },
      [&] { TBrushToolInterpolator::StopPoint(Data); });
}

void TBrushToolInterpolatorAirbrush::StartPoint(TDocumentData* Document, const TBrushToolPointData& Data,
                                                TToolMouseEventSource Source, float Scale) {
  TBrushToolInterpolator::StartPoint(Document, Data, Source, Scale);
  const TPaintCorePaintSettings settings = GetPaintSettings(Document);
  // Recording and painting start at the press, as in freehand.
  FEventsItemHelper.Init(settings, Data.Input);
  FPaintCore->StartPainting(settings, Data.Input);
}

bool TBrushToolInterpolatorAirbrush::CanPaint(const TPaintCorePaintInput& Input) {
  // Inputs marked Ignore always pass and do not touch the stopwatch.
  if (Input.Spacing == TPaintCorePaintSpacing::Ignore) return true;
  const auto now = std::chrono::steady_clock::now();
  // Spaced inputs arriving within 1 ms of the last accepted one are dropped; only accepted inputs
  // restart the stopwatch.
  if (FStopwatch && now - *FStopwatch < std::chrono::milliseconds(1)) return false;
  FStopwatch = now;
  return true;
}

void TBrushToolInterpolatorAirbrush::PaintToPoint(const TBrushToolPointData& Data) {
  if (CanPaint(Data.Input)) Paint(Data.Input);
}

}  // namespace velvorin
