#pragma once
// Straightens a scanned page: the document rendered to grey, optionally made black
// and white at Otsu's threshold, the skew of the lower edges of dark shapes (text
// lines) found by a Hough transform in 0.1-degree steps, and the document turned
// back by the skew rounded to whole degrees. The deskew command records the undo
// entry first.
#include <array>
#include <cstdint>
#include <vector>

#include "document/DocumentData.h"
#include "document/bitmap/Transformation.h"
#include "services/ProcessProgress.h"
#include "tessel/Bitmap.h"

namespace velvorin {

class TDocumentDataDeskewer {
 public:
  // A line of the Hough accumulator: its votes, its cell, its angle and distance.
  struct TLine {
    int32_t Count = 0;
    int32_t Index = 0;
    float Alpha = 0;
    float D = 0;
  };
  static constexpr int32_t StrongestLines = 20;
  using TLines = std::array<TLine, StrongestLines>;

  explicit TDocumentDataDeskewer(TDocumentData* Document) : FDocument(Document) {}

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // Detects the skew and turns the document back by it, rounded to whole degrees,
  // with the free rotation (Quality, and Color for the uncovered corners). False,
  // nothing changed, when the skew rounds to 0 (also when nothing voted) or for a
  // MaxAngle outside 1 to 90.
  bool Deskew(TBitmapTransformQuality Quality, bool AutoThreshold, int32_t MaxAngle, int32_t Threshold,
              const TColorRGB8& Color);

  // The skew of the document in degrees: the mean angle of the strongest lines that
  // received votes, 0 when no line did. MaxAngle from 1 to 90 (else 0 is answered);
  // Threshold is the grey level below which a pixel is dark, unless AutoThreshold.
  float DetectSkew(bool AutoThreshold, int32_t MaxAngle, int32_t Threshold);

  // Otsu's threshold of a Gray8 bitmap; the bitmap becomes black (below it) and white.
  static uint8_t ApplyOtsuThreshold(TTesselBitmap& Gray, TProcessProgress* Progress);
  // The strongest lines of the lower edges of dark pixels inside Area of a Gray8
  // bitmap, over angles -MaxAngle to MaxAngle - 0.1 in 0.1-degree steps.
  static TLines FindLines(TTesselBitmap& Gray, const TRect& Area, int32_t MaxAngle, int32_t Threshold,
                          TProcessProgress* Progress);
  // The mean angle of the lines with votes; 0 without any.
  static float MeanAngle(const TLines& Lines);

 private:
  TDocumentData* FDocument;
  TProcessProgress FProgress;
  int32_t FProgressSteps = 0;
};

}  // namespace velvorin
