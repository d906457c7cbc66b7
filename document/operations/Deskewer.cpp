/*
 * Estimates the skew of a document's content and rotates it straight. A greyscale rendering on
 * white is optionally thresholded with Otsu's method. A Hough vote in tenths of a degree over the
 * lower edges of dark shapes then finds the strongest lines, and the mean of their angles, rounded
 * to whole degrees, drives a free rotation by the opposite angle. Progress counts image rows for
 * the passes and then adds the rotator's percent.
 */
#include "document/operations/Deskewer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/operations/FreeRotator.h"
#include "document/operations/GeometryHelper.h"
#include "document/operations/Renderer.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace {

constexpr int32_t MaxSkew = 90;

void Step(TProcessProgress* Progress) {
  if (Progress) Progress->Step();
}

// Row Y of Area's columns (rows below the last read as the last); pixels outside the
// bitmap read 0, dark.
void ReadAreaRow(TTesselBitmap& Gray, const TRect& Area, int32_t Y, std::vector<uint8_t>& Row) {
  // Cleared first, so columns beyond the bitmap stay 0, and so does the whole row when Y is above
  // it.
  std::fill(Row.begin(), Row.end(), uint8_t(0));
  // Clamping lets the vote loop read the row below the last one without leaving the bitmap.
  Y = std::min(Y, Gray.Height() - 1);
  if (Y < 0) return;
  const int32_t x1 = std::max(Area.Left, 0), x2 = std::min(Area.Right, Gray.Width());
  if (x1 < x2) TTesselBitmapHelper::ReadHorzLine(Gray, x1, Y, x2 - x1, Row.data() + (x1 - Area.Left));
}

}  // namespace

uint8_t TDocumentDataDeskewer::ApplyOtsuThreshold(TTesselBitmap& Gray, TProcessProgress* Progress) {
  const int32_t w = Gray.Width(), h = Gray.Height();
  std::vector<uint8_t> row(size_t(std::max(w, 0)));
  std::array<int64_t, 256> counts{};
  for (int32_t y = 0; y < h; ++y) {
    TTesselBitmapHelper::ReadHorzLine(Gray, 0, y, w, row.data());
    for (uint8_t v : row) ++counts[v];
    Step(Progress);
  }
  std::array<float, 256> p{};
  const float total = float(double(w) * double(h));
  float meanTotal = 0;
  for (int v = 0; v < 256; ++v) {
    p[size_t(v)] = total > 0 ? float(counts[size_t(v)]) / total : 0.0f;
    // Grey levels are weighted as v + 1 here and in the running mean below, so both are on the
    // same scale.
    meanTotal += float(v + 1) * p[size_t(v)];
  }
  uint8_t threshold = 0;
  float best = 0, weight = 0, mean = 0;
  for (int t = 0; t < 256; ++t) {
    if (t > 0) {
      weight += p[size_t(t - 1)];
      mean += float(t) * p[size_t(t - 1)];
    }
    // This is the between-class variance for a split at t. It is zero when either class is empty,
    // so such splits never win.
    const float spread = weight * (1.0f - weight);
    float s = 0;
    if (spread > 0) {
      const float between = meanTotal * weight - mean;
      s = between * between / spread;
    }
    if (s > best) {
      best = s;
      threshold = uint8_t(t);
    }
  }
  for (int32_t y = 0; y < h; ++y) {
    TTesselBitmapHelper::ReadHorzLine(Gray, 0, y, w, row.data());
    for (uint8_t& v : row) v = v >= threshold ? 255 : 0;
    TTesselBitmapHelper::WriteHorzLine(Gray, 0, y, w, row.data());
    Step(Progress);
  }
  return threshold;
}

TDocumentDataDeskewer::TLines TDocumentDataDeskewer::FindLines(TTesselBitmap& Gray, const TRect& Area,
                                                               int32_t MaxAngle, int32_t Threshold,
                                                               TProcessProgress* Progress) {
  TLines lines{};
  const int32_t wa = Area.Width(), ha = Area.Height();
  // Ten angles per degree on each side: MaxAngle 5 gives n 100, from -5.0 to 4.9 degrees.
  const int32_t n = 20 * MaxAngle;
  if (wa <= 0 || ha <= 0 || n <= 0) return lines;
  const size_t steps = size_t(n);
  std::vector<float> alpha(steps), cosines(steps), sines(steps);
  for (int32_t i = 0; i < n; ++i) {
    alpha[size_t(i)] = float(-MaxAngle + i * 0.1);
    const float r = float(double(alpha[size_t(i)]) * std::numbers::pi / 180.0);
    cosines[size_t(i)] = float(std::cos(double(r)));
    sines[size_t(i)] = float(std::sin(double(r)));
  }
  // Distances are shifted by d0 = -wa, so cell = trunc(d + wa); votes whose cell falls outside
  // 2·(wa + ha) are dropped.
  const int64_t distances = (int64_t(wa) + ha) * 2;
  const float d0 = -float(wa);
  std::vector<uint32_t> votes(size_t(distances * n), 0);
  const size_t width = size_t(wa);
  std::vector<uint8_t> upper(width), lower(width);
  for (int32_t y = 0; y < ha; ++y) {
    ReadAreaRow(Gray, Area, Area.Top + y, upper);
    ReadAreaRow(Gray, Area, Area.Top + y + 1, lower);
    for (int32_t x = 0; x < wa; ++x) {
      // Only a dark pixel with a light pixel below it votes.
      if (upper[size_t(x)] >= Threshold || lower[size_t(x)] < Threshold) continue;
      for (int32_t i = 0; i < n; ++i) {
        const float d = float(y) * cosines[size_t(i)] - float(x) * sines[size_t(i)];
        const int64_t cell = int64_t(std::trunc(d - d0));
        // Votes are stored distance-major: cell c and angle i share slot c·n + i.
        if (cell >= 0 && cell < distances) ++votes[size_t(cell * n + i)];
      }
    }
    Step(Progress);
  }
  for (size_t index = 0; index < votes.size(); ++index) {
    const int32_t count = int32_t(std::min<uint32_t>(votes[index], INT32_MAX));
    // lines stays sorted by count, largest first. A slot beating the last entry replaces it and
    // moves up, with ties keeping earlier slots ahead.
    if (count <= lines.back().Count) continue;
    lines.back() = TLine{count, int32_t(index), 0, 0};
    for (size_t k = lines.size() - 1; k > 0 && lines[k - 1].Count < lines[k].Count; --k) std::swap(lines[k - 1], lines[k]);
  }
  for (TLine& line : lines) {
    // Each kept slot decodes back to its angle (index mod n) and its distance (index / n, shifted
    // by d0).
    line.Alpha = alpha[size_t(line.Index % n)];
    line.D = float(line.Index / n) + d0;
  }
  return lines;
}

float TDocumentDataDeskewer::MeanAngle(const TLines& Lines) {
  float sum = 0;
  int32_t voted = 0;
  for (const TLine& line : Lines) {
    // Entries that never received a vote are left out; with none, the skew is 0.
    if (line.Count == 0) continue;
    sum += line.Alpha;
    ++voted;
  }
  return voted == 0 ? 0.0f : sum / float(voted);
}

float TDocumentDataDeskewer::DetectSkew(bool AutoThreshold, int32_t MaxAngle, int32_t Threshold) {
  if (MaxAngle < 1 || MaxAngle > MaxSkew) return 0;
  TTesselBitmap gray;
  gray.SetSize(FDocument->Width(), FDocument->Height(), TTesselColorFormat::Gray8);
  TTesselBitmapHelper::Clear(gray, uint8_t(255));
  TDocumentDataRenderer(FDocument).RenderTo(gray, TRenderOptions::AutoImpasto, 255);
  // The automatic threshold adds two full passes over the rows; 100 more steps are left for the
  // rotator's percent.
  FProgressSteps = gray.Height() * (AutoThreshold ? 3 : 1);
  FProgress.Init(FProgressSteps + 100);
  if (AutoThreshold) Threshold = ApplyOtsuThreshold(gray, &FProgress);
  TSelectionAccess& selection = *FDocument->Selection();
  TRect area = gray.BoundsRect();
  // With an active selection only its rounded bounds are searched; ReadAreaRow reads any part
  // outside the canvas as dark.
  if (selection.IsPresent()) {
    const TFloatRect& l = selection.Location();
    auto round = [](float V) { return int32_t(std::nearbyint(V)); };
    area = TRect{round(l.Left), round(l.Top), round(l.Right), round(l.Bottom)};
  }
  return MeanAngle(FindLines(gray, area, MaxAngle, Threshold, &FProgress));
}

bool TDocumentDataDeskewer::Deskew(TBitmapTransformQuality Quality, bool AutoThreshold, int32_t MaxAngle,
                                   int32_t Threshold, const TColorRGB8& Color) {
  if (MaxAngle < 1 || MaxAngle > MaxSkew) return false;
  return InsideDocumentUpdate(*FDocument, [&] {
    const float angle = DetectSkew(AutoThreshold, MaxAngle, Threshold);
    // Only whole degrees are corrected: a skew of 2.4 rotates by -2, and a skew of at most 0.5
    // either way leaves the document unchanged.
    const int32_t a = int32_t(std::nearbyint(angle));
    if (a == 0) return false;
    TDocumentDataFreeRotator rotator(FDocument);
    // The rotator's percent is added after the detection steps, so progress continues from where
    // detection stopped.
    rotator.SetOnProgress([this](uint8_t Percent) { FProgress.SetPosition(FProgressSteps + Percent); });
    return rotator.FreeRotate(int16_t(-a), Quality, Color);
  });
}

}  // namespace velvorin
