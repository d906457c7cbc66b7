#pragma once
// The complete order in which seams would leave a picture: its luminance, a Sobel
// energy and, seam after seam, the cumulative cost from the bottom up and the
// cheapest path from the top down. The result numbers every pixel with the seam
// that removes it, so one computation serves any new length along the axis.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/operations/Maps.h"
#include "services/ProcessProgress.h"

namespace velvorin {

// Horizontal: seams run top to bottom and make the picture narrower; Vertical: they
// run left to right and make it lower.
enum class TSeamsDirection : uint8_t { Horizontal, Vertical };

// Works in an oriented frame of Columns x Rows: the picture itself for Horizontal,
// the transposed picture for Vertical (a frame row is a picture column).
class TSeams {
 public:
  // Seam numbers and columns are 16-bit: a longer frame raises std::length_error.
  static constexpr int32_t MaxColumns = 32767;

  TSeams(TProxyPixelMap* Source, TSeamsDirection Direction);

  // Bytes per pixel that Calculate needs besides Data: luminance 1, energy 2,
  // cumulative cost 4 and the original column of every remaining cell 2.
  static constexpr int32_t TempBpp() { return 9; }

  // Numbers every frame cell with its seam, 1 to OrigWidth, in removal order.
  void Calculate(const TProcessProgressEvent& ProgressEvent);

  TSeamsDirection Direction() const { return FDirection; }
  int32_t Computed() const { return FComputed; }
  int32_t OrigWidth() const { return FOrigWidth; }
  int32_t OrigHeight() const { return FRows; }
  // OrigWidth x OrigHeight seam numbers; 0 for a cell no seam has taken.
  TMemorySmallIntMap* Data() const { return FData.get(); }
  const int16_t* Row(int32_t Row) const { return FData->Data() + int64_t(Row) * FOrigWidth; }

 private:
  struct TWorkMaps;

  void ReadLuminance(TWorkMaps& Maps, TProcessProgress& Progress);
  int16_t Energy(const TWorkMaps& Maps, int32_t Row, int32_t Column) const;
  void FullCost(TWorkMaps& Maps) const;
  void UpdateCost(TWorkMaps& Maps) const;
  void FindPath(const TWorkMaps& Maps);
  void RemovePath(TWorkMaps& Maps);
  void RefreshEnergy(TWorkMaps& Maps);

  TSeamsDirection FDirection;
  int32_t FComputed = 0;
  int32_t FColumns;
  int32_t FRows;
  int32_t FOrigWidth;
  std::unique_ptr<TMemorySmallIntMap> FData;
  TProxyPixelMap* FSrc;
  std::vector<int16_t> FPath;
};

}  // namespace velvorin
