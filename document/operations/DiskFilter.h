#pragma once
// Erosion and dilation of a grey mask by a disk: each output pixel is the minimum
// (erosion) or maximum (dilation) of the mask under a disk around it. Per column the
// extremes over 2i + 1 rows are kept for every disk height i and updated in O(r)
// per row, so a row costs O(W r). Rows outside the mask read 0; columns outside
// read 0 for erosion and repeat the edge column for dilation.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "services/ProcessProgress.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

// Half heights h(d) of the disk of radius R for the column offsets d = -R .. R
// (index d + R).
std::vector<int16_t> DiskProfile(int32_t R);

enum class TDiskFilterKind : uint8_t { Shrink, Grow };

template <class TSample, TDiskFilterKind Kind>
class TDiskFilter {
 public:
  TDiskFilter(TTesselBitmap& Bitmap, int32_t R) : FBitmap(Bitmap), FR(R), FW(Bitmap.Width()), FH(Bitmap.Height()) {
    FProfile = DiskProfile(R);
    FRows.assign(size_t(R + 1), std::vector<TSample>(size_t(FW), 0));
    FExtremes.assign(size_t(FW + 2) * size_t(R + 1), 0);
    FOut.assign(size_t(FW), 0);
  }

  void Run(TProcessProgress& Progress) {
    Start();
    for (int32_t y = 0; y < FH; ++y) {
      NextRow(y);
      RenderRow();
      TTesselBitmapHelper::WriteHorzLine(FBitmap, 0, y, FW, FOut.data());
      Progress.Step();
    }
  }

 private:
  static TSample Better(TSample A, TSample B) {
    if constexpr (Kind == TDiskFilterKind::Shrink) return std::min(A, B);
    else return std::max(A, B);
  }
  static bool StrictlyBetter(TSample A, TSample B) {
    if constexpr (Kind == TDiskFilterKind::Shrink) return A < B;
    else return A > B;
  }

  // Column x (-1 and W are the outside columns) in the extremes table.
  TSample& E(int32_t X, int32_t I) { return FExtremes[size_t(X + 1) * size_t(FR + 1) + size_t(I)]; }

  void ReadRow(int32_t Y, std::vector<TSample>& Row) {
    if (Y < FH)
      TTesselBitmapHelper::ReadHorzLine(FBitmap, 0, Y, FW, Row.data());
    else
      std::fill(Row.begin(), Row.end(), TSample(0));
  }

  void Start() {
    std::fill(FRows[0].begin(), FRows[0].end(), TSample(0));
    for (int32_t j = 1; j <= FR; ++j) ReadRow(j - 1, FRows[size_t(j)]);
    for (int32_t x = 0; x < FW; ++x) {
      if constexpr (Kind == TDiskFilterKind::Shrink) {
        E(x, 0) = FRows[0][size_t(x)];
        for (int32_t j = 1; j <= FR; ++j) E(x, j) = std::min(FRows[size_t(j)][size_t(x)], E(x, j - 1));
      } else {
        E(x, 0) = 0;
        E(x, 1) = FRows[1][size_t(x)];
        for (int32_t j = 2; j <= FR; ++j) E(x, j) = std::max(FRows[size_t(j)][size_t(x)], E(x, j - 1));
      }
    }
  }

  void NextRow(int32_t Y) {
    std::rotate(FRows.begin(), FRows.begin() + 1, FRows.end());
    ReadRow(Y + FR, FRows[size_t(FR)]);
    for (int32_t x = 0; x < FW; ++x) {
      for (int32_t i = FR; i >= 1; --i)
        E(x, i) = Better(Better(E(x, i - 1), FRows[size_t(i - 1)][size_t(x)]), FRows[size_t(i)][size_t(x)]);
      E(x, 0) = FRows[0][size_t(x)];
    }
  }

  // The column whose table an offset column reads.
  int32_t Column(int32_t X) const {
    if (X >= 0 && X < FW) return X;
    if constexpr (Kind == TDiskFilterKind::Shrink) return X < 0 ? -1 : FW;
    else return X < 0 ? 0 : FW - 1;
  }

  TSample V(int32_t X, int32_t D) { return E(Column(X + D), FProfile[size_t(D + FR)]); }

  // While the previous extreme's column stays inside the disk, only offsets from
  // the right edge down to it can beat it.
  void RenderRow() {
    const TSample final = Kind == TDiskFilterKind::Shrink ? TSample(0) : Full();
    int32_t index = Kind == TDiskFilterKind::Shrink ? 0 : 1;
    TSample last = V(0, -1);
    for (int32_t x = 0; x < FW; ++x) {
      --index;
      if (index >= 0) {
        if (last != final) {
          last = Kind == TDiskFilterKind::Shrink ? Full() : TSample(0);
          for (int32_t d = FR; d >= 0; --d) {
            const TSample v = V(x, d);
            if (StrictlyBetter(v, last)) last = v, index = d;
          }
        }
      } else {
        index = FR;
        last = V(x, FR);
        for (int32_t d = FR - 1; d >= -FR; --d) {
          const TSample v = V(x, d);
          if (StrictlyBetter(v, last)) last = v, index = d;
        }
      }
      FOut[size_t(x)] = last;
    }
  }

  static TSample Full() { return sizeof(TSample) == 1 ? TSample(255) : TSample(32768); }

  TTesselBitmap& FBitmap;
  int32_t FR, FW, FH;
  std::vector<int16_t> FProfile;
  std::vector<std::vector<TSample>> FRows;  // slots holding rows y .. y + r
  std::vector<TSample> FExtremes;           // (W + 2) columns x (r + 1) heights; outside columns stay 0
  std::vector<TSample> FOut;
};

}  // namespace velvorin

#include "document/fonts/VectorBuffer.h"
#include "document/operations/Blur.h"
#include "platform/Format.h"

namespace velvorin {

template <TDiskFilterKind Kind>
bool RunDiskFilter(TTesselBitmap& Bitmap, int32_t Radius, const TProcessProgressEvent& OnProgress) {
  if (Bitmap.Empty() || Radius < 1) return false;
  InsideUpdate(Bitmap, [&] {
    const TTesselColorFormat format = Bitmap.ColorFormat();
    if (format != TTesselColorFormat::Gray8 && format != TTesselColorFormat::Gray16)
      throw ENotSupportedException(Format("Format %s is not supported", ColorFormatName(format)));
    TProcessProgress progress;
    progress.OnPercentChanged = OnProgress;
    progress.Init(Bitmap.Height());
    if (format == TTesselColorFormat::Gray8)
      TDiskFilter<uint8_t, Kind>(Bitmap, Radius).Run(progress);
    else
      TDiskFilter<uint16_t, Kind>(Bitmap, Radius).Run(progress);
  });
  return true;
}

}  // namespace velvorin
